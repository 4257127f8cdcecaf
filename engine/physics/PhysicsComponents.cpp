/*
 * Registers the physics component types, Body and Trigger, when called explicitly.
 */
#include "engine/core/Registry.h"
#include "engine/physics/Body.h"
#include "engine/physics/Trigger.h"

namespace engine {

void registerPhysicsComponents() {
    AutoRegister<Body>{false};
    AutoRegister<Trigger>{false};
}

}  // namespace engine
