#include "Assets/Scripts/Enemies/bosshareket.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"

REGISTER_BEHAVIOUR(bosshareket);

namespace {

// At most maxStep along the straight line; lands exactly on the target when that is in reach.
glm::vec3 moveTowards(glm::vec3 from, glm::vec3 to, float maxStep) {
    const glm::vec3 d = to - from;
    const float sq = glm::dot(d, d);
    if (sq == 0.0f || (maxStep >= 0.0f && sq <= maxStep * maxStep)) return to;
    return from + d / std::sqrt(sq) * maxStep;
}

}  // namespace

void bosshareket::reflect(engine::Fields& f) {
    f("altspeed", altspeed);
    f("ustspeed", ustspeed);
    f.visitList("movePoints", waypoints_);
}

int bosshareket::pickWaypoint() { return runtime().random.range(0, static_cast<int>(movePoints.size())); }

void bosshareket::onCreate() { randomPos = pickWaypoint(); }

void bosshareket::onUpdate() {
    speed = runtime().random.range(altspeed, ustspeed);
    // With no waypoint (an authoring slip) or a lost one, the boss holds still.
    if (randomPos < 0 || static_cast<std::size_t>(randomPos) >= movePoints.size()) return;
    const engine::GameObject* target = movePoints[static_cast<std::size_t>(randomPos)].get();
    if (!target) return;
    const glm::vec3 goal = target->transform().position();
    const glm::vec3 p = moveTowards(transform().position(), goal, speed * runtime().time.deltaTime);
    transform().setPosition(p);
    if (glm::distance(p, goal) < 0.2f) randomPos = pickWaypoint();
}
