#pragma once
#include <array>

#include "Assets/Scripts/Level/LevelControl.h"
#include "engine/core/Behaviour.h"

// A score-driven boss spawner: once its first 4 s are up, it brings the boss of the current
// score band whenever the arena holds no enemy; after the victory it clears the arena and goes.
class bosscontrol : public engine::Behaviour {
public:
    ENGINE_COMPONENT(bosscontrol)

    engine::Ref<engine::GameObject> boskodu;
    engine::Ref<LevelControl> scpriptulas;
    engine::Template boss1, boss2, boss3, boss4, boss5, boss6, boss7, boss8, boss9, boss10;
    float sayac = 4.0f;

    void reflect(engine::Fields& f) override;
    void onCreate() override;
    void onUpdate() override;

    // The boss for a score: bands up to 40, 95, 155, 205, 245, 305, 405, 505, 605, then above.
    const engine::Template& bossFor(int score) const;

private:
    engine::Sequence leave();
};
