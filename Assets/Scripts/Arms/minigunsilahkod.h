/*
 * Gives TimedSpawner the same 0.05 for all three timing values and hands it mermi as the
 * projectile.
 */
#pragma once
#include "Assets/Scripts/Shared/TimedSpawner.h"

// The minigun of the timed minigun pick-up.
class minigunsilahkod : public TimedSpawner {
public:
    ENGINE_COMPONENT(minigunsilahkod)

    engine::Template mermi;

    minigunsilahkod() : TimedSpawner(0.05f, 0.05f, 0.05f) {}
    void reflect(engine::Fields& f) override { f("mermi", mermi); }

protected:
    const engine::Template& projectile() const override { return mermi; }
};
