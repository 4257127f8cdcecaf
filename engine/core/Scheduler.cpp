/*
 * Drives coroutine sequences against scaled game time. Starting one takes over its handle and runs
 * it to its first suspension; from there Wait writes a due time and frame into the promise, and
 * resumeDue later compares them with the clock. The entries own the handles, and the stack of
 * running handles tells which coroutine frames must not be destroyed yet.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "engine/core/Time.h"

namespace engine {

void Sequence::promise_type::unhandled_exception() {
    std::fputs("fatal: a timed sequence threw an exception\n", stderr);
    std::terminate();
}

void Wait::await_suspend(Sequence::Handle h) const {
    auto& p = h.promise();
    // Counts in scaled time, so with a time scale of 0 a one-second wait stays pending.
    p.due = p.scheduler->now() + static_cast<double>(seconds);
    p.suspendFrame = p.scheduler->frame();
}

Scheduler::~Scheduler() { clear(); }

double Scheduler::now() const { return time_.time; }
long long Scheduler::frame() const { return time_.frameCount; }

std::size_t Scheduler::count() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.h && !e.ended; }));
}

void Scheduler::start(const Behaviour& owner, Sequence s) {
    Sequence::Handle h = s.release();
    if (!h) return;
    // Set before the first resume, because Wait reads the scheduler from the promise.
    h.promise().scheduler = this;
    entries_.push_back({h, &owner, false});
    step(entries_.size() - 1);
}

void Scheduler::step(std::size_t index) {
    Sequence::Handle h = entries_[index].h;
    running_.push_back(h);
    h.resume();
    running_.pop_back();
    // entries_ may have grown while it ran; find it again by handle.
    for (auto& e : entries_) {
        if (e.h != h) continue;
        if (e.ended || h.done()) {
            h.destroy();
            e.h = {};
        }
        break;
    }
}

void Scheduler::stopOwner(const Behaviour& owner) {
    for (auto& e : entries_) {
        if (!e.h || e.owner != &owner || e.ended) continue;
        e.ended = true;
        if (std::find(running_.begin(), running_.end(), e.h) == running_.end()) {
            e.h.destroy();
            e.h = {};
        }
    }
}

void Scheduler::resumeDue() {
    // A small margin so that a wait of 4 s at 50 frames per second ends on frame 200,
    // not one frame late because of float sums.
    constexpr double kMargin = 1e-5;
    const std::size_t n = entries_.size();  // sequences started now get their first resume next frame
    for (std::size_t i = 0; i < n; ++i) {
        // Not to be used after step: a sequence that starts another may grow entries_ and leave
        // this reference dangling.
        Entry& e = entries_[i];
        if (!e.h || e.ended) continue;
        const auto& p = e.h.promise();
        // Even a Wait{0} taken in frame 10 resumes no earlier than frame 11.
        if (p.suspendFrame >= time_.frameCount) continue;
        if (p.due > time_.time + kMargin) continue;
        step(i);
    }
    purge();
}

void Scheduler::purge() {
    // Erasing while a sequence runs would shift the indices that a resumeDue further up the stack
    // is still walking.
    if (!running_.empty()) return;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.h; }), entries_.end());
}

void Scheduler::clear() {
    for (auto& e : entries_) {
        if (e.h && std::find(running_.begin(), running_.end(), e.h) == running_.end()) e.h.destroy();
        e.h = {};
    }
    entries_.clear();
}

}  // namespace engine
