#pragma once
#include "engine/core/Behaviour.h"
#include "engine/physics/Body.h"

// A straight shot along its own forward direction, with a hit effect where it strikes.
class FxControl : public engine::Behaviour {
public:
    ENGINE_COMPONENT(FxControl)

    engine::Ref<engine::Body> fizik;
    float hiz = 0.0f;
    engine::Template kursunefekt;

    void reflect(engine::Fields& f) override;
    void onCreate() override;
    void onTriggerEnter(engine::Trigger& other) override;
};
