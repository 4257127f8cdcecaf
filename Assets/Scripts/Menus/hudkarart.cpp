/*
 * Checks two panels every frame and turns the dimming object on; nothing here turns it off again
 * once they close.
 */
#include "Assets/Scripts/Menus/hudkarart.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

REGISTER_BEHAVIOUR(hudkarart);

void hudkarart::reflect(engine::Fields& f) {
    f("panel1", panel1);
    f("panel2", panel2);
    f("karartma", karartma);
}

void hudkarart::onUpdate() {
    const bool up = (panel1 && panel1->activeSelf()) || (panel2 && panel2->activeSelf());
    if (up && karartma) karartma->setActive(true);
}
