#pragma once
#include "engine/core/Behaviour.h"
#include "engine/physics/Body.h"

// A pick-up's drift: one velocity along its own forward direction, set once.
class bonusmove : public engine::Behaviour {
public:
    ENGINE_COMPONENT(bonusmove)

    engine::Ref<engine::Body> fizik;
    float hiz1 = 0.0f;
    float hiz2 = 0.0f;

    void reflect(engine::Fields& f) override;
    void onCreate() override;
};
