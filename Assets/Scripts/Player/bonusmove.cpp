/*
 * Draws a speed between hiz1 and hiz2 on creation, so pick-ups sharing the same settings can still
 * drift at different speeds.
 */
#include "Assets/Scripts/Player/bonusmove.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"

REGISTER_BEHAVIOUR(bonusmove);

void bonusmove::reflect(engine::Fields& f) {
    f("hiz1", hiz1);
    f("hiz2", hiz2);
}

void bonusmove::onCreate() {
    fizik = gameObject().getComponent<engine::Body>();
    if (fizik) fizik->velocity = transform().forward() * runtime().random.range(hiz1, hiz2);
}
