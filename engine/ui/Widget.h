#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

namespace engine {

// A rectangle of a canvas, laid out in its parent's rectangle (the nearest widget above it,
// or the canvas). Units are the canvas's reference pixels, y pointing up.
//   anchorMin, anchorMax: the region of the parent rect the widget hangs from, 0..1 each way;
//   pivot: the point of the widget (0..1) placed at `position` from the anchor region;
//   size: added to the anchor region's size (with equal anchors it is the plain size).
// The full parent rect is anchorMin (0,0), anchorMax (1,1), size (0,0).
class Widget : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f};
    // The widgets below this one are seen and pressed only inside its rect (a window onto
    // scrolled pages); those wholly outside it are left out of the layout.
    bool clipsChildren = false;

    void reflect(Fields& f) override;

    // Whether a press on this widget stops here (a button, a slider, a blocking panel) rather
    // than going to what lies below it.
    virtual bool takesPointer() const { return false; }

    // Called by input routing with the pointer and this widget's rect, both in screen pixels.
    // A press that began here keeps arriving here until it ends, wherever the pointer goes.
    virtual void pointerDown(glm::vec2, const UiRect&) {}
    virtual void pointerDrag(glm::vec2, const UiRect&) {}
    virtual void pointerUp(glm::vec2, const UiRect&) {}
    // The press ended without a release: the touch was cancelled or the widget was hidden.
    virtual void pointerCancel() {}

    // The keys' and the pad's focus is on it and shown (FocusNavigator keeps it): drawn ringed.
    bool focusRing() const { return focusRing_; }
    void setFocusRing(bool on) { focusRing_ = on; }

private:
    bool focusRing_ = false;
};

}  // namespace engine
