#pragma once
#include "engine/core/Behaviour.h"

// A support station's UAV: takes an enemy green laser down with it and flashes when it brushes
// a hostile object.
class uawsens : public engine::Behaviour {
public:
    ENGINE_COMPONENT(uawsens)

    engine::Template patlamaefekt;

    void reflect(engine::Fields& f) override;
    void onTriggerEnter(engine::Trigger& other) override;
};
