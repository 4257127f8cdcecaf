#include "engine/store/SyncLedger.h"

#include <utility>

namespace engine {

SyncLedger::SyncLedger(std::unique_ptr<StoreSync> sync, Durable start, Listener onDurable)
    : sync_(std::move(sync)), onDurable_(std::move(onDurable)), latest_(start), carried_(start), durable_(start.saved) {}

SyncLedger::~SyncLedger() {
    // First: a copy still running then reports to nobody.
    sync_.reset();
}

void SyncLedger::committed(std::uint64_t saved, std::shared_ptr<const StoreEntries> entries) {
    std::unique_lock lock(mutex_);
    latest_.saved = saved;
    if (entries) latest_.entries = std::move(entries);
    if (!sync_) {
        // The disk itself keeps what SQLite committed.
        if (latest_.saved == durable_) return;
        durable_ = latest_.saved;
        const Durable now = latest_;
        lock.unlock();
        onDurable_(now);
        return;
    }
    if (running_) {
        again_ = true;
        return;
    }
    begin(lock);
}

void SyncLedger::request() {
    std::unique_lock lock(mutex_);
    if (!sync_) return;
    if (running_) {
        again_ = true;
        return;
    }
    begin(lock);
}

void SyncLedger::begin(std::unique_lock<std::mutex>& lock) {
    running_ = true;
    again_ = false;
    carried_ = latest_;
    lock.unlock();
    sync_->start([this](bool ok) { finished(ok); });
}

void SyncLedger::finished(bool ok) {
    std::unique_lock lock(mutex_);
    // Still running while the listener hears of it, so that the next copy starts only after.
    const bool advanced = ok && carried_.saved > durable_;
    if (advanced) durable_ = carried_.saved;
    const Durable now = carried_;
    lock.unlock();
    if (advanced) onDurable_(now);
    lock.lock();
    running_ = false;
    // A failed copy is not tried again at once: the next commit or request tries it.
    if (again_) begin(lock);
}

}  // namespace engine
