/*
 * Hides two scene objects at creation, then polls the controller's score each frame and shows them
 * again on a match. Either object may be left unset.
 */
#include "Assets/Scripts/Enemies/lev54spawn.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"

REGISTER_BEHAVIOUR(lev54spawn);

void lev54spawn::reflect(engine::Fields& f) {
    f("bro1", bro1);
    f("bro2", bro2);
    f("efekt", efekt);
}

void lev54spawn::onCreate() {
    go = scene().findWithTag("GameControl");
    gmctrl = LevelControl::findController(scene());
    if (bro1) bro1->setActive(false);
    if (bro2) bro2->setActive(false);
}

void lev54spawn::onUpdate() {
    // The test is for equality, so a score that jumps past 4000 shows nothing.
    if (!gmctrl || gmctrl->score != 4000) return;
    if (bro1) bro1->setActive(true);
    if (bro2) bro2->setActive(true);
    spawn(efekt, transform().position());
}
