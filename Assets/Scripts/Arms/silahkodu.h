#pragma once
#include "Assets/Scripts/Shared/TimedSpawner.h"

// A gun mount of the fighter, the bomber or an allied ship.
class silahkodu : public TimedSpawner {
public:
    ENGINE_COMPONENT(silahkodu)

    engine::Template mermi;

    silahkodu() : TimedSpawner(0.15f, 0.15f, 0.15f) {}
    void reflect(engine::Fields& f) override { f("mermi", mermi); }

protected:
    const engine::Template& projectile() const override { return mermi; }
};
