#pragma once
#include "engine/core/Behaviour.h"
#include "engine/physics/Body.h"

// A rock's tumble: one random spin on creation.
class Asteroid : public engine::Behaviour {
public:
    ENGINE_COMPONENT(Asteroid)

    float rotvol = 1.0f;   // spin strength
    engine::Ref<engine::Body> fizik;

    void reflect(engine::Fields& f) override;
    void onCreate() override;
};
