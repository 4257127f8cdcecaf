#pragma once
// Timed sequences: coroutines owned by a behaviour that wait in game time between steps.
#include <coroutine>
#include <utility>

namespace engine {

class Scheduler;

class Sequence {
public:
    struct promise_type {
        double due = 0.0;
        long long suspendFrame = 0;
        Scheduler* scheduler = nullptr;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        // Suspended at birth: the scheduler runs it up to its first wait when it is started.
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) { reset(); h_ = std::exchange(o.h_, {}); }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { reset(); }

    Handle release() { return std::exchange(h_, {}); }

private:
    void reset() { if (h_) h_.destroy(); h_ = {}; }
    Handle h_{};
};

// co_await Wait{s}: resume once s seconds of game time have passed, never in the same frame.
struct Wait {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

}  // namespace engine
