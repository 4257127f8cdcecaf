/*
 * Runs a level on two tracks: onUpdate counts clocks down each frame, while coroutines pace the
 * waves, captions and end panels. The spawn loop reads what the rest writes: olusturmasuresi, the
 * stage flags, oyundevam and boss. Points arrive through scored, which moves the stage window and,
 * once score reaches setdeger, closes every stage and calls the boss. GameOver and won end the
 * level and sweep up leftovers. onCreate must fill sceneName before the timed drops or won can
 * judge the level.
 */
#include "Assets/Scripts/Level/GameControl.h"

#include <climits>

#include "Assets/Scripts/Shared/LevelRecord.h"
#include "Assets/Scripts/Shared/Saturating.h"
#include "Assets/Scripts/Shared/Balance.h"
#include "Assets/Scripts/Level/LevelTools.h"
#include "Assets/Scripts/Level/bosskod.h"
#include "Assets/Scripts/Menus/seviyebitirme.h"
#include "Assets/Scripts/Shared/Soundtrack.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"

REGISTER_BEHAVIOUR(GameControl);

namespace {

// Member pointers let a stage number pick its template field. The order must match kStageNames,
// because reflect pairs the two by index, and stage numbers count from 1 while the table counts
// from 0.
constexpr engine::Template GameControl::*kStages[GameControl::kStageCount] = {
    &GameControl::asteroid,   &GameControl::asteroid2,  &GameControl::asteroid3,  &GameControl::asteroid4,
    &GameControl::asteroid5,  &GameControl::asteroid6,  &GameControl::asteroid7,  &GameControl::asteroid8,
    &GameControl::asteroid9,  &GameControl::asteroid10, &GameControl::asteroid11, &GameControl::asteroid12,
    &GameControl::asteroid13, &GameControl::asteroid14};

constexpr const char* kStageNames[GameControl::kStageCount] = {
    "asteroid",  "asteroid2",  "asteroid3",  "asteroid4",  "asteroid5",  "asteroid6",  "asteroid7",
    "asteroid8", "asteroid9", "asteroid10", "asteroid11", "asteroid12", "asteroid13", "asteroid14"};

// Passing threshold i (from 0) shows stage i + 2 and hides stage i, so at most two stay shown.
constexpr int kStageThresholds[GameControl::kStageCount - 1] = {120,  250,  300,  500,  800,  1200, 1600,
                                                                 2000, 2500, 3000, 3500, 4000, 4500};

// A pick-up or black hole that a clock drops into the arena.
struct TimedDrop {
    // The table holds no state of its own: the clock and the template stay on the controller, and
    // a row only says which ones belong together.
    float GameControl::*clock;
    engine::Template GameControl::*what;
    int heldUpToLevel;  // held back in levels "1" to this one
    bool heldWhenLost;  // victory always holds it back
    // Bounds in seconds for the wait drawn after each drop. The wait before the first drop is the
    // clock field's starting value, or for karadeliksure the draw in onCreate.
    float nextMin, nextMax;
    bool blackHole;     // lands on whole numbers near the top instead of the drop line
};

// The minigunbonus row, for example: surebonussure starts at 55 s, levels up to 2 hold the drop
// back, and each drop then sets the clock to between 95 and 369 s.
constexpr TimedDrop kDrops[] = {
    {&GameControl::kankanbonussure, &GameControl::kalkanbonus, 1, false, 120.0f, 300.0f, false},
    {&GameControl::surebonussure, &GameControl::minigunbonus, 2, true, 95.0f, 369.0f, false},
    {&GameControl::lasersilahsure, &GameControl::laserbonus, 3, true, 43.0f, 268.0f, false},
    {&GameControl::simsekbonussure, &GameControl::simsekbonus, 5, true, 43.0f, 268.0f, false},
    {&GameControl::alevbonussure, &GameControl::alevbonus, 7, true, 43.0f, 268.0f, false},
    {&GameControl::jammerbonussure, &GameControl::jammerbonus, 9, true, 75.0f, 300.0f, false},
    {&GameControl::roketbonussure, &GameControl::roketbonus, 10, true, 75.0f, 120.0f, false},
    {&GameControl::buzbonussure, &GameControl::buzsilah, 11, true, 85.0f, 150.0f, false},
    {&GameControl::karadeliksure, &GameControl::karadelik, 1, true, 50.0f, 350.0f, true},
};

}  // namespace

