/*
 * Takes its behaviour from EnemyHull's knockBackShip rule and exposes the ship fields.
 */
#include "Assets/Scripts/Enemies/gemipatlama.h"

#include "engine/core/Registry.h"

REGISTER_BEHAVIOUR(gemipatlama);

gemipatlama::gemipatlama() : EnemyHull(knockBackShip) {}

void gemipatlama::reflect(engine::Fields& f) {
    reflectShip(f);
}
