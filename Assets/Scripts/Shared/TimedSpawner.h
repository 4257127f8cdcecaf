#pragma once
#include "engine/core/Behaviour.h"

// A mount that spawns its projectile where it stands, at its own cadence, while it is shown.
// Subclasses name the projectile field and give the first delay and the interval after a shot.
class TimedSpawner : public engine::Behaviour {
public:
    float zamansayaci;

    void onUpdate() override;

protected:
    // A fixed interval when nextMin equals nextMax, else a random one in [nextMin, nextMax].
    TimedSpawner(float first, float nextMin, float nextMax)
        : zamansayaci(first), nextMin_(nextMin), nextMax_(nextMax) {}
    virtual const engine::Template& projectile() const = 0;

private:
    float nextMin_, nextMax_;
};
