/*
 * Runs a frame-time countdown and spawns the pick-up at a random point each time it runs out.
 */
#include "Assets/Scripts/Enemies/bossbonus.h"

#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"

REGISTER_BEHAVIOUR(bossbonus);

void bossbonus::reflect(engine::Fields& f) { f("bonus", bonus); }

void bossbonus::onUpdate() {
    sayac -= runtime().time.deltaTime;
    if (sayac > 0.0f) return;
    auto& r = runtime().random;
    const float x = r.range(-7.0f, 7.0f);
    const float z = r.range(35.0f, 45.0f);
    spawn(bonus, {x, 0.0f, z});
    // Set, not added: the last frame's overshoot is dropped, so gaps run slightly over 50 s.
    sayac = 50.0f;
}
