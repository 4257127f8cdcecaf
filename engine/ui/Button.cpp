#include "engine/ui/Button.h"

namespace engine {

void Button::setInteractable(bool on) {
    interactable = on;
    if (!on) presses_ = 0;
}

glm::vec4 Button::currentColor() const {
    if (!interactable) return disabledColor;
    return pressed() ? pressedColor : normalColor;
}

void Button::click() {
    if (!interactable) return;
    if (auto arg = onClick.authoredArgument()) onClick.invoke(*arg);
}

std::optional<std::string> Button::bindingError() const { return onClick.error(); }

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
    f("action", action);
    f("focusable", focusable);
}

void Button::onActivation(bool shown) {
    if (!shown) presses_ = 0;
}

void Button::pointerDown(glm::vec2, const UiRect&) {
    if (interactable) ++presses_;
}

void Button::pointerUp(glm::vec2 p, const UiRect& r) {
    if (presses_ == 0) return;  // pressed while not interactable, or reset since
    --presses_;
    if (interactable && r.contains(p)) click();
}

void Button::pointerCancel() {
    if (presses_ > 0) --presses_;
}

}  // namespace engine
