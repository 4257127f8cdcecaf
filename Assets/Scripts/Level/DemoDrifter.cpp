/*
 * Draws a random velocity and spin once at creation, then leaves movement to the body and only
 * corrects the position each frame. Without a body nothing is drawn.
 */
#include "Assets/Scripts/Level/DemoDrifter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"

REGISTER_BEHAVIOUR(DemoDrifter);

void DemoDrifter::reflect(engine::Fields& f) {
    f("speed", speed);
    f("halfArena", halfArena);
}

void DemoDrifter::onCreate() {
    body_ = gameObject().getComponent<engine::Body>();
    auto& r = runtime().random;
    if (body_) {
        // One draw per statement, so every compiler draws in the same order (z first, as before).
        const float z = r.range(-speed, speed);
        const float x = r.range(-speed, speed);
        body_->velocity = glm::vec3(x, 0.0f, z);
        body_->angularVelocity = r.insideUnitSphere() * 2.0f;
    }
}

void DemoDrifter::onUpdate() {
    glm::vec3 p = transform().position();
    for (int axis : {0, 2}) {
        // The overshoot is kept: with a half width of 20, x = 21 becomes 21 - 40 = -19.
        if (p[axis] > halfArena[axis]) p[axis] -= 2.0f * halfArena[axis];
        if (p[axis] < -halfArena[axis]) p[axis] += 2.0f * halfArena[axis];
    }
    transform().setPosition(p);
}
