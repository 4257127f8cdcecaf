/*
 * Spawns its effect on two tags: a "yesillazer" entry also destroys both objects, an "astro" entry
 * destroys neither.
 */
#include "Assets/Scripts/Arms/uawsens.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/physics/Trigger.h"

REGISTER_BEHAVIOUR(uawsens);

void uawsens::reflect(engine::Fields& f) { f("patlamaefekt", patlamaefekt); }

void uawsens::onTriggerEnter(engine::Trigger& other) {
    engine::GameObject& o = other.gameObject();
    if (o.compareTag("yesillazer")) {
        // transform() is still read below, so the code counts on destroy taking effect later.
        destroy(gameObject());
        destroy(o);
        spawn(patlamaefekt, transform().position());
    } else if (o.compareTag("astro")) {
        spawn(patlamaefekt, transform().position());
    }
}
