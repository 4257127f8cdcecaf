/*
 * Gives TimedSpawner the same 0.25 for all three timing values and hands it bonusroketi as the
 * projectile.
 */
#pragma once
#include "Assets/Scripts/Shared/TimedSpawner.h"

// The rocket pod of the timed rocket pick-up.
class roketbonusscript : public TimedSpawner {
public:
    ENGINE_COMPONENT(roketbonusscript)

    engine::Template bonusroketi;

    roketbonusscript() : TimedSpawner(0.25f, 0.25f, 0.25f) {}
    void reflect(engine::Fields& f) override { f("bonusroketi", bonusroketi); }

protected:
    const engine::Template& projectile() const override { return bonusroketi; }
};
