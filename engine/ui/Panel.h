#pragma once
#include <string>

#include <glm/vec4.hpp>

#include "engine/ui/Widget.h"

namespace engine {

// A coloured rectangle: backgrounds, frames and the dimming panels behind menus.
class Panel : public Widget {
public:
    ENGINE_COMPONENT(Panel)

    glm::vec4 color{1.0f};  // RGBA, 0..1
    bool rounded = false;
    // A shown blocking panel swallows presses, so nothing below it (UI or world) is pressed.
    bool blocksInput = true;
    // "box", or "star": a five-pointed star filling the rect's inner square (ratings).
    std::string shape = "box";

    bool isStar() const { return shape == "star"; }

    void reflect(Fields& f) override;
    std::optional<std::string> contentError() const override;
    bool takesPointer() const override { return blocksInput; }
};

}  // namespace engine
