#pragma once
#include "engine/core/Behaviour.h"

// Sends a crossing craft from the left edge: the first after 8 s, then every 4 to 6 s.
class broolustur : public engine::Behaviour {
public:
    ENGINE_COMPONENT(broolustur)

    engine::Template bro7;
    float olusturmasuresi = 8.0f;

    void reflect(engine::Fields& f) override;
    void onUpdate() override;
};
