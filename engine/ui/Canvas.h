#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace engine {

// The root of a UI tree. Its reference resolution is scaled to fit the screen keeping its
// aspect, centred; widgets below it are authored in reference pixels. A canvas inside another
// canvas's tree is laid out as part of that tree.
class Canvas : public Component {
public:
    ENGINE_COMPONENT(Canvas)

    glm::vec2 referenceResolution{720.0f, 1280.0f};
    // Canvases with a higher order are drawn later, on top; equal orders go by creation.
    int sortOrder = 0;

    void reflect(Fields& f) override;
};

}  // namespace engine
