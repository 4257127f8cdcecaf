#pragma once
#include "Assets/Scripts/Level/LevelControl.h"
#include "engine/core/Behaviour.h"

// An enemy shot's hit: the fighter is destroyed and the game is over; the shield only goes dark.
class dusmanatesivurma : public engine::Behaviour {
public:
    ENGINE_COMPONENT(dusmanatesivurma)

    engine::Template PlayerBlow;   // the fighter's explosion
    engine::Ref<engine::GameObject> gamecontrolobjesi;
    engine::Ref<LevelControl> control;

    void reflect(engine::Fields& f) override;
    void onCreate() override;
    void onTriggerEnter(engine::Trigger& other) override;
};
