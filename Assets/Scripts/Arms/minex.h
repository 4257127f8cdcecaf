#pragma once
#include "engine/core/Behaviour.h"

// A mine: bursts on every hostile object that touches it and stays where it lies.
class minex : public engine::Behaviour {
public:
    ENGINE_COMPONENT(minex)

    engine::Template patlama;

    void reflect(engine::Fields& f) override;
    void onTriggerEnter(engine::Trigger& other) override;
};