engine::Template& GameControl::stage(int i) { return this->*kStages[i - 1]; }

void GameControl::reflect(engine::Fields& f) {
    for (int i = 1; i <= kStageCount; ++i) f(kStageNames[i - 1], stage(i));
    reflectShared(f);
    f("arabosobjesi", arabosobjesi);
    f("minigunbonus", minigunbonus);
    f("laserbonus", laserbonus);
    f("simsekbonus", simsekbonus);
    f("alevbonus", alevbonus);
    f("jammerbonus", jammerbonus);
    f("roketbonus", roketbonus);
    f("buzsilah", buzsilah);
    f("karadelik", karadelik);
    f("gaussbutton", gaussbutton);
    f("artillerysuresi", artillerysuresi);
    f("gaussspawnobjesi", gaussspawnobjesi);
    f("gausstext", gausstext);
    f("wavetext", wavetext);
    f("audioSource", audioSource);
    f("sesler", sesler);
    f("yanyokediciler1", yanyokediciler1);
    f("yanyokediciler2", yanyokediciler2);
    f("coingainedtex", coingainedtex);
    f("mapslider", mapslider);
    f("ileriok", ileriok);
    f("ileritext", ileritext);
    f("goodtext", goodtext);
    f("yildiz1", yildiz1);
    f("yildiz2", yildiz2);
    f("yildiz3", yildiz3);
    f("bossalertText", bossalertText);
    f("galaga1", galaga1);
    f("stageHead", stageHead);
    f.op("gausstopbuton", &GameControl::gausstopbuton);
    f.op("x2buton", &GameControl::x2buton);
}

void GameControl::onCreate() {
    engine::ProgressStore& store = runtime().store();
    falsekontrol = 0;
    store.setInt("falsemi", 0);
    LevelTools::show(goodtext, false);
    start(ileriokmetot());
    LevelTools::show(ileriok, false);
    LevelTools::show(ileritext, false);
    // The bar ends at setdeger, the same mark at which scored calls the boss.
    if (mapslider) mapslider->maxValue = static_cast<float>(setdeger);
    karadeliksure = runtime().random.range(150.0f, 300.0f);
    showStage(1, true);

    findSpawnerAndPlanet();

    score = 0;
    LevelTools::show(yanyokediciler1, false);
    LevelTools::show(yanyokediciler2, false);
    // The sequence waits 7 s before its first cycle, so the stage flags and progress set below are
    // in place before it sends anything.
    start(spawn());
    // Must run before the stageHead step below, which opens later stages again.
    for (int i = 2; i <= kStageCount; ++i) showStage(i, false);
    // Has to follow score = 0, which would otherwise wipe a score carried in.
    readProgress();
    if (muzik) {
        // Measured from the level's own start, as the progress bar is: a score carried in
        // (back from the warp, say) brings the layers it earned.
        muzik->opens(stageAt(stageHead), setdeger);
        muzik->reached(stageReached(), score);
    }
    // A head start must open the window before the first points come. With stageHead 300 and score
    // 0, thresholds 120 and 250 are passed but not 300, so stages 2 and 3 are open and stage 1 is
    // closed.
    if (stageHead > 0) moveStageWindow();

    artilleryAbility().prepare();
    reinforcementAbility().prepare();
    gaussAbility().prepare();

    gosinir.clear();
    for (engine::GameObject* o : scene().findAllWithTag("astro")) gosinir.emplace_back(o);
    m_Scene = scene().buildIndex();
    sceneName = scene().name();
}

