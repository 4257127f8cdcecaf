#pragma once
#include <optional>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/input/ButtonStates.h"

namespace engine {

// The buttons and axes of a game controller, named as SDL's game controller API names them.
enum class PadButton {
    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight, Count
};
// Sticks from -1 to 1 with y positive downwards, as the pad reports them; triggers 0 to 1.
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// One game controller's state for a frame, fed between frames like the keys: a button pressed
// and released within one frame reads as held for that frame. All plugged-in pads feed the same
// state, so whichever the player picks up plays.
class Gamepad {
public:
    // The stick's rest: a worn stick drifts this far without a hand on it.
    static constexpr float kDeadZone = 0.25f;

    bool connected() const { return connected_; }
    bool button(PadButton b) const { return buttons_.held(idx(b)); }
    bool buttonDown(PadButton b) const { return buttons_.down(idx(b)); }
    bool buttonUp(PadButton b) const { return buttons_.up(idx(b)); }
    float axis(PadAxis a) const { return axes_[idx(a)]; }
    // The left stick with y up, 0 within the dead zone and growing from 0 at its edge to 1 at
    // the rim, so that a slight lean moves slightly.
    glm::vec2 leftStick() const;
    // The d-pad as x and y, each -1, 0 or 1, y up.
    glm::vec2 dpad() const;

    void connectedEvent(bool connected);
    // Lets go of every button and centres every axis (the window lost the focus, and with it
    // the pad's releases); the pad stays connected.
    void releaseAll();
    void buttonEvent(PadButton b, bool pressed);
    void axisEvent(PadAxis a, float value);
    void beginFrame();
    void consumeDown(PadButton b) { buttons_.consumeDown(idx(b)); }

    // The names of the replay format and of SDL ("a", "dpup", "leftx", ...); none for others.
    static std::optional<PadButton> buttonNamed(std::string_view name);
    static std::optional<PadAxis> axisNamed(std::string_view name);

private:
    static constexpr std::size_t kButtons = static_cast<std::size_t>(PadButton::Count);
    static constexpr std::size_t kAxes = static_cast<std::size_t>(PadAxis::Count);
    static std::size_t idx(PadButton b) { return static_cast<std::size_t>(b); }
    static std::size_t idx(PadAxis a) { return static_cast<std::size_t>(a); }

    bool connected_ = false, connectedNext_ = false;
    ButtonStates<kButtons> buttons_;
    float axes_[kAxes]{}, axesNext_[kAxes]{};
};

}  // namespace engine
