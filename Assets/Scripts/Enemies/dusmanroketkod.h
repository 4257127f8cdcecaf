#pragma once
#include "engine/core/Behaviour.h"
#include "engine/physics/Body.h"

// An enemy rocket: thrust down the screen, an explosion where it meets the fighter or its
// shield, and shot down by a "rexmermi". Ending the game is left to a dusmanatesivurma beside it.
class dusmanroketkod : public engine::Behaviour {
public:
    ENGINE_COMPONENT(dusmanroketkod)

    engine::Ref<engine::Body> fizik;
    float hiz = -17.0f;                   // thrust along z, per frame
    engine::Template dusmanroketpatlama;  // the explosion

    void reflect(engine::Fields& f) override;
    void onCreate() override;
    void onUpdate() override;
    void onTriggerEnter(engine::Trigger& other) override;
};
