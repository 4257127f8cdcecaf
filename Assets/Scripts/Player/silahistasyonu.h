#pragma once
#include "engine/core/Behaviour.h"

// A support station: launches its craft two seconds after it becomes active, then at most every
// five seconds, and only while at most one support craft is alive.
class silahistasyonu : public engine::Behaviour {
public:
    ENGINE_COMPONENT(silahistasyonu)

    engine::Template istasyon;
    engine::Template patlamaefekt;
    float hiz = 2.0f;

    void reflect(engine::Fields& f) override;
    void onUpdate() override;
};
