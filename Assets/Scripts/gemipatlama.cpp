/*
 * Builds an EnemyHull from the knockBackShip rule and reflects through reflectShip.
 */
#include "Assets/Scripts/gemipatlama.h"

#include "engine/core/Registry.h"

REGISTER_BEHAVIOUR(gemipatlama);

gemipatlama::gemipatlama() : EnemyHull(knockBackShip) {}

void gemipatlama::reflect(engine::Fields& f) {
    reflectShip(f);
}
