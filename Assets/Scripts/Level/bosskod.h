#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class LevelControl;

// The boss spawner of a level, on the object tagged "bossolusturtag" where the boss appears.
// It brings one boss 4 s after it is called and then removes itself.
class bosskod : public engine::Behaviour {
public:
    ENGINE_COMPONENT(bosskod)

    engine::Template boss;
    engine::Ref<engine::GameObject> boskodu;
    engine::Ref<LevelControl> scpriptulas;
    int bosscan = 0;

    void reflect(engine::Fields& f) override;
    void onCreate() override;

    // Begins the delayed spawn.
    void bossolustur();

private:
    engine::Sequence bosgecikme();
};
