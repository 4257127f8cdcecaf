#pragma once
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine {

// Asks the drawing for a slowly scrolling field of stars behind the scene (one per scene is
// enough; the first shown one counts).
//   count    stars on the screen
//   speed    screen heights per second of the nearest layer; farther layers go slower
//   color    tints the stars
//   nebula   soft clouds of colour far behind the stars
class Starfield : public Component {
public:
    ENGINE_COMPONENT(Starfield)

    int count = 220;
    float speed = 0.02f;
    glm::vec4 color{1.0f};
    bool nebula = true;

    void reflect(Fields& f) override;
};

}  // namespace engine