void GameControl::onUpdate() {
    const float dt = runtime().time.deltaTime;

    // Each score adds 5 and each second takes 1 away, so eleven scores within five seconds give 55
    // - 5 = 50 and earn one rating. The value may fall below zero, and a quiet spell must be made
    // up first.
    derecelendirme -= dt;
    if (derecelendirme >= 50.0f) {
        start(goodtextmetot());
        derecelendirme = 0.0f;
        ++yildizpuanlama;
    }
    if (mapslider) mapslider->setValue(static_cast<float>(score));
    // A very slow tightening: ten minutes of play take only 600 / 100000 = 0.006 s off the pause
    // between cycles.
    olusturmasuresi -= dt / 100000.0f;
    runTimedDrops(dt);
    // A level crowded from the start spaces its cycles out more and more.
    if (gosinir.size() > 4) olusturmasuresi += 5.0f;
    leaveOnEscape();
    bonusset -= dt;
    arabosset -= dt;
    galagaset -= dt;
    LevelTools::expireExplosions(scene(), 2.0f);

    if (planetFell()) {
        GameOver();
        playerobjesi = scene().findWithTag("Player");
        if (playerobjesi) destroy(playerobjesi);
        oyundevam = false;
        oyunBittiKontrol = true;
    }

    // gaussAbility builds a new SupportAbility on every call, so whatever must last from frame to
    // frame belongs in the controller's fields.
    artilleryAbility().tick(dt);
    reinforcementAbility().tick(dt);
    gaussAbility().tick(dt);
}

void GameControl::runTimedDrops(float dt) {
    engine::Random& random = runtime().random;
    for (const TimedDrop& d : kDrops) {
        float& clock = this->*d.clock;
        clock -= dt;
        // A held-back clock is not reset: it keeps falling and drops once nothing holds it.
        if (clock > 0.0f || LevelTools::isLevelUpTo(sceneName, d.heldUpToLevel)) continue;
        // After a defeat only the kalkanbonus row can still drop, being the one row with
        // heldWhenLost false.
        if (zaferkontrol || (d.heldWhenLost && oyunBittiKontrol)) continue;
        glm::vec3 at;
        if (d.blackHole) {
            const int x = random.range(-7, 7);
            at = {static_cast<float>(x), 0.0f, static_cast<float>(random.range(20, 35))};
        } else {
            at = LevelTools::dropPosition(random, randomPos);
        }
        spawn(this->*d.what, at);
        clock = random.range(d.nextMin, d.nextMax);
    }
}

void GameControl::scored(int v) {
    derecelendirme += 5.0f;
    // Comes first, because the stage window and the boss test below both read the new score.
    payScore(v);
    moveStageWindow();
    if (score >= setdeger) {
        // moveStageWindow has just opened the window again, so the stages must be closed after it,
        // on every score at or past the mark.
        for (int i = 1; i <= kStageCount; ++i) showStage(i, false);
        // Later points come through here too. bosalert goes on only while the counter is exactly
        // 1, and a saturating count cannot wrap round to 1 again.
        bossalertsayac = saturating::add(bossalertsayac, 1);
        start(bosalert());
    }
}

// Replays the window from the first stage each time, so a score that jumps several thresholds
// still ends up right. For reached = 4 it shows 2, 3 and 4 and hides 1 and 2, leaving 3 and 4
// open.
void GameControl::moveStageWindow() {
    const int reached = stageReached();
    for (int i = 0; i + 1 < reached; ++i) {
        showStage(i + 2, true);
        if (i >= 1) showStage(i, false);
    }
    if (muzik) muzik->reached(reached, score);
}

int GameControl::stageReached() const { return stageAt(saturating::add(score, stageHead)); }

// The comparison is strict: 120 is still stage 1 and 121 is stage 2. Above 4500 the scan has used
// up the table and the result stays at 14.
int GameControl::stageAt(int ahead) {
    int passed = 0;
    while (passed < kStageCount - 1 && ahead > kStageThresholds[passed]) ++passed;
    return passed + 1;
}

void GameControl::showStage(int i, bool shown) {
    stagesShown_[static_cast<std::size_t>(i - 1)] = shown;
    // A template authored hidden would send inert copies.
    if (shown) LevelTools::show(stage(i), true);
}

// Clearing oyundevam stops further asteroid cycles, but the spawn sequence itself lives on until
// its next drop falls due and then returns.
void GameControl::GameOver() {
    LevelTools::sweep(scene(), "bro");
    beginDefeat();
    oyundevam = false;
    LevelTools::show(reinforcementspawnobjesi, false);
    LevelTools::show(gaussspawnobjesi, false);
    LevelTools::show(artilleryspawnobjesi, false);
    LevelTools::sweep(scene(), LevelTools::kPickupTags);
}

