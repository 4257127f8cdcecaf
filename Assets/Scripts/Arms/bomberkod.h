#pragma once
#include "engine/core/Behaviour.h"
#include "engine/physics/Body.h"

// The bomber of the bomber upgrade: climbs the screen and opens its two gun stations after a
// second.
class bomberkod : public engine::Behaviour {
public:
    ENGINE_COMPONENT(bomberkod)

    engine::Ref<engine::Body> rb;
    float hiz = 6.0f;
    float sayac = 1.0f;
    engine::Ref<engine::GameObject> mermiist1;
    engine::Ref<engine::GameObject> mermiist2;

    void reflect(engine::Fields& f) override;
    void onCreate() override;
    void onUpdate() override;
};
