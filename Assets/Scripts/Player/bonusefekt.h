#pragma once
#include "engine/core/Behaviour.h"

// A pick-up's flash on the fighter that collects it.
class bonusefekt : public engine::Behaviour {
public:
    ENGINE_COMPONENT(bonusefekt)

    engine::Template bonusefekti;

    void reflect(engine::Fields& f) override;
    void onTriggerEnter(engine::Trigger& other) override;
};
