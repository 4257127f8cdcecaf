#pragma once
#include <array>

#include "engine/core/Behaviour.h"

// A formation spawner: each time its countdown falls below 0 it starts a run that spawns five
// copies of its ship where it stands, and draws the next countdown. Runs overlap freely; each
// ends with the spawner. The spawners differ only in their timing.
class FormationSpawner : public engine::Behaviour {
public:
    struct Timing {
        float first;                  // the countdown at creation
        float lo, hi;                 // the next countdown, U(lo, hi)
        std::array<float, 6> waits;   // before each of the five spawns, then to the run's end
    };

    float sayac;
    bool kontrolcu = true;   // runs start only while set

    void onCreate() override;
    void onUpdate() override;

protected:
    explicit FormationSpawner(const Timing& timing) : sayac(timing.first), timing_(timing) {}
    virtual const engine::Template& ship() const = 0;

private:
    engine::Sequence run();
    const Timing& timing_;
};
