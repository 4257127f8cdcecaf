#pragma once
#include "engine/core/Behaviour.h"

// Blows a crossing craft up when an enemy touches it.
class brotemas : public engine::Behaviour {
public:
    ENGINE_COMPONENT(brotemas)

    engine::Template patlama;   // the craft's explosion

    void reflect(engine::Fields& f) override;
    void onTriggerEnter(engine::Trigger& other) override;
};
