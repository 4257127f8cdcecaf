/*
 * Passes EnemyHull the shared knockBackShip rule and exposes the ship fields, just as gemipatlama
 * does.
 */
#include "Assets/Scripts/Enemies/galagagemipatlama.h"

#include "engine/core/Registry.h"

REGISTER_BEHAVIOUR(galagagemipatlama);

galagagemipatlama::galagagemipatlama() : EnemyHull(knockBackShip) {}

void galagagemipatlama::reflect(engine::Fields& f) {
    reflectShip(f);
}
