#pragma once
#include <array>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

// The faces of the convex hull of the points, as indices into them, wound so that
// cross(b - a, c - a) points outwards. Incremental, so fine for the few dozen points of a
// model part. Throws std::logic_error when the points do not span a volume.
std::vector<std::array<int, 3>> convexHull(const std::vector<glm::vec3>& points);

}  // namespace engine
