/*
 * Hides a button at creation and shows it again from a delayed sequence, while a separate
 * operation loads the scene.
 */
#include "Assets/Scripts/Menus/playgecikme.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"

REGISTER_BEHAVIOUR(playgecikme);

void playgecikme::reflect(engine::Fields& f) {
    f("butonobjesi", butonobjesi);
    f.op("devambutonu", &playgecikme::devambutonu);
}

void playgecikme::onCreate() {
    if (butonobjesi) butonobjesi->setActive(false);
    start(gecikme());
}

// The number comes from the button's binding, so one behaviour can serve different scenes.
void playgecikme::devambutonu(int sahneadi) { runtime().scenes().load(sahneadi); }

engine::Sequence playgecikme::gecikme() {
    co_await wait(4.0f);
    if (butonobjesi) butonobjesi->setActive(true);
}
