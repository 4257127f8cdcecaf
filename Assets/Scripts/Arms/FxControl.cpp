/*
 * Launches its object once along its forward direction and spawns an effect where it meets a
 * tagged hostile.
 */
#include "Assets/Scripts/Arms/FxControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/physics/Trigger.h"

REGISTER_BEHAVIOUR(FxControl);

void FxControl::reflect(engine::Fields& f) {
    f("hiz", hiz);
    f("kursunefekt", kursunefekt);
}

void FxControl::onCreate() {
    fizik = gameObject().getComponent<engine::Body>();
    // Taken once, so turning the object or changing hiz later does not steer the shot.
    if (fizik) fizik->velocity = transform().forward() * hiz;
}

void FxControl::onTriggerEnter(engine::Trigger& other) {
    // Sparks on whatever hostile it strikes, enemy lasers included.
    const engine::GameObject& o = other.gameObject();
    if (o.compareTag("astro") || o.compareTag("boss") || o.compareTag("yesillazer"))
        spawn(kursunefekt, transform().position());
}
