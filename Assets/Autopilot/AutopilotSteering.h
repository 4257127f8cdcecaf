#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "Assets/Autopilot/AutopilotSkill.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiRect.h"

namespace engine {
class Camera;
class GameObject;
class Scene;
}  // namespace engine

// Where the autopilot wants the fighter: clear of everything that would hit it within the next
// second, under the nearest threat but a safe distance below it, and over a pick-up when one is
// in reach. It sees only tags, positions and sizes; speeds it works out from positions seen in
// earlier frames.
class AutopilotSteering {
public:
    explicit AutopilotSteering(AutopilotSkill skill = AutopilotSkill::strong()) : skill_(skill) {}

    // A point in the play plane within the camera's view. dt: the game time since the last call.
    // blocked: screen rects the fighter's middle cannot enter (the game keeps it out from under
    // its buttons), so no way out of a danger is planned through them.
    glm::vec3 target(engine::Scene& scene, const engine::Camera& cam, const engine::GameObject& fighter, float dt,
                     const std::vector<engine::UiRect>& blocked = {});

private:
    struct Seen {
        engine::ObjectHandle object;
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
    };
    struct Thing {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        float radius = 0.5f;
        float lookahead = 1e9f;  // seconds along its path it is followed
    };
    Thing observe(engine::GameObject& o, float dt, std::vector<Seen>& next) const;
    float danger(const std::vector<Thing>& hazards, glm::vec3 from, glm::vec3 to, float fighterRadius) const;

    AutopilotSkill skill_;
    std::vector<Seen> seen_;
    glm::vec3 last_{0.0f};
    bool hasLast_ = false;
};
