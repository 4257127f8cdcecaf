#pragma once
#include "engine/core/Behaviour.h"
#include "engine/physics/Body.h"

// A player rocket: pushes up the screen, bursts on a hostile object or releases its payload
// when its fuse burns out.
class roketkod : public engine::Behaviour {
public:
    ENGINE_COMPONENT(roketkod)

    engine::Ref<engine::Body> fizik;
    float hiz = 40.0f;
    engine::Template patlama1;
    engine::Template patlama2;
    engine::Template baslik2;

    void reflect(engine::Fields& f) override;
    void onCreate() override;
    void onUpdate() override;
    void onTriggerEnter(engine::Trigger& other) override;

private:
    engine::Sequence fuse();
};
