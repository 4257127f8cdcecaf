#pragma once
#include "Assets/Scripts/Level/LevelControl.h"
#include "engine/core/Behaviour.h"

// Two craft held back until the score stands at exactly 4000; then they show, with an effect
// every frame the score stays there.
class lev54spawn : public engine::Behaviour {
public:
    ENGINE_COMPONENT(lev54spawn)

    engine::Ref<engine::GameObject> bro1, bro2;
    engine::Ref<LevelControl> gmctrl;
    engine::Ref<engine::GameObject> go;
    engine::Template efekt;

    void reflect(engine::Fields& f) override;
    void onCreate() override;
    void onUpdate() override;
};
