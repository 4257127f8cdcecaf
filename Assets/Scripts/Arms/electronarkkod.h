/*
 * Supplies TimedSpawner with three timing values and the template to spawn, and leaves the firing
 * to that base class.
 */
#pragma once
#include "Assets/Scripts/Shared/TimedSpawner.h"

// The gun of an electron gun craft.
class electronarkkod : public TimedSpawner {
public:
    ENGINE_COMPONENT(electronarkkod)

    engine::Template electronmermi;

    electronarkkod() : TimedSpawner(1.0f, 0.5f, 1.5f) {}
    void reflect(engine::Fields& f) override { f("electronmermi", electronmermi); }

protected:
    const engine::Template& projectile() const override { return electronmermi; }
};
