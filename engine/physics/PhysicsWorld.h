#pragma once
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>
#include "engine/core/Service.h"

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
// sequence of frame times: events come in the order of their volumes' serials, issued when a
// volume is added and again when its overlaps are dropped.
class PhysicsWorld : public Service {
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
    // overlap sets are compared and the entries and exits are queued. A pair that touched at any
    // sub-step (swept, so fast volumes do not tunnel) counts as overlapping for this step.
    void step(float dt);
    // Delivers the queued entries and exits to the behaviours of both sides (and of a body's
    // object when the body sits on a parent). A side whose object is hidden, or whose volume was
    // switched off, by then hears nothing.
    void dispatchEvents();
    // The number of equal sub-steps a step of dt is split into (0 when dt is not positive).
    static int subStepCount(float dt);

    // The nearest shown, switched-on volume hit by the ray (distance 0 when it starts inside)
    // among those `accept` takes (all when it is empty); a linear scan, meant for a few calls
    // per frame.
    std::optional<RaycastHit> raycast(glm::vec3 origin, glm::vec3 direction,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      const std::function<bool(const Trigger&)>& accept = {}) const;
    // The ray of a pointer: the nearest volume hit that has a pointer receiver
    // (Trigger::pointerReceiver), through any that has none.
    std::optional<RaycastHit> pointerRaycast(glm::vec3 origin, glm::vec3 direction) const;
    // Every shown, switched-on volume that contains the point.
    std::vector<Trigger*> overlapPoint(glm::vec3 p) const;

    std::size_t bodyCount() const;
    std::size_t triggerCount() const;
    // Pairs overlapping after the last step, less those dropped since.
    std::size_t overlapCount() const;

private:
    // Its records and the parts of a step, told in WorldRecords.h.
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
