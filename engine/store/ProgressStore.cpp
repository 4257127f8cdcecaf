#include "engine/store/ProgressStore.h"

#include <bit>
#include <system_error>
#include <utility>

#include "engine/store/StoreDatabase.h"
#include "engine/store/StoreLock.h"
#include "engine/store/StoreText.h"

namespace engine {
namespace fs = std::filesystem;
using store_text::quoted;
using store_text::say;

namespace {

template <class T>
T read(const StoreEntries& entries, const std::string& key, const T& fallback) {
    const auto it = entries.find(key);
    if (it == entries.end()) return fallback;
    const T* v = std::get_if<T>(&it->second);
    return v ? *v : fallback;
}

bool sameValue(const StoreValue& a, const StoreValue& b) {
    if (a.index() != b.index()) return false;
    if (const float* f = std::get_if<float>(&a)) {
        return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    }
    return a == b;
}

}  // namespace

ProgressStore::ProgressStore(Token, std::filesystem::path path, bool wantsFile)
    : path_(std::move(path)), wantsFile_(wantsFile) {}

std::unique_ptr<ProgressStore> ProgressStore::open(const std::filesystem::path& path, std::unique_ptr<StoreSync> sync) {
    using Outcome = StoreDatabase::Attempt::Outcome;
    auto store = std::make_unique<ProgressStore>(Token{}, path, true);
    // Before anything else: even moving a damaged file aside is the other copy's business.
    StoreLock::Attempt lock = StoreLock::take(path);
    if (lock.outcome == StoreLock::Attempt::Outcome::InUse) {
        store->refusal_ = "progress store: " + quoted(path) + " is in use by " + lock.why +
                          "; this copy does not start on it, so that neither overwrites the other's progress";
        return store;
    }
    std::error_code ec;
    // A file this very attempt made (and then could not finish on a full disk) holds nothing.
    const bool held = fs::is_regular_file(path, ec) && fs::file_size(path, ec) > 0;
    StoreDatabase::Attempt a = StoreDatabase::attach(path);
    if (a.outcome != Outcome::Ready) StoreDatabase::lookReadOnly(path, a);
    if (a.outcome != Outcome::Ready && a.rows.empty() && held && fs::is_regular_file(path, ec) && fs::file_size(path, ec) > 0) {
        // Progress that could not even be read must not be overwritten by a run that started
        // from nothing: this run plays from memory and never writes to the file.
        store->keepOff_ = true;
        say("cannot read " + quoted(path) + " (" + a.reason + "); this run will not save, so the progress in it stays as it is");
        return store;
    }
    for (const std::string& note : a.notes) say(note);
    for (auto& [key, value] : a.rows) store->entries_.insert_or_assign(std::move(key), std::move(value));
    const bool failing = a.outcome != Outcome::Ready;
    if (failing) {
        say("cannot save to " + quoted(path) + " (" + a.reason + "); playing on from memory and trying again at each save");
    }
    store->writer_ = std::make_unique<StoreWriter>(path, std::move(a.database), store->entries_, failing, std::move(lock.lock),
                                                  std::move(sync));
    store->writer_->take(store->report_);
    return store;
}

std::unique_ptr<ProgressStore> ProgressStore::inMemory() {
    return std::make_unique<ProgressStore>(Token{}, std::filesystem::path{}, false);
}

ProgressStore::~ProgressStore() {
    flush();
    // A refused store was never meant to save; its refusal has been said.
    if (!waitIdle() && refusal_.empty()) say("closing with changes that could not be saved to " + quoted(path_));
    checkpoint();
}

int ProgressStore::getInt(const std::string& key, int fallback) const { return read(entries_, key, fallback); }
float ProgressStore::getFloat(const std::string& key, float fallback) const { return read(entries_, key, fallback); }
std::string ProgressStore::getString(const std::string& key, const std::string& fallback) const {
    return read(entries_, key, fallback);
}

int ProgressStore::savedInt(const std::string& key, int fallback) const {
    return report_.savedEntries ? read(*report_.savedEntries, key, fallback) : fallback;
}

void ProgressStore::setInt(const std::string& key, int value) { set(key, Value{value}); }
void ProgressStore::setFloat(const std::string& key, float value) { set(key, Value{value}); }
void ProgressStore::setString(const std::string& key, const std::string& value) { set(key, Value{value}); }

bool ProgressStore::hasKey(const std::string& key) const { return entries_.count(key) != 0; }

void ProgressStore::set(const std::string& key, Value value) {
    // Behaviours rewrite the same value every frame; that is not a change worth a transaction.
    const auto it = entries_.find(key);
    if (it != entries_.end() && sameValue(it->second, value)) return;
    entries_.insert_or_assign(key, std::move(value));
    if (wantsFile_) dirty_.insert(key);
}

void ProgressStore::deleteAll() {
    entries_.clear();
    dirty_.clear();
    wiped_ = wantsFile_;
}

void ProgressStore::mergeRows() {
    if (report_.rows.empty()) return;
    // A file opened during play held entries this run never saw; they stay unless it wiped since.
    if (!wiped_ && lastWipe_ <= report_.rowsThrough) {
        for (auto& [key, value] : report_.rows) entries_.try_emplace(std::move(key), std::move(value));
    }
    report_.rows.clear();
}

bool ProgressStore::flush() {
    if (!wantsFile_) return true;
    const bool changed = wiped_ || !dirty_.empty();
    if (!writer_) return !changed;  // kept off the file or refused: nothing is ever written
    if (writer_->tryTake(report_)) mergeRows();
    if (changed) {
        StoreBatch batch;
        batch.wipe = wiped_;
        batch.last = ++handedOver_;
        for (const std::string& key : dirty_) {
            const auto entry = entries_.find(key);
            if (entry != entries_.end()) batch.writes.emplace_hint(batch.writes.end(), key, entry->second);
        }
        if (wiped_) lastWipe_ = batch.last;
        dirty_.clear();
        wiped_ = false;
        unsent_.mergeNewer(std::move(batch));
    }
    if (!unsent_.empty()) {
        if (writer_->tryHandOff(unsent_)) unsent_ = StoreBatch{};
        return !report_.failing;
    }
    // Nothing waiting: no reason to reopen (and re-check) a file that could not be used.
    if (handedOver_ == report_.saved) return true;
    if (report_.unsaved) writer_->tryRetry();
    return !report_.failing;
}

void ProgressStore::handOverUnsent() {
    if (unsent_.empty()) return;
    writer_->handOff(std::move(unsent_));
    unsent_ = StoreBatch{};
}

bool ProgressStore::waitIdle() {
    if (!writer_) return !wantsFile_ || (!wiped_ && dirty_.empty());
    handOverUnsent();
    writer_->waitIdle();
    writer_->take(report_);
    mergeRows();
    return !report_.unsaved;
}

void ProgressStore::leave() {
    flush();
    if (writer_) writer_->sync();
}

void ProgressStore::checkpoint() {
    if (!writer_) return;
    handOverUnsent();
    writer_->checkpoint();
    writer_->take(report_);
    mergeRows();
}

}  // namespace engine
