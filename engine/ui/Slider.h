#pragma once
#include <glm/vec4.hpp>

#include "engine/ui/OpBinding.h"
#include "engine/ui/Widget.h"

namespace engine {

// A horizontal slider from minValue (left) to maxValue (right). Pressing or dragging on it
// moves the value to the pointer and calls the bound float operation with the new value
// whenever it changes.
class Slider : public Widget {
public:
    ENGINE_COMPONENT(Slider)

    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value = 0.0f;
    bool interactable = true;
    glm::vec4 trackColor{0.25f, 0.25f, 0.3f, 1.0f};
    glm::vec4 fillColor{0.3f, 0.65f, 1.0f, 1.0f};
    glm::vec4 knobColor{0.95f, 0.95f, 0.95f, 1.0f};
    OpBinding onChange;  // a float operation; the slider supplies the value

    // Moves the value (kept within the range) without calling the operation.
    void setValue(float v);
    // Moves the value and calls the operation if it changed, as a drag does.
    void setValueNotify(float v);
    // Where the value stands in the range, 0..1 (0 for an empty range).
    float normalizedValue() const;

    std::optional<std::string> bindingError() const;

    void reflect(Fields& f) override;
    std::optional<std::string> contentError() const override { return bindingError(); }

    bool takesPointer() const override { return true; }
    void pointerDown(glm::vec2 p, const UiRect& r) override;
    void pointerDrag(glm::vec2 p, const UiRect& r) override;

private:
    float clamped(float v) const;
};

}  // namespace engine
