/*
 * Counts presses apart for the interactable and the locked state, and turns a release inside the
 * rectangle into a call of that state's binding. pointerDown() raises the current state's count;
 * pointerUp() and pointerCancel() lower one. setInteractable() and hiding reset counts, so a
 * release that comes late finds zero and calls nothing.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::setInteractable(bool on) {
    interactable = on;
    // A press outlives no change of state: it neither opens nor says "locked" after the change.
    if (!on) presses_ = 0;
    else lockedPresses_ = 0;
}

glm::vec4 Button::currentColor() const {
    if (!interactable) return disabledColor;
    return pressed() ? pressedColor : normalColor;
}

void Button::click() {
    const OpBinding& b = interactable ? onClick : onLocked;
    if (auto arg = b.authoredArgument()) b.invoke(*arg);
}

// An error in onClick hides one in onLocked: the first found is returned.
std::optional<std::string> Button::bindingError() const {
    if (auto err = onClick.error()) return err;
    if (auto err = onLocked.error()) return "locked binding: " + *err;
    return std::nullopt;
}

std::optional<std::string> Button::contentError() const {
    if (!uiActionNamed(action)) return "action must be \"back\", \"pause\", \"action1\", \"action2\" or \"action3\", not \"" + action + "\"";
    return bindingError();
}

void Button::reflect(Fields& f) {
    Widget::reflect(f);
    f("interactable", interactable);
    f("normalColor", normalColor);
    f("pressedColor", pressedColor);
    f("disabledColor", disabledColor);
    f("rounded", rounded);
    onClick.reflect(f, true);
    onLocked.reflect(f, true, kLockedNames);
    f("action", action);
    f("focusable", focusable);
}

void Button::onActivation(bool shown) {
    if (!shown) presses_ = lockedPresses_ = 0;
}

void Button::pointerDown(glm::vec2, const UiRect&) {
    ++(interactable ? presses_ : lockedPresses_);
}

void Button::pointerUp(glm::vec2 p, const UiRect& r) {
    int& count = interactable ? presses_ : lockedPresses_;
    if (count == 0) return;  // pressed in the other state, or reset since
    // Lowered before click(): if the bound operation resets the count, lowering it afterwards
    // would leave -1.
    --count;
    if (r.contains(p)) click();
}

void Button::pointerCancel() {
    // The call names no pointer, so presses_ gives one up first.
    if (presses_ > 0) --presses_;
    else if (lockedPresses_ > 0) --lockedPresses_;
}

}  // namespace engine
