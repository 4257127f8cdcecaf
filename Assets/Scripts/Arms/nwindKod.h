#pragma once
#include "engine/core/Behaviour.h"

// The nWind beams: fire for four seconds, rest, and fire again.
class nwindKod : public engine::Behaviour {
public:
    ENGINE_COMPONENT(nwindKod)

    engine::Ref<engine::GameObject> nWindlaser1;
    engine::Ref<engine::GameObject> nWindlaser2;
    float sayac = 3.0f;

    void reflect(engine::Fields& f) override;
    void onCreate() override;
    void onUpdate() override;

private:
    void showBeams(bool shown);
    engine::Sequence reset();
};
