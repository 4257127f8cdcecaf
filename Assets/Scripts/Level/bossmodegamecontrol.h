#pragma once
#include <glm/vec3.hpp>

#include "Assets/Scripts/Level/LevelControl.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

class bosskod;
class dunyakod;

// The level controller of boss mode: four stages, a shield every 60 s, two support abilities,
// and the scene's boss spawner called once the score reaches `setdeger`.
class bossmodegamecontrol : public LevelControl {
public:
    ENGINE_COMPONENT(bossmodegamecontrol)

    engine::Template asteroid;
    engine::Template asteroid2;
    engine::Template asteroid3;
    engine::Template asteroid4;
    bool boss = false;
    engine::Template bonus;
    engine::Template kalkanbonus;
    glm::vec3 randomPos{0.0f};
    int asteroidset = 1;
    float bonusset = 10.0f;
    // score: LevelControl
    int unlockscore = 0;
    engine::Ref<engine::Label> yazi;
    bool oyunBittiKontrol = false;
    bool reply = false;
    bool oyundevam = true;
    engine::Ref<dunyakod> dk;
    int setdeger = 0;
    float replyscene = 0.0f;
    float olusturmasuresi = 0.0f;
    engine::Ref<engine::GameObject> boskodu;
    engine::Ref<bosskod> scpriptulas;
    float kankanbonussure = 30.0f;
    engine::Ref<engine::GameObject> gameoverPanel;
    engine::Ref<engine::GameObject> victoryPanel;
    engine::Ref<engine::Button> artillery;
    engine::Ref<engine::Button> reinforcement;
    // artillerysuresi: LevelControl
    float reinforcementsuresi = 59.0f;
    engine::Ref<engine::GameObject> artilleryspawnobjesi;
    engine::Ref<engine::GameObject> reinforcementspawnobjesi;
    engine::Ref<engine::Label> artillerytext;
    engine::Ref<engine::Label> reinforcementtext;

    void reflect(engine::Fields& f) override;
    void onCreate() override;
    void onUpdate() override;
    using engine::Behaviour::spawn;

    void ScoreUp(int v) override;
    void GameOver() override;
    void zafer() override;
    void artillerybuton();
    void reinforcementbuton();

private:
    engine::Sequence spawn();
    engine::Sequence gameoverpanelacma();
    engine::Sequence victorypanelacma();
};
