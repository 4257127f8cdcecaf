#pragma once
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/store/FileIdentity.h"
#include "engine/store/StoreBatch.h"
#include "engine/store/StoreLock.h"
#include "engine/store/StoreSync.h"
#include "engine/store/SyncLedger.h"

namespace engine {

class StoreDatabase;

// Commits the store's batches on a thread of its own, in the order they were handed over, so
// that a slow disk holds up this thread and never the frame. Batches that queue up while it is
// busy, or that could not be saved, are merged and committed as one transaction. A build without
// threads (SHOOTER_SINGLE_THREADED) commits on the caller instead, before the hand-off returns.
// Where a sync is needed to make a commit last (a browser), a commit counts as saved only once the
// copy that carries it has finished.
class StoreWriter {
public:
    // What the writer has told so far; the main thread copies it without waiting for the disk.
    struct Report {
        std::uint64_t version = 0;
        std::uint64_t saved = 0;  // flushes durably committed (and synced, where that is needed)
        bool failing = false;     // a failure has been reported and nothing has been saved since
        bool unsaved = false;     // changes handed over wait for a try that works
        bool connected = false;   // the file is open
        // Every entry as the file holds it after the last commit that counts in saved.
        std::shared_ptr<const StoreEntries> savedEntries;
        // Entries found in a file opened during play, with the newest flush handed over by then.
        std::vector<std::pair<std::string, StoreValue>> rows;
        std::uint64_t rowsThrough = 0;
    };

    // KNOWN: every entry as the main thread holds it now. FAILING: a failure has been reported.
    // LOCK: keeps other copies of the game off the file; without one, the writer takes it before
    // it opens the file. SYNC: none where a commit lasts by itself.
    StoreWriter(std::filesystem::path path, std::unique_ptr<StoreDatabase> database, StoreEntries known, bool failing,
                std::unique_ptr<StoreLock> lock, std::unique_ptr<StoreSync> sync = nullptr);
    // Finishes what it was handed, then stops.
    ~StoreWriter();
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    // For the frame: these never wait, not even for the writer to let go of its queue, and
    // return false when they had to give up for now.
    // Hands BATCH over (it is moved from only then).
    bool tryHandOff(StoreBatch& batch);
    // Tries the unsaved changes again.
    bool tryRetry();
    // Copies the report into OUT when it has changed since OUT was taken; the rows move.
    bool tryTake(Report& out);

    // These may wait for the writer's lock, or for the writer: until everything handed over has
    // been tried; and until then, and a checkpoint after it.
    void handOff(StoreBatch batch);
    void take(Report& out);
    void waitIdle();
    void checkpoint();
    // Syncs what is committed now, without waiting (the program may be stopped soon).
    void sync();

private:
    void run();
    void wake();       // the thread, or the work itself on the caller
    bool workOnce();   // false when there was nothing to do
    void close();
    void durable(const SyncLedger::Durable& d);  // the ledger's news, into the report
    void save();
    bool attach();
    void checkpointNow();
    void reportFailure(const std::string& line);
    void noteFile();     // after this writer wrote the database file itself
    bool swapped() const;
    void setAside();
    bool idle() const;              // under mutex_
    void copyReport(Report& out);   // under mutex_

    // The writer thread's own.
    const std::filesystem::path origin_;
    std::filesystem::path path_;  // another name once the file was replaced under it
    std::unique_ptr<StoreLock> lock_;
    std::unique_ptr<StoreDatabase> database_;
    // The file as this writer last left it, and its log: another identity means another file.
    std::optional<FileIdentity> file_, log_;
    StoreEntries known_;   // every entry as handed over so far
    StoreBatch pending_;   // handed over and not yet saved
    std::uint64_t saved_ = 0;
    bool failing_ = false;
    bool checkpointFailing_ = false;
    std::vector<std::pair<std::string, StoreValue>> foundRows_;
    std::uint64_t foundThrough_ = 0;

    // Shared with the main thread, under mutex_.
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::vector<StoreBatch> queue_;
    bool retry_ = false;
    bool busy_ = false;
    bool stop_ = false;
    std::uint64_t checkpointsAsked_ = 0, checkpointsDone_ = 0;
    Report report_;

    // After the report it writes into; before the thread, which uses it.
    SyncLedger ledger_;

    std::thread thread_;  // last: starts once everything above is ready
};

}  // namespace engine
