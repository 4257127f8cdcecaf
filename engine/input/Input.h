#pragma once
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include "engine/core/Service.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};       // screen pixels, origin at the bottom left
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

enum class Key { Escape, Left, Right, Up, Down, A, D, W, S, Space, Return, F11, Count };

// The state of touches, mouse and keys for one frame. Backends and tests feed events between
// frames; beginFrame() turns them into what behaviours read during the frame.
class Input : public Service {
public:
    // Queries.
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& touch(int i) const { return touches_.at(static_cast<std::size_t>(i)); }
    const std::vector<Touch>& touches() const { return touches_; }
    bool mouseButton(int b) const { return b == 0 && mouseHeld_; }
    bool mouseButtonDown(int b) const { return b == 0 && mouseDown_; }
    bool mouseButtonUp(int b) const { return b == 0 && mouseUp_; }
    glm::vec2 mousePosition() const { return mousePos_; }
    bool key(Key k) const { return held_[idx(k)]; }
    bool keyDown(Key k) const { return down_[idx(k)]; }
    bool keyUp(Key k) const { return up_[idx(k)]; }
    // "Horizontal" (left/right, A/D) and "Vertical" (down/up, S/W), each -1, 0 or 1; others 0.
    float axis(std::string_view name) const;
    // The window lost the focus since the previous frame; true for that one frame only.
    bool focusLost() const { return focusLost_; }

    // With no touch screen the mouse's first button is also the single touch.
    bool mouseAsTouch = true;

    // Feeding, in screen pixels with the origin at the bottom left.
    void touchEvent(int finger, TouchPhase phase, glm::vec2 position);
    void mouseMoved(glm::vec2 position);
    void mouseButtonEvent(int button, bool pressed, glm::vec2 position);
    void keyEvent(Key k, bool pressed);
    // Drops every touch, button and key (the window lost focus).
    void releaseAll();
    // The window lost the focus; seen by the next frame as focusLost().
    void focusLostEvent() { focusLostQueued_ = true; }
    void beginFrame();

private:
    static std::size_t idx(Key k) { return static_cast<std::size_t>(k); }
    struct Event {
        int finger;
        TouchPhase phase;
        glm::vec2 pos;
    };
    void applyTouch(const Event& e, std::vector<int>& began, std::vector<Event>& deferred);

    std::vector<Touch> touches_;
    std::vector<Event> queued_;
    bool mouseHeld_ = false, mouseDown_ = false, mouseUp_ = false;
    bool mouseDownQueued_ = false, mouseUpQueued_ = false, mouseHeldNext_ = false;
    glm::vec2 mousePos_{0.0f}, mousePosNext_{0.0f};
    bool focusLost_ = false, focusLostQueued_ = false;
    bool held_[static_cast<std::size_t>(Key::Count)]{};
    bool down_[static_cast<std::size_t>(Key::Count)]{};
    bool up_[static_cast<std::size_t>(Key::Count)]{};
    bool heldNext_[static_cast<std::size_t>(Key::Count)]{};
    bool downQueued_[static_cast<std::size_t>(Key::Count)]{};
    bool upQueued_[static_cast<std::size_t>(Key::Count)]{};
};

}  // namespace engine
