#pragma once
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include "engine/core/Service.h"
#include "engine/input/ButtonStates.h"
#include "engine/input/Gamepad.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};       // screen pixels, origin at the bottom left
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
    // Where the finger went down: in the frame it began it may already have moved on.
    glm::vec2 startPosition{0.0f};
};

enum class Key { Escape, Left, Right, Up, Down, A, D, W, S, Space, Return, F11, Num1, Num2, Num3, P, Count };

// The state of touches, mouse, keys and the gamepad for one frame. Backends and tests feed
// events between frames; beginFrame() turns them into what behaviours read during the frame.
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
    bool key(Key k) const { return keys_.held(idx(k)); }
    bool keyDown(Key k) const { return keys_.down(idx(k)); }
    bool keyUp(Key k) const { return keys_.up(idx(k)); }
    const Gamepad& pad() const { return pad_; }
    // "Horizontal" (left/right, A/D, the pad's stick and d-pad) and "Vertical" (down/up, S/W,
    // the same), from -1 to 1: the keys and the d-pad give the whole way, the stick as far as it
    // leans past its dead zone; others 0.
    float axis(std::string_view name) const;
    // The way back went down this frame: Escape, or the pad's B.
    bool backDown() const { return keyDown(Key::Escape) || pad_.buttonDown(PadButton::B); }
    // The window lost the focus since the previous frame; true for that one frame only.
    bool focusLost() const { return focusLost_; }

    // A menu holds the keys' and the pad's focus this frame: their directions walk it rather
    // than steer. Input routing sets it before the behaviours' steps.
    bool menuFocus() const { return menuFocus_; }
    void setMenuFocus(bool on) { menuFocus_ = on; }
    // What routing acted on is not seen again by the behaviours of this frame.
    void consumeKeyDown(Key k) { keys_.consumeDown(idx(k)); }
    void consumePadDown(PadButton b) { pad_.consumeDown(b); }

    // With no touch screen the mouse's first button is also the single touch.
    bool mouseAsTouch = true;

    // Feeding, in screen pixels with the origin at the bottom left.
    void touchEvent(int finger, TouchPhase phase, glm::vec2 position);
    void mouseMoved(glm::vec2 position);
    void mouseButtonEvent(int button, bool pressed, glm::vec2 position);
    void keyEvent(Key k, bool pressed) { keys_.event(idx(k), pressed); }
    // A pad plugged in or pulled out; pulling it releases all it held.
    void padConnectedEvent(bool connected) { pad_.connectedEvent(connected); }
    // A pad's button or axis; a pad that reports is connected.
    void padButtonEvent(PadButton b, bool pressed) { pad_.buttonEvent(b, pressed); }
    void padAxisEvent(PadAxis a, float value) { pad_.axisEvent(a, value); }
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
    bool menuFocus_ = false;
    ButtonStates<static_cast<std::size_t>(Key::Count)> keys_;
    Gamepad pad_;
};

}  // namespace engine
