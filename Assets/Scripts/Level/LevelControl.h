#pragma once
#include <glm/vec3.hpp>

#include "Assets/Scripts/Level/SupportAbility.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

class Soundtrack;
class bosskod;
class dunyakod;

// What a campaign level's GameControl and boss mode's bossmodegamecontrol have in common: the
// fields enemies, bosses, the fighter and the buttons report to and read, the score and the
// balance, the boss spawner and the home planet, the end panels, and the artillery and
// reinforcement abilities. Callers find it on the object tagged "GameControl" with
// findController().
class LevelControl : public engine::Behaviour {
public:
    static constexpr const char* kType = "LevelControl";

    int score = 0;                   // the level score
    bool zaferkontrol = false;       // the level is won
    float artillerysuresi = 59.0f;   // seconds until the artillery button recharges
    bool boss = false;               // the boss has been called
    engine::Template bonus;
    engine::Template kalkanbonus;
    glm::vec3 randomPos{0.0f};       // half-widths of the drops
    int asteroidset = 1;             // spawn cycles a wave
    float bonusset = 10.0f;
    int unlockscore = 0;             // the balance as this level keeps it
    engine::Ref<engine::Label> yazi;
    bool oyunBittiKontrol = false;   // the level is lost
    bool reply = false;
    bool oyundevam = true;           // the waves go on
    engine::Ref<dunyakod> dk;
    int setdeger = 0;                // the score that calls the boss
    float replyscene = 0.0f;
    float olusturmasuresi = 0.0f;    // seconds between spawn cycles
    engine::Ref<engine::GameObject> boskodu;
    engine::Ref<bosskod> scpriptulas;
    float kankanbonussure = 30.0f;   // seconds to the next shield drop
    engine::Ref<engine::GameObject> gameoverPanel;
    engine::Ref<engine::GameObject> victoryPanel;
    engine::Ref<engine::GameObject> kararanpanel2;  // the shade behind an end panel
    engine::Ref<engine::GameObject> pausebutonu;  // hidden behind an end panel, which it would open over
    engine::Ref<engine::Button> artillery;
    engine::Ref<engine::Button> reinforcement;
    float reinforcementsuresi = 59.0f;
    engine::Ref<engine::GameObject> artilleryspawnobjesi;
    engine::Ref<engine::GameObject> reinforcementspawnobjesi;
    engine::Ref<engine::Label> artillerytext;
    engine::Ref<engine::Label> reinforcementtext;
    engine::Ref<Soundtrack> muzik;   // the scene's music, told of the boss, the victory and the defeat

    // A kill's score, and the victory. Once the level is lost neither counts any more: what
    // the player left behind (drones, allies, strikes) may still kill, but earns nothing.
    void ScoreUp(int v);
    virtual void GameOver() = 0;
    void zafer();
    bool lost() const { return oyunBittiKontrol; }
    void artillerybuton();
    void reinforcementbuton();

    // The controller of the running scene, or null: the object tagged "GameControl".
    static LevelControl* findController(engine::Scene& scene);

protected:
    virtual void scored(int v) = 0;
    virtual void won() = 0;
    // The authored fields and button operations both controllers declare.
    void reflectShared(engine::Fields& f);
    // On creation: the boss spawner, the home planet and the music.
    void findSpawnerAndPlanet();
    // On creation: the balance and the carried score from the store, the end panels hidden.
    void readProgress();
    // Escape (or the pad's B) leaves for the menu, keeping the score. The time scale outlives scenes,
    // so a pause is undone here or the menu would stand still.
    void leaveOnEscape();
    // The home planet's hit points have run out.
    bool planetFell() const;
    // A score event: the score, the balance and the score label.
    void payScore(int v);
    // The first steps of a defeat and of a victory; each controller goes on with its own.
    void beginDefeat();
    void beginVictory();

    SupportAbility artilleryAbility() { return {artillery, artillerysuresi, artilleryspawnobjesi, artillerytext}; }
    SupportAbility reinforcementAbility() {
        return {reinforcement, reinforcementsuresi, reinforcementspawnobjesi, reinforcementtext};
    }

    // Shows an end panel over its shade; the pause button goes, so that a pause cannot open over it.
    void showEndPanel(engine::Ref<engine::GameObject>& panel);
    // Shows the defeat's panel 2 s after the defeat; a controller may show more with it.
    virtual engine::Sequence gameoverpanelacma();
};
