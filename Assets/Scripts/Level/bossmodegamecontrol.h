#pragma once
#include "Assets/Scripts/Level/LevelControl.h"

// The level controller of boss mode: four stages, a shield every 60 s, two support abilities,
// and the scene's boss spawner called once the score reaches `setdeger`.
class bossmodegamecontrol : public LevelControl {
public:
    ENGINE_COMPONENT(bossmodegamecontrol)

    engine::Template asteroid;
    engine::Template asteroid2;
    engine::Template asteroid3;
    engine::Template asteroid4;

    void reflect(engine::Fields& f) override;
    void onCreate() override;
    void onUpdate() override;
    using engine::Behaviour::spawn;

    void GameOver() override;

private:
    void scored(int v) override;
    void won() override;
    engine::Sequence spawn();
    engine::Sequence victorypanelacma();
};
