#pragma once
#include <vector>

#include "engine/core/Sequence.h"

namespace engine {

class Behaviour;
struct Time;

// Runs the timed sequences of one scene. A sequence ended while it runs (it hid its own
// object, say) is only marked; its frame is destroyed once it has suspended, never from inside.
class Scheduler {
public:
    explicit Scheduler(const Time& time) : time_(time) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void start(const Behaviour& owner, Sequence s);
    void stopOwner(const Behaviour& owner);
    // Resumes every sequence whose wait has run out (one step each).
    void resumeDue();
    void clear();

    double now() const;
    long long frame() const;
    std::size_t count() const;

private:
    struct Entry {
        Sequence::Handle h;
        const Behaviour* owner;  // compared only; the entry ends before its owner goes
        bool ended = false;
    };
    void step(std::size_t index);
    void purge();

    const Time& time_;
    std::vector<Entry> entries_;
    std::vector<Sequence::Handle> running_;
};

}  // namespace engine
