/*
 * Picks a launch point at a random x from -9 to 9, with z fixed at -15.
 */
#include "Assets/Scripts/Arms/artilleryspawn.h"

#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"

REGISTER_BEHAVIOUR(artilleryspawn);

glm::vec3 artilleryspawn::launchPosition() { return {runtime().random.range(-9.0f, 9.0f), 0.0f, -15.0f}; }
