/*
 * Turns the pointer's x into a value and tells the bound operation about changes. A press is
 * handled as a drag, and both end in setValueNotify(); setValue() alone stays silent.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

namespace engine {

float Slider::clamped(float v) const {
    // std::clamp needs its bounds in order, so a range authored with minValue above maxValue still
    // works.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    return std::clamp(v, lo, hi);
}

void Slider::setValue(float v) { value = clamped(v); }

void Slider::setValueNotify(float v) {
    const float before = value;
    setValue(v);
    // Compared after clamping, so dragging on past an end calls nothing more.
    if (value == before) return;
    OpArg a;
    a.kind = OpArg::Float;
    a.f = value;
    onChange.invoke(a);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero below.
    if (maxValue == minValue) return 0.0f;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

std::optional<std::string> Slider::bindingError() const { return onChange.error(OpArg::Float); }

void Slider::reflect(Fields& f) {
    Widget::reflect(f);
    f("minValue", minValue);
    f("maxValue", maxValue);
    f("value", value);
    f("interactable", interactable);
    f("trackColor", trackColor);
    f("fillColor", fillColor);
    f("knobColor", knobColor);
    onChange.reflect(f, false);
}

void Slider::pointerDown(glm::vec2 p, const UiRect& r) { pointerDrag(p, r); }

void Slider::pointerDrag(glm::vec2 p, const UiRect& r) {
    if (!interactable) return;
    const float w = r.size().x;
    const float t = w > 0.0f ? std::clamp((p.x - r.min.x) / w, 0.0f, 1.0f) : 0.0f;
    // With a range of 0 to 10, a pointer a quarter of the way along gives 2.5.
    setValueNotify(minValue + t * (maxValue - minValue));
}

}  // namespace engine
