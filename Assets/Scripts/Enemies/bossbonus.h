#pragma once
#include "engine/core/Behaviour.h"

// Drops a pick-up during a boss fight: the first after 5 s, then one every 50 s.
class bossbonus : public engine::Behaviour {
public:
    ENGINE_COMPONENT(bossbonus)

    engine::Template bonus;
    float sayac = 5.0f;

    void reflect(engine::Fields& f) override;
    void onUpdate() override;
};
