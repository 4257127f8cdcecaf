#pragma once
// Shape tests behind the physics world: placed spheres and oriented boxes.
#include <algorithm>
#include <cmath>
#include <optional>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Trigger;

namespace collide {

// A volume placed in the world: a sphere (radius) or an oriented box (half extents).
struct Volume {
    bool box = false;
    glm::vec3 center{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 half{0.0f};
    float radius = 0.0f;
};

struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
};

// Where the volume of a trigger is now, from its object's transform.
Volume volumeOf(const Trigger& t);

// Touching counts as overlapping.
bool overlaps(const Volume& a, const Volume& b);
// A sphere given by its centre and radius against a box; inline everywhere, as the pair loop asks
// it of every volume in the arena's sensors at every step.
[[gnu::always_inline]] inline bool sphereTouchesBox(glm::vec3 center, float radius, const Volume& box) {
    // Most boxes (arena sensors) are not turned: turning by the identity changes nothing.
    const glm::vec3 offset = center - box.center;
    const glm::quat& q = box.rotation;
    const bool turned = q.w != 1.0f || q.x != 0.0f || q.y != 0.0f || q.z != 0.0f;
    const glm::vec3 local = turned ? glm::inverse(q) * offset : offset;
    // How far outside the box the centre lies on each axis (0 inside).
    const float dx = std::max(std::abs(local.x) - box.half.x, 0.0f);
    const float dy = std::max(std::abs(local.y) - box.half.y, 0.0f);
    const float dz = std::max(std::abs(local.z) - box.half.z, 0.0f);
    return dx * dx + dy * dy + dz * dz <= radius * radius;
}
bool contains(const Volume& v, glm::vec3 p);
// Distance along a unit direction to where the ray enters the volume (0 when it starts inside).
std::optional<float> rayDistance(const Volume& v, glm::vec3 origin, glm::vec3 unitDir, float maxDistance);
Aabb bounds(const Volume& v);
// Half the size of those bounds: they are the centre less and plus it.
glm::vec3 boundsHalf(const Volume& v);
// Half the thinnest extent across the play plane: a step shorter than that cannot jump the volume.
float thinnestHalf(const Volume& v);
// Distance from the centre to the farthest point.
float reach(const Volume& v);

}  // namespace collide
}  // namespace engine
