#pragma once
#include "engine/core/Behaviour.h"
#include "engine/physics/Body.h"

// A crossing craft: pushed sideways every frame, gone at the "broyoket" line.
class bro36hareket : public engine::Behaviour {
public:
    ENGINE_COMPONENT(bro36hareket)

    engine::Ref<engine::Body> rb;
    float hiz = 20.0f;   // push strength

    void reflect(engine::Fields& f) override;
    void onCreate() override;
    void onUpdate() override;
    void onTriggerEnter(engine::Trigger& other) override;
};
