#pragma once
#include <cstddef>

namespace engine {

// Held, went down and went up this frame, for N buttons or keys fed between frames: a press and
// its release within one frame read as held for that frame.
template <std::size_t N>
class ButtonStates {
public:
    bool held(std::size_t i) const { return held_[i]; }
    bool down(std::size_t i) const { return down_[i]; }
    bool up(std::size_t i) const { return up_[i]; }

    void event(std::size_t i, bool pressed) {
        if (pressed == heldNext_[i]) return;
        heldNext_[i] = pressed;
        (pressed ? downQueued_ : upQueued_)[i] = true;
    }
    void releaseAll() {
        for (std::size_t i = 0; i < N; ++i) event(i, false);
    }
    // Seen no more this frame: whoever acted on it has taken it.
    void consumeDown(std::size_t i) { down_[i] = false; }
    void beginFrame() {
        for (std::size_t i = 0; i < N; ++i) {
            down_[i] = downQueued_[i];
            up_[i] = upQueued_[i];
            held_[i] = heldNext_[i] || (down_[i] && up_[i]);
            downQueued_[i] = upQueued_[i] = false;
        }
    }

private:
    bool held_[N]{}, down_[N]{}, up_[N]{};
    bool heldNext_[N]{}, downQueued_[N]{}, upQueued_[N]{};
};

}  // namespace engine
