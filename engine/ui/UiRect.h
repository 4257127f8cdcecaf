#pragma once
#include <glm/common.hpp>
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
    bool empty() const { return max.x <= min.x || max.y <= min.y; }
    // Whether the two share more than an edge.
    bool overlaps(const UiRect& o) const { return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y; }
    UiRect intersect(const UiRect& o) const { return {glm::max(min, o.min), glm::min(max, o.max)}; }
    // A rect no layout reaches beyond: what nothing clips.
    static UiRect unbounded() { return {glm::vec2(-1e30f), glm::vec2(1e30f)}; }
};

}  // namespace engine
