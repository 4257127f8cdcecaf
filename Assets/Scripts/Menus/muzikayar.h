#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Slider;
}

// The music-volume setting beside the master volume: applies the stored "muzikseviye" (0.8 on a
// fresh store) to the music alone and to the slider, and stores every change the slider makes.
class muzikayar : public engine::Behaviour {
public:
    ENGINE_COMPONENT(muzikayar)

    static constexpr const char* kKey = "muzikseviye";
    static constexpr float kDefault = 0.8f;

    engine::Ref<engine::Slider> sliderelement;

    void reflect(engine::Fields& f) override;
    void onCreate() override;
    // The slider's change action, with a value from 0 to 1.
    void muzikayarsistemi(float value);
};
