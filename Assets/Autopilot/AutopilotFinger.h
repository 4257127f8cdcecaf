#pragma once
#include <glm/vec2.hpp>

namespace engine {
class Input;
}

// The autopilot's one finger on the glass: a drag that can be held, moved and lifted, and taps
// on buttons in between. Everything it does goes through Input's touch events.
class AutopilotFinger {
public:
    // A finger id no real pointer uses, so a mouse in the window does not interfere.
    static constexpr int kFinger = 7;

    bool dragging() const { return dragging_; }
    // Frames still taken by a tap; nothing else should be started meanwhile.
    bool busy() const { return busyFrames_ > 0; }
    glm::vec2 position() const { return pos_; }

    // Called once per frame before the rest.
    void frame() {
        if (busyFrames_ > 0) --busyFrames_;
    }
    void press(engine::Input& in, glm::vec2 p);
    void moveTo(engine::Input& in, glm::vec2 p);
    void lift(engine::Input& in);
    // Lifts a held drag, then presses and releases at p; Input spreads it over the next frames.
    void tap(engine::Input& in, glm::vec2 p);

private:
    bool dragging_ = false;
    int busyFrames_ = 0;
    glm::vec2 pos_{0.0f};
};