void GameControl::won() {
    // Only a scene named by a level number opens the next one; "Menu" or "12pre" open nothing.
    if (auto n = LevelTools::levelNumber(sceneName); n && *n < INT_MAX) {
        engine::ProgressStore& store = runtime().store();
        // In level "12" this sets the key "13". The INT_MAX test above keeps the addition from
        // overflowing.
        store.setInt(std::to_string(*n + 1), 1);
        runtime().log.write("sonraki level acildi");
        // The level select's counter moves on with the flag, from the finishing operations
        // beside the controller; a replayed lower level does not take back what a higher opened.
        auto* finishing = gameObject().getComponent<seviyebitirme>();
        // With "seviyeac" at 9, a replay of level 5 fails the test 9 <= 5, so bitir is not called.
        if (finishing && *n <= seviyebitirme::kLevels && store.getInt("seviyeac") <= *n) finishing->bitir(*n);
    }
    beginVictory();
    LevelTools::sweep(scene(), "mermi");
    // Collected before the side destroyers show, so the sweep takes what was there at the kill.
    const std::vector<engine::GameObject*> hostiles = scene().findAllWithTag("astro");
    LevelTools::show(yanyokediciler1, true);
    LevelTools::show(yanyokediciler2, true);
    for (engine::GameObject* o : hostiles) destroy(*o);
    start(victorypanelacma());
    // From now on runTimedDrops adds nothing, so its pick-ups do not come back after the sweep
    // below.
    zaferkontrol = true;
    LevelTools::sweep(scene(), LevelTools::kPickupTags);
}

// 49 is also the value that gausssuresi starts from.
void GameControl::gausstopbuton() { gaussAbility().call(49.0f); }

void GameControl::x2buton() {
    // A second press before the button retires doubles again; the button's own behaviour
    // takes it away 0.8 s after "falsemi" turns 1.
    start(textgecikme());
    falsekontrol = 1;
    runtime().store().setInt("falsemi", 1);
}

// A missing source or an index beyond the list plays nothing. Clip 0 goes with the wave caption
// and clip 1 with the boss alert.
void GameControl::playClip(std::size_t index) {
    if (audioSource && index < sesler.size()) audioSource->playOneShot(sesler[index]);
}

// One endless pass per wave: the asteroid cycles, then up to three drops, then the caption. The
// drop clocks run in onUpdate and are looked at only here, so a drop that falls due during a wave
// waits until its cycles end.
engine::Sequence GameControl::spawn() {
    engine::Random& random = runtime().random;
    co_await wait(7.0f);
    for (;;) {
        // Tested before each cycle, so a defeat or the boss's arrival cuts the wave short.
        for (int cycle = 0; cycle < asteroidset && oyundevam && !boss; ++cycle) {
            runtime().log.write("donguye girildi");
            for (int i = 1; i <= kStageCount; ++i) {
                const float x = random.range(-randomPos.x, randomPos.x);
                const float z = random.range(35.0f, 40.0f);
                // The draws happen for hidden stages too, so that a seed plays the same level.
                const engine::Template& t = stage(i);
                if (t && stageShown(i)) spawn(t, {x, 0.0f, z});
            }
            co_await wait(olusturmasuresi);
        }

        if (bonusset < 0.0f) {
            // The end of play is checked only once a drop is due; until then the loop goes on
            // through its waits without sending asteroids.
            if (!oyundevam) co_return;
            spawn(bonus, LevelTools::dropPosition(random, randomPos));
            bonusset = 10.0f;
        }
        co_await wait(3.0f);

        if (arabosset <= 0.0f && !boss) {
            if (!oyundevam) co_return;
            // The template must be active before it is copied, for the reason given in showStage.
            LevelTools::show(arabosobjesi, true);
            spawn(arabosobjesi, LevelTools::dropPosition(random, randomPos));
            arabosset = 50.0f;
        }
        co_await wait(2.0f);

        if (galagaset <= 0.0f && !boss) {
            if (!oyundevam) co_return;
            LevelTools::show(galaga1, true);
            spawn(galaga1, LevelTools::dropPosition(random, randomPos));
            galagaset = 20.0f;
        }
        co_await wait(1.0f);

        if (!oyundevam || boss) {
            LevelTools::say(wavetext, "");
            co_await wait(3.0f);
        } else {
            playClip(0);
            // wave starts at 2 because the caption announces the wave about to come; the first one
            // passes without a caption.
            const std::string text = "WAVE " + std::to_string(wave);
            // Each entry lasts 0.3 s, so the blinking takes 9 * 0.3 = 2.7 s, and the two true
            // entries in a row hold the text for 0.6 s.
            static constexpr bool kBlink[] = {true, false, true, false, true, true, false, true, false};
            for (std::size_t i = 0; i < std::size(kBlink); ++i) {
                if (i > 0) co_await wait(0.3f);
                LevelTools::say(wavetext, kBlink[i] ? text : "");
            }
            co_await wait(0.3f);
            co_await wait(3.0f);
        }

        LevelTools::say(wavetext, "");
        wave = saturating::add(wave, 1);
        co_await wait(1.0f);
        // Each wave runs seven cycles longer than the one before.
        asteroidset = saturating::add(asteroidset, 7);
    }
}

