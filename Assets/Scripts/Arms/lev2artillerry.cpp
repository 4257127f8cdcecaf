/*
 * Hides an arrow object on creation and shows it once the level controller's artillery countdown
 * has run out.
 */
#include "Assets/Scripts/Arms/lev2artillerry.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"

REGISTER_BEHAVIOUR(lev2artillerry);

void lev2artillerry::reflect(engine::Fields& f) {
    f("okobjesi", okobjesi);
    f.op("okonlandır", &lev2artillerry::okonlandır);
}

void lev2artillerry::onCreate() {
    okonlandır();
    okkodu = scene().findWithTag("GameControl");
    if (okkodu) scriptulas = okkodu->getComponent<LevelControl>();
}

void lev2artillerry::onUpdate() {
    // Only switches the arrow on; while artillerysuresi stays at 0 or less, an arrow hidden by
    // okonlandır returns on the next update.
    if (scriptulas && scriptulas->artillerysuresi <= 0.0f && okobjesi) okobjesi->setActive(true);
}

void lev2artillerry::okonlandır() {
    if (okobjesi) okobjesi->setActive(false);
}
