/*
 * Sets two mode buttons from progress flags read once, at creation; a flag that changes later
 * shows only when the menu is created again.
 */
#include "Assets/Scripts/Menus/endlesmenuaktif.h"

#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Button.h"

REGISTER_BEHAVIOUR(endlesmenuaktif);

void endlesmenuaktif::reflect(engine::Fields& f) {
    f("endlessbutton", endlessbutton);
    f("bossbutton", bossbutton);
}

void endlesmenuaktif::onCreate() {
    const engine::ProgressStore& store = runtime().store();
    // The test is for exactly 1, so a stored 2 would leave the button closed.
    if (endlessbutton) endlessbutton->setInteractable(store.getInt("endlessac") == 1);
    if (bossbutton) bossbutton->setInteractable(store.getInt("bossac") == 1);
}
