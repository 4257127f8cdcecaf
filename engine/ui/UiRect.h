#pragma once
#include <glm/vec2.hpp>

namespace engine {

// An axis-aligned rectangle in screen pixels, origin at the bottom left (as Input reports).
struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return 0.5f * (min + max); }
    // Edges count as inside, so a press on the border of two buttons still lands on one.
    bool contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

}  // namespace engine
