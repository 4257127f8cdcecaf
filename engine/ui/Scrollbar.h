#pragma once
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Ref.h"
#include "engine/ui/Widget.h"

namespace engine {

class GameObject;

// A track with a handle covering `size` (0..1) of it; `value` 0..1 places the handle, left to
// right or, when vertical, bottom to top. Dragging the handle moves it with the pointer; a
// press on the track beside it jumps the handle there first. When `content` is set, that
// object's UI subtree is shifted by value x contentTravel (reference pixels), so pages or a
// long text scroll with the bar whoever moves it (the player or a behaviour).
class Scrollbar : public Widget {
public:
    ENGINE_COMPONENT(Scrollbar)

    float value = 0.0f;
    float handleSize = 0.2f;
    bool vertical = false;
    bool interactable = true;
    glm::vec4 trackColor{0.2f, 0.2f, 0.25f, 0.6f};
    glm::vec4 handleColor{0.85f, 0.85f, 0.9f, 1.0f};
    Ref<GameObject> content;
    glm::vec2 contentTravel{0.0f};

    void setValue(float v);
    // The handle's rect within the bar's rect `r`.
    UiRect handleRect(const UiRect& r) const;
    // The content's shift at the current value, in reference pixels.
    glm::vec2 contentOffset() const;

    void reflect(Fields& f) override;

    bool takesPointer() const override { return true; }
    void pointerDown(glm::vec2 p, const UiRect& r) override;
    void pointerDrag(glm::vec2 p, const UiRect& r) override;

private:
    float grab_ = 0.0f;  // pointer minus handle centre along the bar when the press began
};

}  // namespace engine
