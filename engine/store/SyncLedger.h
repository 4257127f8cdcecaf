#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "engine/store/StoreBatch.h"
#include "engine/store/StoreSync.h"

namespace engine {

// Which commits of the store are durable. Without a sync each one is, as soon as it is made; with
// one, only once a copy that started after it has finished. Copies never overlap: a commit made
// while one runs is carried by another copy right after it. A copy that failed is tried again with
// the next commit or request.
class SyncLedger {
public:
    struct Durable {
        std::uint64_t saved = 0;  // flushes committed and copied
        std::shared_ptr<const StoreEntries> entries;  // the file as that copy holds it
    };
    using Listener = std::function<void(const Durable&)>;

    // ON_DURABLE hears of every advance, in order, never under the ledger's lock. START is the
    // store as it was opened.
    SyncLedger(std::unique_ptr<StoreSync> sync, Durable start, Listener onDurable);
    ~SyncLedger();
    SyncLedger(const SyncLedger&) = delete;
    SyncLedger& operator=(const SyncLedger&) = delete;

    // Between two commits: the file now holds SAVED flushes and ENTRIES (none: the same entries
    // as the commit before, as after a checkpoint).
    void committed(std::uint64_t saved, std::shared_ptr<const StoreEntries> entries);
    // Copies what is committed now, even with no new commit (the page is being left).
    void request();

private:
    void begin(std::unique_lock<std::mutex>& lock);  // starts a copy of latest_; releases LOCK
    void finished(bool ok);

    std::unique_ptr<StoreSync> sync_;
    const Listener onDurable_;
    std::mutex mutex_;
    Durable latest_;   // committed
    Durable carried_;  // what the running copy holds
    std::uint64_t durable_ = 0;
    bool running_ = false;
    bool again_ = false;  // committed or asked for while a copy ran
};

}  // namespace engine
