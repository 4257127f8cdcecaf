#pragma once
#include "engine/core/Behaviour.h"
#include "engine/physics/Body.h"

// Flies straight along its facing at a speed drawn once.
class ikincidusmanhareket : public engine::Behaviour {
public:
    ENGINE_COMPONENT(ikincidusmanhareket)

    engine::Ref<engine::Body> fizik;
    float hiz1 = 0.0f, hiz2 = 0.0f;   // bounds of the speed

    void reflect(engine::Fields& f) override;
    void onCreate() override;
};
