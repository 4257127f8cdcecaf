/*
 * Pushes its body along z every frame and switches on two gun objects when a countdown ends.
 */
#include "Assets/Scripts/Arms/bomberkod.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"

REGISTER_BEHAVIOUR(bomberkod);

void bomberkod::reflect(engine::Fields& f) {
    f("mermiist1", mermiist1);
    f("mermiist2", mermiist2);
}

void bomberkod::onCreate() { rb = gameObject().getComponent<engine::Body>(); }

void bomberkod::onUpdate() {
    if (rb) rb->addForce({0.0f, 0.0f, hiz});
    sayac -= runtime().time.deltaTime;
    // Nothing here resets the countdown, so once it has run out the guns are set active again each
    // frame.
    if (sayac > 0.0f) return;
    if (mermiist1) mermiist1->setActive(true);
    if (mermiist2) mermiist2->setActive(true);
}
