/*
 * Converts between `value` and the handle's place along one axis, `k` being 0 for x and 1 for y.
 * handleRect() goes from value to place and pointerDrag() goes back. A press must come before its
 * drags, since pointerDown() sets the `grab_` they subtract.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>

namespace engine {

void Scrollbar::setValue(float v) { value = std::clamp(v, 0.0f, 1.0f); }

// For a track from 0 to 200, handleSize 0.2 and value 0.5, the handle is 40 long and runs from 80
// to 120.
UiRect Scrollbar::handleRect(const UiRect& r) const {
    const int k = vertical ? 1 : 0;
    const float track = r.size()[k];
    const float len = std::clamp(handleSize, 0.0f, 1.0f) * track;
    UiRect h = r;
    h.min[k] = r.min[k] + std::clamp(value, 0.0f, 1.0f) * (track - len);
    h.max[k] = h.min[k] + len;
    return h;
}

glm::vec2 Scrollbar::contentOffset() const { return std::clamp(value, 0.0f, 1.0f) * contentTravel; }

void Scrollbar::reflect(Fields& f) {
    Widget::reflect(f);
    f("value", value);
    f("handleSize", handleSize);
    f("vertical", vertical);
    f("interactable", interactable);
    f("trackColor", trackColor);
    f("handleColor", handleColor);
    f("content", content);
    f("contentTravel", contentTravel);
}

void Scrollbar::pointerDown(glm::vec2 p, const UiRect& r) {
    const int k = vertical ? 1 : 0;
    const UiRect h = handleRect(r);
    // Keeping the grip offset stops a grabbed handle from jumping; 0 centres it on a press beside
    // it.
    grab_ = h.contains(p) ? p[k] - h.center()[k] : 0.0f;
    pointerDrag(p, r);
}

void Scrollbar::pointerDrag(glm::vec2 p, const UiRect& r) {
    if (!interactable) return;
    const int k = vertical ? 1 : 0;
    const UiRect h = handleRect(r);
    const float free = r.size()[k] - h.size()[k];
    if (free <= 0.0f) return;  // the handle fills the track: nothing to scroll
    const float centre = p[k] - grab_;
    setValue((centre - 0.5f * h.size()[k] - r.min[k]) / free);
}

}  // namespace engine