engine::Sequence GameControl::bosalert() {
    if (bossalertsayac != 1) co_return;
    // This stops the asteroid cycles, arabosobjesi and galaga1 in the spawn loop; the plain bonus
    // there does not test it and keeps coming.
    boss = true;
    if (scpriptulas) scpriptulas->bossolustur();
    if (muzik) muzik->bossCame();
    co_await wait(0.5f);
    LevelTools::say(bossalertText, "BOSS ALERT!");
    playClip(1);
    co_await wait(3.5f);
    LevelTools::say(bossalertText, "");
}

engine::Sequence GameControl::ileriokmetot() {
    co_await wait(1.0f);
    // Three blinks of one second each, so the hint is gone 4 s after the level starts.
    for (int i = 0; i < 3; ++i) {
        LevelTools::show(ileritext, true);
        LevelTools::show(ileriok, true);
        co_await wait(0.5f);
        LevelTools::show(ileritext, false);
        LevelTools::show(ileriok, false);
        co_await wait(0.5f);
    }
}

engine::Sequence GameControl::goodtextmetot() {
    co_await wait(0.2f);
    LevelTools::show(goodtext, true);
    co_await wait(1.0f);
    LevelTools::show(goodtext, false);
}

engine::Sequence GameControl::gameoverpanelacma() {
    co_await wait(2.0f);
    showEndPanel(gameoverPanel);
    // Ten points make one coin and the remainder is dropped: 1259 points give 125.
    LevelTools::say(coingainedtex, LevelTools::coinText(score / 10));
}

engine::Sequence GameControl::victorypanelacma() {
    co_await wait(3.0f);
    // A defeat in the meantime keeps its own panel alone on the screen.
    if (lost()) co_return;
    showEndPanel(victoryPanel);
    LevelTools::say(coingainedtex, LevelTools::coinText(score / 10));
    // These limits must match the star sequences started below: up to 2 ratings keep one star, 3
    // to 6 keep two, and 7 or more keep three.
    levelrecord::keep(runtime().store(), scene().name(), score, 1 + (yildizpuanlama > 2 ? 1 : 0) + (yildizpuanlama > 6 ? 1 : 0));
    start(yildiz1gecikme());
    if (yildizpuanlama > 2) start(yildiz2gecikme());
    if (yildizpuanlama > 6) start(yildiz3gecikme());
}

// The star sequences are started together, and their waits of 1, 2 and 3 s make the stars appear
// one after another.
engine::Sequence GameControl::yildiz1gecikme() {
    co_await wait(1.0f);
    LevelTools::show(yildiz1, true);
}

engine::Sequence GameControl::yildiz2gecikme() {
    co_await wait(2.0f);
    LevelTools::show(yildiz2, true);
}

engine::Sequence GameControl::yildiz3gecikme() {
    co_await wait(3.0f);
    LevelTools::show(yildiz3, true);
}

engine::Sequence GameControl::textgecikme() {
    co_await wait(0.8f);
    engine::ProgressStore& store = runtime().store();
    // From here score holds doubled coins instead of points: 1259 becomes 125 and then 250.
    score = (score / 10) * 2;
    store.setInt("inscore", score);
    // Scaled back to points for display, so 250 reads as 2500; the wider type keeps the product
    // from overflowing.
    LevelTools::say(yazi, "Score: " + std::to_string(static_cast<long long>(score) * 10));
    runtime().log.write(score);
    unlockscore = balance::read(store);
    runtime().log.write("unlockscore= ", unlockscore);
    unlockscore = balance::change(store, score);
    LevelTools::say(coingainedtex, LevelTools::coinText(score));
}
