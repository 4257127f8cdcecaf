/*
 * Reacts to entries tagged "astro" alone, spawning patlama at its own position; neither object is
 * destroyed here.
 */
#include "Assets/Scripts/Arms/minex.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/physics/Trigger.h"

REGISTER_BEHAVIOUR(minex);

void minex::reflect(engine::Fields& f) { f("patlama", patlama); }

void minex::onTriggerEnter(engine::Trigger& other) {
    if (other.gameObject().compareTag("astro")) spawn(patlama, transform().position());
}
