/*
 * Reads the stored upgrade number once, on creation, and sets the active state of the station
 * objects to match; a later change of the number has no effect here.
 */
#include "Assets/Scripts/Player/upgradesecim.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/store/ProgressStore.h"

REGISTER_BEHAVIOUR(upgradesecim);

void upgradesecim::reflect(engine::Fields& f) {
    f("particlebombistasyon", particlebombistasyon);
    f("uav1istasyon", uav1istasyon);
    f("uav2istasyon", uav2istasyon);
}

void upgradesecim::onCreate() {
    const int upgrade = runtime().store().getInt("hangiupgrade");
    // 1 hides all three, 2 to 4 show their own; other values leave the stations as authored.
    if (upgrade < 1 || upgrade > 4) return;
    const engine::Ref<engine::GameObject>* stations[] = {&particlebombistasyon, &uav1istasyon, &uav2istasyon};
    // Index 0 belongs to upgrade 2: a stored 3 activates uav1istasyon (i = 1) and deactivates the
    // other two.
    for (int i = 0; i < 3; ++i)
        if (*stations[i]) (*stations[i])->setActive(upgrade == i + 2);
}
