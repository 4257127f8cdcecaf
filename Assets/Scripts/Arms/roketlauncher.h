#pragma once
#include "Assets/Scripts/Shared/TimedSpawner.h"

// A rocket launcher mount; its salvoes come at uneven gaps.
class roketlauncher : public TimedSpawner {
public:
    ENGINE_COMPONENT(roketlauncher)

    engine::Template mermi;

    roketlauncher() : TimedSpawner(1.5f, 1.5f, 3.0f) {}
    void reflect(engine::Fields& f) override { f("mermi", mermi); }

protected:
    const engine::Template& projectile() const override { return mermi; }
};
