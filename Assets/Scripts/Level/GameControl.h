#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "Assets/Scripts/Level/LevelControl.h"
#include "engine/audio/ClipRef.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class Button;
class Label;
class Slider;
}  // namespace engine

class bosskod;
class dunyakod;

// Runs one campaign level from its first frame to victory or defeat: the waves and the score,
// the timed drops, the rating and stars, the support buttons, the end panels and the next
// level's flag.
class GameControl : public LevelControl {
public:
    ENGINE_COMPONENT(GameControl)

    engine::Template asteroid;
    engine::Template asteroid2;
    engine::Template asteroid3;
    engine::Template asteroid4;
    engine::Template asteroid5;
    engine::Template asteroid6;
    engine::Template asteroid7;
    engine::Template asteroid8;
    engine::Template asteroid9;
    engine::Template asteroid10;
    engine::Template asteroid11;
    engine::Template asteroid12;
    engine::Template asteroid13;
    engine::Template asteroid14;
    bool boss = false;
    engine::Template bonus;
    engine::Template arabosobjesi;
    engine::Template kalkanbonus;
    engine::Template minigunbonus;
    engine::Template laserbonus;
    engine::Template simsekbonus;
    engine::Template alevbonus;
    engine::Template jammerbonus;
    engine::Template roketbonus;
    engine::Template buzsilah;
    glm::vec3 randomPos{0.0f};
    int asteroidset = 1;
    float bonusset = 10.0f;
    float arabosset = 10.0f;
    float galagaset = 25.0f;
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
    float surebonussure = 55.0f;
    float lasersilahsure = 75.0f;
    float simsekbonussure = 150.0f;
    float alevbonussure = 100.0f;
    float jammerbonussure = 200.0f;
    float roketbonussure = 90.0f;
    float buzbonussure = 125.0f;
    engine::Ref<engine::GameObject> gameoverPanel;
    engine::Ref<engine::GameObject> victoryPanel;
    engine::Ref<engine::GameObject> kararanpanel2;
    engine::Ref<engine::GameObject> playerobjesi;
    engine::Template karadelik;
    float karadeliksure = 0.0f;
    engine::Ref<engine::Button> artillery;
    engine::Ref<engine::Button> reinforcement;
    engine::Ref<engine::Button> gaussbutton;
    // artillerysuresi: LevelControl (authored here)
    float reinforcementsuresi = 59.0f;
    float gausssuresi = 49.0f;
    engine::Ref<engine::GameObject> artilleryspawnobjesi;
    engine::Ref<engine::GameObject> reinforcementspawnobjesi;
    engine::Ref<engine::GameObject> gaussspawnobjesi;
    engine::Ref<engine::Label> artillerytext;
    engine::Ref<engine::Label> reinforcementtext;
    engine::Ref<engine::Label> gausstext;
    std::vector<engine::Ref<engine::GameObject>> gosinir;
    engine::Ref<engine::Label> wavetext;
    int wave = 2;
    engine::Ref<engine::AudioSource> audioSource;
    std::vector<engine::ClipRef> sesler;
    engine::Ref<engine::GameObject> yanyokediciler1;
    engine::Ref<engine::GameObject> yanyokediciler2;
    engine::Ref<engine::Label> coingainedtex;
    engine::Ref<engine::Slider> mapslider;
    engine::Ref<engine::GameObject> ileriok;
    engine::Ref<engine::Label> ileritext;
    float derecelendirme = 0.0f;
    engine::Ref<engine::Label> goodtext;
    int yildizpuanlama = 0;
    engine::Ref<engine::GameObject> yildiz1;
    engine::Ref<engine::GameObject> yildiz2;
    engine::Ref<engine::GameObject> yildiz3;
    int m_Scene = -1;  // build index of the scene being played
    std::string sceneName;
    engine::Ref<engine::Label> bossalertText;
    // zaferkontrol: LevelControl
    int bossalertsayac = 0;
    int falsekontrol = 0;
    engine::Template galaga1;

    void reflect(engine::Fields& f) override;
    void onCreate() override;
    void onUpdate() override;
    // The wave schedule is called spawn; the scene's spawn stays reachable beside it.
    using engine::Behaviour::spawn;

    void ScoreUp(int v) override;
    void GameOver() override;
    void zafer() override;
    void artillerybuton();
    void reinforcementbuton();
    void gausstopbuton();
    void x2buton();

    static constexpr int kStageCount = 14;
    // Stage template i, 1 to 14.
    engine::Template& stage(int i);

private:
    void runTimedDrops(float dt);
    void moveStageWindow();
    void playClip(std::size_t index);

    engine::Sequence spawn();
    engine::Sequence bosalert();
    engine::Sequence ileriokmetot();
    engine::Sequence goodtextmetot();
    engine::Sequence gameoverpanelacma();
    engine::Sequence victorypanelacma();
    engine::Sequence yildiz1gecikme();
    engine::Sequence yildiz2gecikme();
    engine::Sequence yildiz3gecikme();
    engine::Sequence textgecikme();
};
