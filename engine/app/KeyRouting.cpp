#include "engine/app/KeyRouting.h"

#include <cmath>
#include <limits>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiLayout.h"

namespace engine {

namespace {

using Direction = FocusNavigator::Direction;

struct ActionInput {
    UiAction action;
    Key key;
    PadButton pad;
};
// The pad's A is the third action only while no menu holds the focus, where it confirms.
constexpr ActionInput kActions[] = {
    {UiAction::Back, Key::Escape, PadButton::B},    {UiAction::Pause, Key::P, PadButton::Start},
    {UiAction::Action1, Key::Num1, PadButton::Y},   {UiAction::Action2, Key::Num2, PadButton::X},
    {UiAction::Action3, Key::Num3, PadButton::A},
};

std::optional<Direction> heldDirection(const Input& in) {
    const Gamepad& pad = in.pad();
    if (in.key(Key::Left) || pad.button(PadButton::DpadLeft)) return Direction::Left;
    if (in.key(Key::Right) || pad.button(PadButton::DpadRight)) return Direction::Right;
    if (in.key(Key::Up) || pad.button(PadButton::DpadUp)) return Direction::Up;
    if (in.key(Key::Down) || pad.button(PadButton::DpadDown)) return Direction::Down;
    const glm::vec2 s = pad.leftStick();
    if (std::max(std::abs(s.x), std::abs(s.y)) < KeyRouter::kStickStep) return std::nullopt;
    if (std::abs(s.x) >= std::abs(s.y)) return s.x < 0.0f ? Direction::Left : Direction::Right;
    return s.y < 0.0f ? Direction::Down : Direction::Up;
}

bool confirmDown(const Input& in) {
    return in.keyDown(Key::Return) || in.keyDown(Key::Space) || in.pad().buttonDown(PadButton::A);
}

// Anything this step acts on; without it, and without a ring to keep in place, the layout is
// not worked out at all.
bool anyKeyOrPad(const Input& in) {
    if (confirmDown(in) || heldDirection(in)) return true;
    if (in.axis("Horizontal") != 0.0f || in.axis("Vertical") != 0.0f) return true;
    for (const ActionInput& a : kActions)
        if (in.keyDown(a.key) || in.pad().buttonDown(a.pad)) return true;
    return false;
}

bool pointerUsed(const Input& in) {
    if (in.mouseButtonDown(0)) return true;
    for (const Touch& t : in.touches())
        if (t.phase == TouchPhase::Began) return true;
    return false;
}

}  // namespace

std::optional<Direction> KeyRouter::direction(const Input& in, float dt) {
    const std::optional<Direction> now = heldDirection(in);
    if (now != held_) {
        held_ = now;
        repeatIn_ = kRepeatDelay;
        return now;
    }
    if (!now) return std::nullopt;
    repeatIn_ -= dt;
    if (repeatIn_ > 0.0f) return std::nullopt;
    repeatIn_ += kRepeatEvery;
    return now;
}

void KeyRouter::route(Runtime& rt) {
    Input& in = rt.input();
    if (pointerUsed(in)) nav_.showRing(false);
    // Real time: the pause panel is walked at a time scale of 0.
    const float dt = rt.time.unscaledDeltaTime;
    if (!anyKeyOrPad(in) && !nav_.ringShown()) {
        held_.reset();
        return;
    }
    const std::vector<UiElement> ui = layoutUi(rt.scene(), rt.screenSize);
    const bool menu = nav_.refresh(ui, rt.screenSize);
    in.setMenuFocus(menu);
    std::optional<Direction> step;
    if (menu) {
        step = direction(in, dt);
    } else {
        // A stick still leaning from play when a panel opens walks nothing until it is let go.
        held_ = heldDirection(in);
        repeatIn_ = std::numeric_limits<float>::infinity();
    }

    for (const ActionInput& a : kActions) {
        const bool byPad = in.pad().buttonDown(a.pad) && !(menu && a.pad == PadButton::A);
        if (!in.keyDown(a.key) && !byPad) continue;
        Button* b = FocusNavigator::actionButton(ui, rt.screenSize, a.action);
        if (!b) continue;
        // Pressed here, so the game's own handling of the same key (Escape) stays out of it.
        in.consumeKeyDown(a.key);
        in.consumePadDown(a.pad);
        b->click();
        return;  // what it opened or closed is laid out anew next frame
    }
    if (!menu) return;
    const bool confirm = confirmDown(in);
    if (!step && !confirm) return;
    if (!nav_.ringShown()) {
        // The first key after the mouse shows where the focus is rather than acting unseen.
        nav_.showRing(true);
        return;
    }
    if (step) nav_.move(*step);
    else nav_.confirm();
}

}  // namespace engine
