/*
 * Counts down by frame time and spawns a shot at zero.
 */
#include "Assets/Scripts/Enemies/EnemyGun.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

void EnemyGun::reflect(engine::Fields& f) { f("mermiobjesi", mermiobjesi); }

void EnemyGun::onUpdate() {
    atessayac -= runtime().time.deltaTime;
    if (atessayac > 0.0f) return;
    spawn(mermiobjesi, transform().position());
    // Assigned, not added: overshoot is dropped and a long frame still gives one shot.
    atessayac = nextCountdown();
}
