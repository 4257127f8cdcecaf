#pragma once
#include <array>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "Assets/Scripts/Level/LevelControl.h"
#include "engine/core/ClipRef.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class Button;
class Label;
class Slider;
}  // namespace engine

// Runs one campaign level from its first frame to victory or defeat: the fourteen stages of its
// waves, the timed drops, the rating and stars, the gauss ability beside the shared two, the
// end panels and the next level's flag. What boss mode shares with it is in LevelControl.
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
    engine::Template arabosobjesi;
    engine::Template minigunbonus;
    engine::Template laserbonus;
    engine::Template simsekbonus;
    engine::Template alevbonus;
    engine::Template jammerbonus;
    engine::Template roketbonus;
    engine::Template buzsilah;
    float arabosset = 10.0f;
    float galagaset = 25.0f;
    float surebonussure = 55.0f;
    float lasersilahsure = 75.0f;
    float simsekbonussure = 150.0f;
    float alevbonussure = 100.0f;
    float jammerbonussure = 200.0f;
    float roketbonussure = 90.0f;
    float buzbonussure = 125.0f;
    engine::Ref<engine::GameObject> playerobjesi;
    engine::Template karadelik;
    float karadeliksure = 0.0f;
    engine::Ref<engine::Button> gaussbutton;
    float gausssuresi = 49.0f;
    engine::Ref<engine::GameObject> gaussspawnobjesi;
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
    int bossalertsayac = 0;
    int falsekontrol = 0;
    engine::Template galaga1;
    // Points the stage window runs ahead of the score: a later level opens on later stages.
    int stageHead = 0;

    void reflect(engine::Fields& f) override;
    void onCreate() override;
    void onUpdate() override;
    // The wave schedule is called spawn; the scene's spawn stays reachable beside it.
    using engine::Behaviour::spawn;

    void GameOver() override;
    void gausstopbuton();
    void x2buton();

    static constexpr int kStageCount = 14;
    // Stage template i, 1 to 14.
    engine::Template& stage(int i);
    // The stage that the score and the head reach, 1 to 14; the stage of a score alone.
    int stageReached() const;
    static int stageAt(int ahead);
    // Whether stage i, 1 to 14, is in the stage window and sends its template each cycle.
    bool stageShown(int i) const { return stagesShown_[static_cast<std::size_t>(i - 1)]; }

private:
    void scored(int v) override;
    void won() override;
    SupportAbility gaussAbility() { return {gaussbutton, gausssuresi, gaussspawnobjesi, gausstext}; }
    void runTimedDrops(float dt);
    void moveStageWindow();
    void showStage(int i, bool shown);
    void playClip(std::size_t index);

    engine::Sequence spawn();
    engine::Sequence bosalert();
    engine::Sequence ileriokmetot();
    engine::Sequence goodtextmetot();
    engine::Sequence gameoverpanelacma() override;
    engine::Sequence victorypanelacma();
    engine::Sequence yildiz1gecikme();
    engine::Sequence yildiz2gecikme();
    engine::Sequence yildiz3gecikme();
    engine::Sequence textgecikme();

    // Kept per stage, not on the templates: stages may share one template (a ship kind at
    // several stages), and hiding one stage must not silence another.
    std::array<bool, kStageCount> stagesShown_{};
};
