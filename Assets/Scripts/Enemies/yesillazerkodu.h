#pragma once
#include "engine/core/Behaviour.h"
#include "engine/physics/Body.h"

// The enemies' green laser: pushes down the screen until it meets the arena's bound.
class yesillazerkodu : public engine::Behaviour {
public:
    ENGINE_COMPONENT(yesillazerkodu)

    engine::Ref<engine::Body> fizik;
    float hiz = -10.0f;

    void onCreate() override;
    void onUpdate() override;
    void onTriggerEnter(engine::Trigger& other) override;
};
