#include "engine/store/StoreWriter.h"

#if !SHOOTER_SINGLE_THREADED
#include <pthread.h>
#include <sched.h>
#endif

#include <system_error>

#include "engine/store/StoreDatabase.h"
#include "engine/store/StoreText.h"

namespace engine {
namespace fs = std::filesystem;
using store_text::quoted;
using store_text::say;

namespace {
fs::path withSuffix(fs::path p, const char* suffix) {
    p += suffix;
    return p;
}

StoreWriter::Report opened(bool connected, bool failing, const StoreEntries& known) {
    StoreWriter::Report r;
    r.version = 1;
    r.failing = failing;
    r.connected = connected;
    r.savedEntries = std::make_shared<const StoreEntries>(connected ? known : StoreEntries{});
    return r;
}
}  // namespace

StoreWriter::StoreWriter(fs::path path, std::unique_ptr<StoreDatabase> database, StoreEntries known, bool failing,
                         std::unique_ptr<StoreLock> lock, std::unique_ptr<StoreSync> sync)
    : origin_(path), path_(std::move(path)), lock_(std::move(lock)), database_(std::move(database)), known_(std::move(known)),
      failing_(failing),
      report_(opened(database_ != nullptr, failing_, known_)),
      ledger_(std::move(sync), {0, report_.savedEntries}, [this](const SyncLedger::Durable& d) { durable(d); }) {
    if (database_) noteFile();
#if !SHOOTER_SINGLE_THREADED
    thread_ = std::thread(&StoreWriter::run, this);
#endif
}

StoreWriter::~StoreWriter() {
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake();
#if SHOOTER_SINGLE_THREADED
    close();
#else
    thread_.join();
#endif
}

void StoreWriter::wake() {
#if SHOOTER_SINGLE_THREADED
    // No thread of its own (a browser page without workers): the caller does the work now.
    while (workOnce()) {
    }
#else
    wake_.notify_one();
#endif
}

void StoreWriter::handOff(StoreBatch batch) {
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back(std::move(batch));
    }
    wake();
}

bool StoreWriter::tryHandOff(StoreBatch& batch) {
    {
        const std::unique_lock lock(mutex_, std::try_to_lock);
        if (!lock.owns_lock()) return false;
        queue_.push_back(std::move(batch));
    }
    wake();
    return true;
}

bool StoreWriter::tryRetry() {
    {
        const std::unique_lock lock(mutex_, std::try_to_lock);
        if (!lock.owns_lock()) return false;
        retry_ = true;
    }
    wake();
    return true;
}

bool StoreWriter::tryTake(Report& out) {
    // Declared before the lock: the snapshot this replaces is freed after it is released.
    std::shared_ptr<const StoreEntries> old = out.savedEntries;
    const std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock() || out.version == report_.version) return false;
    copyReport(out);
    return true;
}

void StoreWriter::take(Report& out) {
    std::shared_ptr<const StoreEntries> old = out.savedEntries;
    const std::lock_guard lock(mutex_);
    copyReport(out);
}

void StoreWriter::copyReport(Report& out) {
    out.version = report_.version;
    out.saved = report_.saved;
    out.failing = report_.failing;
    out.unsaved = report_.unsaved;
    out.connected = report_.connected;
    out.savedEntries = report_.savedEntries;
    if (!report_.rows.empty()) {
        out.rows = std::move(report_.rows);
        report_.rows.clear();
        out.rowsThrough = report_.rowsThrough;
    }
}

bool StoreWriter::idle() const {
    return queue_.empty() && !retry_ && !busy_ && checkpointsDone_ == checkpointsAsked_;
}

void StoreWriter::waitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return idle(); });
}

void StoreWriter::checkpoint() {
    {
        const std::lock_guard lock(mutex_);
        ++checkpointsAsked_;
    }
    wake();
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return idle(); });
}

void StoreWriter::sync() { ledger_.request(); }

void StoreWriter::durable(const SyncLedger::Durable& d) {
    std::shared_ptr<const StoreEntries> old = d.entries;
    const std::lock_guard lock(mutex_);
    ++report_.version;
    report_.saved = d.saved;
    std::swap(report_.savedEntries, old);  // the old one goes after the lock
}

#if !SHOOTER_SINGLE_THREADED
void StoreWriter::run() {
#ifdef SCHED_BATCH
    // Woken by the frame's hand-off, a normal thread often lands on the frame's own CPU and takes
    // it away for its commit; a batch thread waits for a free one instead.
    sched_param param{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &param);
#endif
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || !idle(); });
            if (idle()) break;  // stopping, with nothing left to do
        }
        workOnce();
    }
    close();
}
#endif

