#pragma once
#include "engine/core/Behaviour.h"

namespace engine {
class AudioSource;
}

// A rock of the demo scene: a shot that hits it scores a point, bursts into flame with a bang,
// and the rock comes back at the top of the arena, so the demo never runs out of targets.
class DemoTarget : public engine::Behaviour {
public:
    ENGINE_COMPONENT(DemoTarget)

    engine::Template blast;
    float top = 18.0f;

    void reflect(engine::Fields& f) override;
    void onTriggerEnter(engine::Trigger& other) override;
};
