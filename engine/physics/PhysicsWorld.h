#pragma once
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

class Body;
class Scene;
class Trigger;

struct RaycastHit {
    Trigger* trigger = nullptr;
    glm::vec3 point{0.0f};
    float distance = 0.0f;
};

// Integrates the bodies of one scene and reports trigger overlaps. Deterministic for a given
// sequence of frame times.
class PhysicsWorld {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld();

    void add(Body& b);
    void remove(Body& b);
    void add(Trigger& t);
    // Removing or dropping a volume ends its overlaps without exit events.
    void remove(Trigger& t);
    void dropOverlaps(Trigger& t);

    // One step covering dt, split into equal sub-steps of at most the fixed step; then the
    // overlap sets are compared and the entries and exits are queued.
    void step(float dt);
    // Delivers the queued entries and exits to the behaviours of both sides.
    void dispatchEvents();

    // The first shown, switched-on volume hit by the ray.
    std::optional<RaycastHit> raycast(glm::vec3 origin, glm::vec3 direction,
                                      float maxDistance = std::numeric_limits<float>::infinity()) const;
    // Every shown, switched-on volume that contains the point.
    std::vector<Trigger*> overlapPoint(glm::vec3 p) const;

    std::size_t bodyCount() const;
    std::size_t triggerCount() const;
    std::size_t overlapCount() const;

    struct Impl;

private:
    Scene& scene_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
