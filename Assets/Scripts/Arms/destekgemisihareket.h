#pragma once
#include "engine/core/Behaviour.h"
#include "engine/physics/Body.h"

// An allied ship of the reinforcement: crosses the arena from right to left and is gone after
// eight seconds, wherever it is.
class destekgemisihareket : public engine::Behaviour {
public:
    ENGINE_COMPONENT(destekgemisihareket)

    engine::Ref<engine::Body> rb;
    float hiz = 8.0f;

    void onCreate() override;
    void onUpdate() override;
};
