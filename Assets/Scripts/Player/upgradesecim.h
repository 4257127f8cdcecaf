#pragma once
#include "engine/core/Behaviour.h"

// Switches on the support station of the upgrade chosen in the hangar.
class upgradesecim : public engine::Behaviour {
public:
    ENGINE_COMPONENT(upgradesecim)

    engine::Ref<engine::GameObject> particlebombistasyon;
    engine::Ref<engine::GameObject> uav1istasyon;
    engine::Ref<engine::GameObject> uav2istasyon;

    void reflect(engine::Fields& f) override;
    void onCreate() override;
};
