/*
 * Gives its body one random spin on creation.
 */
#include "Assets/Scripts/Enemies/Asteroid.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"

REGISTER_BEHAVIOUR(Asteroid);

void Asteroid::reflect(engine::Fields& f) { f("rotvol", rotvol); }

void Asteroid::onCreate() {
    fizik = gameObject().getComponent<engine::Body>();
    // The random vector is at most 1 long, so rotvol is the upper bound of the spin.
    if (fizik) fizik->angularVelocity = runtime().random.insideUnitSphere() * rotvol;
}
