/*
 * Reacts only to triggers tagged "astro": it destroys its own object and spawns the explosion
 * there, doing nothing to the enemy.
 */
#include "Assets/Scripts/Enemies/brotemas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/physics/Trigger.h"

REGISTER_BEHAVIOUR(brotemas);

void brotemas::reflect(engine::Fields& f) { f("patlama", patlama); }

void brotemas::onTriggerEnter(engine::Trigger& other) {
    if (!other.gameObject().compareTag("astro")) return;
    destroy(gameObject());
    spawn(patlama, transform().position());
}
