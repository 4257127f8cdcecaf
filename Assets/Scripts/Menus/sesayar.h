#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Slider;
}

// The sound-volume setting: applies the stored volume "sesseviye" (0.5 on a fresh store) to the
// master volume and the slider, and stores every change the slider makes.
class sesayar : public engine::Behaviour {
public:
    ENGINE_COMPONENT(sesayar)

    engine::Ref<engine::Slider> sliderelement;

    void reflect(engine::Fields& f) override;
    void onCreate() override;
    // The slider's change action, with a value from 0 to 1.
    void sesayarsistemi(float value);

private:
    void sesyukle();
    void saveAudio();
};
