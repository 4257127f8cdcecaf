/*
 * Carries the rules that level controllers share: the lookups made on creation, the gate that
 * stops scores and wins after a defeat, and the first steps of both endings. Callers enter through
 * ScoreUp() and zafer(), which hand over to the subclass's scored() and won(). beginDefeat() sets
 * the flag that both of them test. The score and balance are loaded by readProgress() and then
 * live in fields that payScore() updates.
 */
#include "Assets/Scripts/Level/LevelControl.h"

#include "Assets/Scripts/Level/LevelTools.h"
#include "Assets/Scripts/Level/bosskod.h"
#include "Assets/Scripts/Level/dunyakod.h"
#include "Assets/Scripts/Shared/Soundtrack.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

LevelControl* LevelControl::findController(engine::Scene& scene) {
    engine::GameObject* o = scene.findWithTag("GameControl");
    return o ? o->getComponent<LevelControl>() : nullptr;
}

void LevelControl::ScoreUp(int v) {
    if (!lost()) scored(v);
}

void LevelControl::zafer() {
    if (!lost()) won();
}

void LevelControl::reflectShared(engine::Fields& f) {
    f("bonus", bonus);
    f("kalkanbonus", kalkanbonus);
    f("randomPos", randomPos);
    f("asteroidset", asteroidset);
    f("bonusset", bonusset);
    f("yazi", yazi);
    f("setdeger", setdeger);
    f("replyscene", replyscene);
    f("olusturmasuresi", olusturmasuresi);
    f("gameoverPanel", gameoverPanel);
    f("victoryPanel", victoryPanel);
    f("kararanpanel2", kararanpanel2);
    f("pausebutonu", pausebutonu);
    f("artillery", artillery);
    f("reinforcement", reinforcement);
    f("artilleryspawnobjesi", artilleryspawnobjesi);
    f("reinforcementspawnobjesi", reinforcementspawnobjesi);
    f("artillerytext", artillerytext);
    f("reinforcementtext", reinforcementtext);
    f.op("artillerybuton", &LevelControl::artillerybuton);
    f.op("reinforcementbuton", &LevelControl::reinforcementbuton);
}

void LevelControl::findSpawnerAndPlanet() {
    // A lookup that finds nothing leaves its field null, and the users of these fields test them
    // first.
    boskodu = scene().findWithTag("bossolusturtag");
    scpriptulas = boskodu ? boskodu->getComponent<bosskod>() : nullptr;
    engine::GameObject* planet = scene().find("dunya");
    dk = planet ? planet->getComponent<dunyakod>() : nullptr;
    muzik = Soundtrack::of(scene());
}

void LevelControl::readProgress() {
    engine::ProgressStore& store = runtime().store();
    unlockscore = store.getInt("unlock");
    LevelTools::show(gameoverPanel, false);
    LevelTools::show(victoryPanel, false);
    LevelTools::show(kararanpanel2, false);
    // Replaces any score the controller set before this call, so a reloaded level goes on from the
    // stored one.
    score = store.getInt("inscore");
    LevelTools::say(yazi, LevelTools::scoreText(score));
}

void LevelControl::leaveOnEscape() {
    if (!runtime().input().backDown()) return;
    // Time restarts only if the load succeeds; otherwise a paused level stays paused.
    if (runtime().scenes().load("Menu")) runtime().time.timeScale = 1.0f;
}

// A scene without a planet cannot be lost this way.
bool LevelControl::planetFell() const { return dk && dk->can == 0; }

void LevelControl::payScore(int v) { LevelTools::payScore(runtime(), score, unlockscore, yazi, v); }

void LevelControl::beginDefeat() {
    LevelTools::sweep(scene(), "rexmermi");
    // Not guarded: every call opens the panel once more.
    start(gameoverpanelacma());
    LevelTools::sweep(scene(), "upgradetag");
    // From here on lost() is true, which closes ScoreUp() and zafer().
    oyunBittiKontrol = true;
    reply = true;
    runtime().result = "lost";
    if (muzik) muzik->lost();
}

void LevelControl::beginVictory() {
    LevelTools::sweep(scene(), "yesillazer");
    // Boss mode's spawn loop needs oyundevam on and boss off for a wave, so clearing boss below
    // does not bring the waves back.
    oyundevam = false;
    boss = false;
    runtime().result = "won";
    if (muzik) muzik->won();
}

// Puts the shared clock back to 59, so the button returns after about 59 seconds of ticks.
void LevelControl::artillerybuton() { artilleryAbility().call(59.0f); }

void LevelControl::reinforcementbuton() { reinforcementAbility().call(59.0f); }

void LevelControl::showEndPanel(engine::Ref<engine::GameObject>& panel) {
    LevelTools::show(panel, true);
    LevelTools::show(kararanpanel2, true);
    LevelTools::show(pausebutonu, false);
}

// Virtual and started from beginDefeat(), so an override replaces the whole sequence, the wait
// included.
engine::Sequence LevelControl::gameoverpanelacma() {
    co_await wait(2.0f);
    showEndPanel(gameoverPanel);
}
