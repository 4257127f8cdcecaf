/*
 * Exposes the gun's timing to templates, on top of EnemyGun's own fields.
 */
#include "Assets/Scripts/Enemies/dusmanates.h"

#include "engine/core/Registry.h"

REGISTER_BEHAVIOUR(dusmanates);

void dusmanates::reflect(engine::Fields& f) {
    EnemyGun::reflect(f);
    // The first delay is the running countdown itself, not a separate setting.
    f("firstShot", atessayac);
    f("every", every);
}