bool StoreWriter::workOnce() {
    std::vector<StoreBatch> batches;
    bool retry = false;
    std::uint64_t checkpoints = 0;
    {
        const std::lock_guard lock(mutex_);
        if (idle()) return false;
        batches.swap(queue_);
        retry = std::exchange(retry_, false);
        checkpoints = checkpointsAsked_;
        busy_ = true;
    }
    const std::uint64_t savedBefore = saved_;
    for (StoreBatch& batch : batches) {
        batch.applyTo(known_);
        pending_.mergeNewer(std::move(batch));
    }
    // Only new changes or a retry try again: a failing file is not reopened for nothing.
    if (!pending_.empty() && (retry || !batches.empty())) save();
    const bool checkpointed = checkpoints != checkpointsDone_;
    if (checkpointed) checkpointNow();
    // Between two commits, never during one: the sync copies a whole commit or none of it.
    if (saved_ != savedBefore) {
        ledger_.committed(saved_, std::make_shared<const StoreEntries>(known_));
    } else if (checkpointed) {
        ledger_.committed(saved_, nullptr);
    }
    {
        const std::lock_guard lock(mutex_);
        ++report_.version;
        report_.failing = failing_;
        report_.unsaved = !pending_.empty();
        report_.connected = database_ != nullptr;
        if (!foundRows_.empty()) {
            report_.rows = std::move(foundRows_);
            foundRows_.clear();
            report_.rowsThrough = foundThrough_;
        }
        busy_ = false;
        checkpointsDone_ = checkpoints;
    }
    idle_.notify_all();
    return true;
}

void StoreWriter::close() {
    // Closing folds the log into the file; that, too, belongs to the writer, and never into a
    // file that has been put in its place since.
    if (database_ && swapped()) database_->abandon();
    database_.reset();
    ledger_.request();
}

void StoreWriter::noteFile() {
    file_ = FileIdentity::of(path_);
    log_ = FileIdentity::of(withSuffix(path_, "-wal"));
}

bool StoreWriter::swapped() const {
    if (!file_) return false;
    const std::optional<FileIdentity> now = FileIdentity::of(path_);
    return now && *now != *file_;
}

void StoreWriter::setAside() {
    const fs::path aside = StoreDatabase::freeName(origin_, "running");
    say(quoted(path_) + " was replaced while the game ran; it stays as it is, and this run's progress goes to " +
        quoted(aside) + " from now on");
    database_->abandon();
    database_.reset();
    // The log holds this run's commits to the file that was there; SQLite would apply it to the
    // new one. Everything in it is in known_ and goes to the new file.
    const std::optional<FileIdentity> log = FileIdentity::of(withSuffix(path_, "-wal"));
    if (log && log_ && log->sameFile(*log_)) {
        std::error_code ec;
        fs::remove(withSuffix(path_, "-wal"), ec);
        fs::remove(withSuffix(path_, "-shm"), ec);
    }
    path_ = aside;
    file_.reset();
    log_.reset();
}

void StoreWriter::save() {
    std::error_code ec;
    if (database_ && fs::status(path_, ec).type() == fs::file_type::not_found) {
        // SQLite refuses to write to a file that has been removed; start a new one.
        say(quoted(path_) + " has disappeared; writing everything to a new one");
        database_.reset();
    } else if (database_ && swapped()) {
        setAside();
    }
    if (!database_ && !attach()) return;
    std::string reason;
    bool full = false;
    bool written = database_->write(pending_, reason, full);
    if (!written && full) {
        const bool reclaimed = database_->reclaim();
        noteFile();  // even a checkpoint that gave up may have written part of the file
        if (reclaimed) written = database_->write(pending_, reason, full);
    }
    if (!written) {
        reportFailure("could not save to " + quoted(path_) + " (" + reason + "); keeping the changes and trying again");
        return;
    }
    log_ = FileIdentity::of(withSuffix(path_, "-wal"));
    saved_ = pending_.last;
    pending_ = StoreBatch{};
    if (failing_) {
        say("saving to " + quoted(path_) + " again");
        failing_ = false;
    }
}

bool StoreWriter::attach() {
    if (!lock_) {
        StoreLock::Attempt lock = StoreLock::take(path_);
        if (lock.outcome == StoreLock::Attempt::Outcome::InUse) {
            reportFailure(quoted(path_) + " is in use by " + lock.why + "; playing on from memory");
            return false;
        }
        lock_ = std::move(lock.lock);  // none where no lock file can be made: the file is no better off
    }
    StoreDatabase::Attempt a = StoreDatabase::attach(path_);
    if (a.outcome != StoreDatabase::Attempt::Outcome::Ready) {
        reportFailure("cannot save to " + quoted(path_) + " (" + a.reason + "); playing on from memory");
        return false;
    }
    for (const std::string& note : a.notes) say(note);
    database_ = std::move(a.database);
    noteFile();
    // The file may hold entries this run never saw; they stay unless the player wiped since.
    if (!pending_.wipe && !a.rows.empty()) {
        for (const auto& [key, value] : a.rows) known_.try_emplace(key, value);
        foundRows_ = std::move(a.rows);
        foundThrough_ = pending_.last;
    }
    // Nothing this run handed over is in this file yet.
    pending_.writes = known_;
    return true;
}

void StoreWriter::checkpointNow() {
    if (!database_) return;
    if (swapped()) {
        // Folding this run's log into the file now there would ruin it.
        setAside();
        save();
        return;
    }
    std::string reason;
    const bool done = database_->checkpoint(reason);
    noteFile();
    if (done) {
        checkpointFailing_ = false;
        return;
    }
    if (!checkpointFailing_) say("could not checkpoint " + quoted(path_) + " (" + reason + ")");
    checkpointFailing_ = true;
}

void StoreWriter::reportFailure(const std::string& line) {
    if (failing_) return;
    say(line);
    failing_ = true;
}

}  // namespace engine
