#pragma once
#include "engine/core/Behaviour.h"

// A flash where a pick-up or the allied bomber passes through its object's volume.
class devamscripti : public engine::Behaviour {
public:
    ENGINE_COMPONENT(devamscripti)

    engine::Template bonusefekti;

    void reflect(engine::Fields& f) override;
    void onTriggerEnter(engine::Trigger& other) override;
};
