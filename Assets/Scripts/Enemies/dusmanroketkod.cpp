/*
 * Caches the body and turns the rocket at creation, pushes it every frame, and answers contacts
 * with three tags by spawning an explosion.
 */
#include "Assets/Scripts/Enemies/dusmanroketkod.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/physics/Trigger.h"

REGISTER_BEHAVIOUR(dusmanroketkod);

void dusmanroketkod::reflect(engine::Fields& f) { f("dusmanroketpatlama", dusmanroketpatlama); }

void dusmanroketkod::onCreate() {
    fizik = gameObject().getComponent<engine::Body>();
    transform().rotate({90.0f, 0.0f, 0.0f});
}

void dusmanroketkod::onUpdate() {
    // A rocket without a body gets no thrust but still handles contacts.
    if (fizik) fizik->addForce({0.0f, 0.0f, hiz});
}

void dusmanroketkod::onTriggerEnter(engine::Trigger& other) {
    const engine::GameObject& o = other.gameObject();
    const bool shotDown = o.compareTag("rexmermi");
    if (!shotDown && !o.compareTag("kalkan") && !o.compareTag("Player")) return;
    spawn(dusmanroketpatlama, transform().position());
    // After touching the fighter or the shield the rocket is not removed here; only a "rexmermi"
    // hit destroys it in this handler.
    if (shotDown) destroy(gameObject());
}
