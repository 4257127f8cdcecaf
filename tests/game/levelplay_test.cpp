/*
 * Steps campaign levels, boss mode and the shipped game through a simulated clock and checks what
 * the level scripts do. The first tests build small scenes in code, with stub enemies and marked
 * templates whose copies log their arrival in one global list. Later ones load scenes from files,
 * either with stub enemies in a temporary folder or from the shipped assets. Control usually runs
 * the same way: fill the store, load a scene, call the controller or place a contact, step the
 * clock, then read labels, flags, stored keys and arrivals. The arrival list and the boss counter
 * outlive a scene, so they have to be cleared wherever counts matter.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include "Assets/Autopilot/Autopilot.h"
#include "Assets/Scripts/Level/GameControl.h"
#include "Assets/Scripts/Level/LevelControl.h"
#include "Assets/Scripts/Level/bosskod.h"
#include "Assets/Scripts/Level/bosslevel.h"
#include "Assets/Scripts/Level/bossmodegamecontrol.h"
#include "Assets/Scripts/Level/dunyakod.h"
#include "Assets/Scripts/Menus/locksystem1.h"
#include "Assets/Scripts/Shared/Saturating.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/Content.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Body.h"
#include "engine/physics/Trigger.h"
#include "engine/render/Camera.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiLayout.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempDir.h"

using engine::Behaviour;
using engine::GameObject;
using engine::Label;
using engine::Ref;
using engine::Scene;
using engine::Sequence;
using testing_support::SceneFixture;
namespace fs = std::filesystem;

namespace {

// Every shown copy that arrives: which template, when and where.
struct Arrival {
    std::string id;
    double at;
    glm::vec3 pos;
};
// Shared by all scenes of the test program. LevelPlayTest::SetUp empties it before each of its
// tests, but a test that builds several scenes in a loop and counts arrivals has to clear it again
// for each scene.
std::vector<Arrival> arrivals;

// Keeps the order of arrival, so element 0 is the earliest copy and a test can compare the list
// index by index with its expected times.
std::vector<Arrival> arrivalsOf(const std::string& id) {
    std::vector<Arrival> out;
    for (const Arrival& a : arrivals)
        if (a.id == id) out.push_back(a);
    return out;
}

// Put on templates, so that their copies say when they come.
class StubMarker : public Behaviour {
public:
    ENGINE_COMPONENT(StubMarker)
    std::string id;
    void reflect(engine::Fields& f) override { f("id", id); }
    // Records the game clock and the place at the moment of creation. Later movement does not
    // change the entry, so the logged position is the spawn point.
    void onCreate() override { arrivals.push_back({id, runtime().time.time, transform().position()}); }
};
REGISTER_BEHAVIOUR(StubMarker);

// A hostile that drifts toward the planet and is shot down after `life` seconds, reporting the
// kill to the scene's controller as the real enemies do; it breaks on the planet.
class StubRock : public Behaviour {
public:
    ENGINE_COMPONENT(StubRock)
    float life = 1.0f;
    float speed = 20.0f;
    void reflect(engine::Fields& f) override {
        f("life", life);
        f("speed", speed);
    }
    // The countdown to being shot down starts with the rock itself, so life counts from the spawn
    // and not from the load of the scene.
    void onCreate() override { start(shotDown()); }
    // The step is scaled by the frame time, so speed is in units per second: 20 at 1/60 s moves
    // the rock about 0.33 units toward negative z per frame.
    void onUpdate() override { transform().translate({0.0f, 0.0f, -speed * runtime().time.deltaTime}); }
    void onTriggerEnter(engine::Trigger& other) override {
        if (other.gameObject().tag() == "dunya") destroy(gameObject());
    }
    Sequence shotDown() {
        co_await wait(life);
        // The controller is looked up through its base type at the moment of the kill, so the same
        // stub reports to a campaign level and to boss mode. A scene without a controller just
        // loses the rock without a score.
        if (LevelControl* c = LevelControl::findController(scene())) c->ScoreUp(10);
        destroy(gameObject());
    }
};
REGISTER_BEHAVIOUR(StubRock);

// A boss that falls `life` seconds after it comes, reporting the victory.
class StubBoss : public Behaviour {
public:
    ENGINE_COMPONENT(StubBoss)
    float life = 2.0f;
    // Counts bosses over all scenes of a test. It is static because the tests that load from files
    // have no handle on the boss instance, and SetUp sets it back to 0.
    static int created;
    void reflect(engine::Fields& f) override { f("life", life); }
    void onCreate() override {
        ++created;
        start(fall());
    }
    Sequence fall() {
        co_await wait(life);
        if (LevelControl* c = LevelControl::findController(scene())) c->zafer();
        destroy(gameObject());
    }
};
int StubBoss::created = 0;
REGISTER_BEHAVIOUR(StubBoss);

// The order is a contract: the drops table in buildLevel, the clocks and reset ranges of the drop
// test and the characters of DropCase::drops are all read with the same index. A new pick-up has
// to go to the same place in each of them.
const char* const kDropTags[] = {"kalkanbonustag", "surebonustag", "laserbonustag", "simsekbonustag", "alevbonustag",
                                 "jammertag",      "rokettag",     "buzbonustag",   "karadelik"};

struct LevelSetup {
    // Score at which the boss is called. The default of 100000 is far above what the tests on
    // waves and endings reach, so no boss disturbs them unless a test lowers it.
    int setdeger = 100000;
    // Spawn cycles in the first phase; the wave test expects 7 more in each following one.
    int asteroidset = 1;
    // Seconds from one spawn cycle to the next.
    float olusturmasuresi = 1.0f;
    // For the pick-ups x is the half width of the spread and z the exact depth: with these values
    // they land at x from -6 to 6 and z 30. Stage copies ignore this depth and come at z 35 to 40.
    glm::vec3 randomPos{6.0f, 0.0f, 30.0f};
    int planetCan = 3;
    // Rocks tagged astro that already stand in the scene when the level starts. The limit that
    // matters is 4: a fifth one stretches the spawn interval.
    int astroAtStart = 0;
};

// A campaign level built in code: the controller with every label, button and panel it drives,
// a planet, a boss spawner, a fighter and one marked template per stage and pick-up.
struct Level {
    Ref<GameControl> gc;
    Ref<dunyakod> planet;
    // A Ref tests false once its object is destroyed. The tests rely on that to see that the
    // spawner has used itself up or that the fighter is gone.
    Ref<GameObject> spawner, fighter;
    Ref<Label> score, wave, bossAlert, good, hintText, coins;
    // The arrays for countdowns, buttons and strikes share one index: 0 artillery, 1
    // reinforcement, 2 gauss.
    Ref<Label> countdown[3];
    Ref<engine::Button> button[3];
    Ref<GameObject> strike[3], stars[3], gameOverPanel, victoryPanel, dark, side1, side2, hint;
    Ref<engine::Slider> map;
    Ref<GameObject> bars[4], warning, lights;
    Ref<Label> underAttack;
};

// One id serves as template name and as marker id. The tag alone would not tell templates apart,
// because the stages and arabos are all tagged astro; arrivalsOf therefore goes by id and
// findAllWithTag by tag.
engine::Template markedTemplate(Scene& s, const std::string& id, const std::string& tag) {
    GameObject& t = s.createTemplate(id);
    t.setTag(tag);
    t.addComponent<StubMarker>().id = id;
    return engine::Template(&t);
}

Ref<Label> label(Scene& s, const char* name) { return &s.create(name).addComponent<Label>(); }

// Lies on the negative z side, because hostiles appear at positive z and StubRock drifts toward
// negative z.
const glm::vec3 kPlanetAt{0, 0, -20};

// Builds the planet with everything dunyakod drives and leaves handles in l. buildLevel and
// buildBossMode both use it, so a change here reaches the tests of both modes.
void addPlanet(Scene& s, Level& l, int can) {
    GameObject& p = s.create("dunya");
    p.setTag("dunya");
    p.transform().setPosition(kPlanetAt);
    auto& volume = p.addComponent<engine::Trigger>();
    volume.radius = 3.0f;
    auto& d = p.addComponent<dunyakod>();
    d.can = can;
    for (int i = 0; i < 4; ++i) {
        GameObject& bar = s.create("bar" + std::to_string(i + 1));
        // Starts in the state that belongs to a healthy planet, with bar 1 shown and the other
        // three hidden, so a test sees a change of bar only through a hit.
        bar.setActive(i == 0);
        l.bars[i] = &bar;
    }
    d.bar1 = l.bars[0];
    d.bar2 = l.bars[1];
    d.bar3 = l.bars[2];
    d.bar4 = l.bars[3];
    l.underAttack = label(s, "underattack");
    l.warning = &s.create("uyari");
    l.warning->setActive(false);
    // Stays active here, unlike the warning above. The bar test expects the lights to be off right
    // after loading, so it is the planet script that has to switch them off.
    l.lights = &s.create("lights");
    d.underattack = l.underAttack;
    d.uyari = l.warning;
    d.ikazisiklari = l.lights;
    l.planet = &d;
}

void buildLevel(Scene& s, Level& l, const LevelSetup& setup) {
    addPlanet(s, l, setup.planetCan);
    GameObject& sp = s.create("spawner");
    sp.setTag("bossolusturtag");
    // The boss has to arrive at exactly this point; the threshold test compares its logged
    // position with (1, 0, 38).
    sp.transform().setPosition({1, 0, 38});
    sp.addComponent<bosskod>().boss = markedTemplate(s, "boss", "boss");
    l.spawner = &sp;
    GameObject& f = s.create("fighter");
    f.setTag("Player");
    l.fighter = &f;
    for (int i = 0; i < setup.astroAtStart; ++i) s.create("rock").setTag("astro");

    GameObject& o = s.create("GameControl");
    o.setTag("GameControl");
    auto& gc = o.addComponent<GameControl>();
    gc.audioSource = &o.addComponent<engine::AudioSource>();
    // These are names of clips. A test that counts plays has to register clips under the same
    // names first, as SetUp does for the shared fixture and the wave test does for its own scenes.
    gc.sesler = {{"wave"}, {"alert"}};
    gc.setdeger = setup.setdeger;
    gc.asteroidset = setup.asteroidset;
    gc.olusturmasuresi = setup.olusturmasuresi;
    gc.randomPos = setup.randomPos;
    // Stages are numbered from 1, and so are the ids: stage(1) sends copies logged as "stage1".
    for (int i = 1; i <= GameControl::kStageCount; ++i) gc.stage(i) = markedTemplate(s, "stage" + std::to_string(i), "astro");
    // Pointers to members let one loop fill the nine template fields. Entry i gets the tag
    // kDropTags[i], so swapping two entries here would make the drop test look for the wrong
    // pick-up.
    engine::Template GameControl::*drops[] = {&GameControl::kalkanbonus, &GameControl::minigunbonus, &GameControl::laserbonus,
                                              &GameControl::simsekbonus, &GameControl::alevbonus,    &GameControl::jammerbonus,
                                              &GameControl::roketbonus,  &GameControl::buzsilah,     &GameControl::karadelik};
    for (std::size_t i = 0; i < std::size(drops); ++i) gc.*drops[i] = markedTemplate(s, kDropTags[i], kDropTags[i]);
    gc.bonus = markedTemplate(s, "bonus", "bonus");
    gc.arabosobjesi = markedTemplate(s, "arabos", "astro");
    gc.galaga1 = markedTemplate(s, "galaga", "plantag");

    // The chained assignments give the controller and the test the same widget, so the test reads
    // exactly what the controller writes.
    l.score = gc.yazi = label(s, "score");
    l.wave = gc.wavetext = label(s, "wave");
    l.bossAlert = gc.bossalertText = label(s, "bossalert");
    l.good = gc.goodtext = label(s, "good");
    l.hintText = gc.ileritext = label(s, "hinttext");
    l.coins = gc.coingainedtex = label(s, "coins");
    l.hint = gc.ileriok = &s.create("hint");
    l.map = gc.mapslider = &s.create("map").addComponent<engine::Slider>();
    const char* names[] = {"artillery", "reinforcement", "gauss"};
    for (int i = 0; i < 3; ++i) {
        l.button[i] = &s.create(std::string(names[i]) + "button").addComponent<engine::Button>();
        l.countdown[i] = label(s, (std::string(names[i]) + "text").c_str());
        // Created active, and so are the end panels further down. Tests that find them hidden
        // after loading thereby check that the controller hides them at the start.
        l.strike[i] = &s.create(std::string(names[i]) + "strike");
        l.stars[i] = &s.create("star" + std::to_string(i + 1));
        l.stars[i]->setActive(false);
    }
    gc.artillery = l.button[0];
    gc.reinforcement = l.button[1];
    gc.gaussbutton = l.button[2];
    gc.artillerytext = l.countdown[0];
    gc.reinforcementtext = l.countdown[1];
    gc.gausstext = l.countdown[2];
    gc.artilleryspawnobjesi = l.strike[0];
    gc.reinforcementspawnobjesi = l.strike[1];
    gc.gaussspawnobjesi = l.strike[2];
    gc.yildiz1 = l.stars[0];
    gc.yildiz2 = l.stars[1];
    gc.yildiz3 = l.stars[2];
    l.gameOverPanel = gc.gameoverPanel = &s.create("gameover");
    l.victoryPanel = gc.victoryPanel = &s.create("victory");
    l.dark = gc.kararanpanel2 = &s.create("dark");
    l.side1 = gc.yanyokediciler1 = &s.create("side1");
    l.side2 = gc.yanyokediciler2 = &s.create("side2");
    l.gc = &gc;
}

// Gives each test its own runtime, store and level handles. The scene from load belongs to fx;
// tests that compare several cases build local fixtures instead, so that no stored score or flag
// carries over from one case to the next.
struct LevelPlayTest : ::testing::Test {
    SceneFixture fx;
    Level l;

    void SetUp() override {
        arrivals.clear();
        StubBoss::created = 0;
        // One silent sample is enough: the tests count plays by clip name and do not listen to the
        // sound.
        for (const char* clip : {"wave", "alert"}) fx.rt().audio().addClip({clip, 44100, {0.0f}});
    }
    engine::ProgressStore& store() { return fx.rt().store(); }
    double now() { return fx.rt().time.time; }
    // Builds the scene through buildLevel during the load and returns its controller. Values in
    // the store have to be set before this call when the level reads them at its start, as it does
    // with "inscore". A second load replaces the handles in l.
    GameControl& load(const std::string& name, LevelSetup setup = {}) {
        fx.load(name, [&](Scene& s) { buildLevel(s, l, setup); });
        return *l.gc;
    }
    std::size_t shown(const char* tag) { return fx.scene().findAllWithTag(tag).size(); }
    GameObject& place(const std::string& name, const std::string& tag) {
        GameObject& o = fx.scene().create(name);
        o.setTag(tag);
        return o;
    }
    // A hostile laid on the planet: its contact comes in the next physics step.
    void hitPlanet() {
        // The object is laid on the planet's centre, well inside its trigger radius of 3. It stays
        // there afterwards but counts once, on entering: three calls take a planet from 5 to 2.
        GameObject& r = place("hit", "astro");
        r.transform().setPosition(kPlanetAt);
        r.addComponent<engine::Body>();
        r.addComponent<engine::Trigger>();
    }
    // Returns stage numbers counted from 1, in rising order, so a test can compare the window with
    // a plain list such as {2, 3}.
    std::vector<int> shownStages(GameControl& gc) {
        std::vector<int> out;
        for (int i = 1; i <= GameControl::kStageCount; ++i)
            if (gc.stageShown(i)) out.push_back(i);
        return out;
    }
};

// ---- the timed drops ----------------------------------------------------------------------

struct DropCase {
    const char* scene;
    const char* state;  // "playing", "lost" or "won"
    // A string of nine characters, '1' for a clock whose pick-up falls and '0' for one held back.
    // "100000001" means shield and black hole.
    const char* drops;  // per clock in table order: shield, minigun, laser, lightning, flame, jammer, rocket, ice, black hole
};

// Number names open the pick-ups step by step: level 1 drops none, level 2 the shield and the
// black hole, level 12 all nine. Names such as "Arena" and "01" drop everything. After a defeat on
// level 12 just the shield still falls, and after a victory nothing does.
TEST_F(LevelPlayTest, DropsFollowTheSceneNameAndTheLevelsState) {
    const DropCase cases[] = {
        {"1", "playing", "000000000"},  {"2", "playing", "100000001"}, {"3", "playing", "110000001"},
        {"8", "playing", "111110001"},  {"12", "playing", "111111111"}, {"9999", "playing", "111111111"},
        {"Arena", "playing", "111111111"}, {"01", "playing", "111111111"}, {"12", "lost", "100000000"},
        {"1", "lost", "000000000"},     {"12", "won", "000000000"},
    };
    float GameControl::*clocks[] = {&GameControl::kankanbonussure, &GameControl::surebonussure, &GameControl::lasersilahsure,
                                    &GameControl::simsekbonussure, &GameControl::alevbonussure, &GameControl::jammerbonussure,
                                    &GameControl::roketbonussure,  &GameControl::buzbonussure,  &GameControl::karadeliksure};
    // Bounds in seconds for the clock after a drop, by the index of kDropTags. The new value is
    // random, so the test can check its range but not an exact number.
    const float nextMin[] = {120, 95, 43, 43, 43, 75, 75, 85, 50};
    const float nextMax[] = {300, 369, 268, 268, 268, 300, 120, 150, 350};
    for (const DropCase& c : cases) {
        SceneFixture local;
        Level lv;
        local.load(c.scene, [&](Scene& s) { buildLevel(s, lv, {}); });
        GameControl& gc = *lv.gc;
        if (std::string(c.state) == "lost") gc.GameOver();
        if (std::string(c.state) == "won") gc.zafer();
        local.step();  // the sweeps of the end operations are done
        // Shorter than one step of 0.02 s, so the next step takes each clock to -0.01 and makes
        // all nine due in the same frame.
        for (auto clock : clocks) gc.*clock = 0.01f;
        local.step();
        for (std::size_t i = 0; i < std::size(clocks); ++i) {
            const auto copies = local.scene().findAllWithTag(kDropTags[i]);
            const bool dropped = c.drops[i] == '1';
            SCOPED_TRACE(std::string(c.scene) + " " + c.state + " " + kDropTags[i]);
            ASSERT_EQ(copies.size(), dropped ? 1u : 0u);
            if (dropped) {
                // The clock has to be wound up again in the same frame as the drop; otherwise it
                // would still be below zero and the next frame would drop another copy.
                EXPECT_GE(gc.*clocks[i], nextMin[i]);
                EXPECT_LE(gc.*clocks[i], nextMax[i]);
                const glm::vec3 p = copies[0]->transform().position();
                EXPECT_EQ(p.y, 0.0f);
                if (i == 8) {  // the black hole lands on whole numbers of its own area
                    EXPECT_EQ(p.x, std::floor(p.x));
                    EXPECT_TRUE(p.x >= -7 && p.x <= 6 && p.z >= 20 && p.z <= 34 && p.z == std::floor(p.z)) << p.x << "," << p.z;
                } else {
                    EXPECT_LE(std::abs(p.x), 6.0f);
                    EXPECT_EQ(p.z, 30.0f);
                }
            } else {
                // Held back, the clock is not reset and goes on falling.
                EXPECT_NEAR(gc.*clocks[i], -0.01f, 1e-4f);
            }
        }
    }
}

// ---- score, stages and the boss ---------------------------------------------------------

struct StageCase {
    int carried;       // stored "inscore" when the level starts
    int events;        // score events of 10 points
    std::vector<int> stages;
};

// Pins both edges of the window. A score of 240 + 10 = 250 still shows stages 1 and 2, while 251
// shows 2 and 3. A carried score of 890 with no event leaves stage 1 alone, because the window is
// worked out when points come in and not at the load.
TEST_F(LevelPlayTest, StageWindowMovesAtScoreEventsOnlyWithStrictThresholds) {
    const StageCase cases[] = {
        {0, 0, {1}},       {110, 1, {1}},      {240, 1, {1, 2}},   {241, 1, {2, 3}}, {890, 0, {1}},
        {890, 1, {5, 6}},  {4490, 1, {12, 13}}, {4500, 1, {13, 14}},
    };
    for (const StageCase& c : cases) {
        SceneFixture local;
        Level lv;
        local.rt().store().setInt("inscore", c.carried);
        local.load("5", [&](Scene& s) { buildLevel(s, lv, {}); });
        for (int i = 0; i < c.events; ++i) lv.gc->ScoreUp(10);
        EXPECT_EQ(shownStages(*lv.gc), c.stages) << "score " << lv.gc->score;
        // The label shows the carried score together with the new points, so 890 and one event
        // read "Score: 900".
        EXPECT_EQ(lv.score->text, "Score: " + std::to_string(c.carried + 10 * c.events));
    }
}

// A ship kind sent by several stages (as the level table does) keeps coming when the window
// leaves one of them behind; the stage left behind sends nothing more.
TEST_F(LevelPlayTest, StagesSharingATemplateAreShownEachOnItsOwn) {
    store().setInt("inscore", 890);
    GameControl& gc = load("5");
    // Stage 6 now sends copies logged as "stage4". At 900 points the window is {5, 6}, so exactly
    // one such copy per cycle is right; a second one would mean that stage 4 itself was still
    // sending.
    gc.stage(6) = gc.stage(4);
    gc.ScoreUp(10);
    ASSERT_EQ(shownStages(gc), (std::vector<int>{5, 6}));
    fx.run(8.0f);   // the first cycle comes after 7 s
    EXPECT_EQ(arrivalsOf("stage5").size(), 1u);
    EXPECT_EQ(arrivalsOf("stage4").size(), 1u);
}

// Ten points are worth one coin, paid straight into "unlock": 40 becomes 41, then 42. The running
// score goes into "inscore" with the same event, so leaving the level at any moment loses neither.
TEST_F(LevelPlayTest, ScoreEventPaysOnePointIntoTheStoredBalanceAtOnce) {
    store().setInt("unlock", 40);
    GameControl& gc = load("4");
    gc.ScoreUp(10);
    EXPECT_EQ(store().getInt("unlock"), 41);
    EXPECT_EQ(store().getInt("inscore"), 10);
    gc.ScoreUp(10);
    EXPECT_EQ(store().getInt("unlock"), 42);
}

// With the threshold at 100, nine events make 90 and leave the boss away; the tenth reaches it.
// From then on the stages are hidden at once, the text and its sound follow half a second later
// and the boss after four seconds.
TEST_F(LevelPlayTest, ThresholdCallsTheBossOnceAndAnnouncesIt) {
    LevelSetup setup;
    setup.setdeger = 100;
    GameControl& gc = load("4", setup);
    for (int i = 0; i < 9; ++i) gc.ScoreUp(10);
    EXPECT_FALSE(gc.boss);
    fx.step();
    // The tenth and the eleventh come in the same frame: a second call would bring a second boss.
    gc.ScoreUp(10);
    gc.ScoreUp(10);
    const double alertAt = now();
    EXPECT_TRUE(gc.boss);
    EXPECT_TRUE(shownStages(gc).empty());
    EXPECT_EQ(gc.bossalertsayac, 2);
    // 24 steps of 0.02 s, one short of the half second after which the text appears. The single
    // step that follows has to show it.
    fx.run(0.48f);
    EXPECT_EQ(l.bossAlert->text, "");
    fx.step();
    EXPECT_EQ(l.bossAlert->text, "BOSS ALERT!");
    EXPECT_EQ(fx.rt().audio().playCount("alert"), 1);
    fx.run(3.5f);
    EXPECT_EQ(l.bossAlert->text, "");
    fx.run(1.0f);
    const auto bosses = arrivalsOf("boss");
    ASSERT_EQ(bosses.size(), 1u);
    // Timed from the first call. The spawner is gone after bringing its boss, which is checked
    // below.
    EXPECT_NEAR(bosses[0].at, alertAt + 4.0, 1e-4);
    EXPECT_EQ(bosses[0].pos, glm::vec3(1, 0, 38));
    EXPECT_FALSE(l.spawner);
    EXPECT_EQ(fx.rt().audio().playCount("alert"), 1);
}

TEST_F(LevelPlayTest, SpawnerCalledTwiceBringsOneBossFourSecondsAfterTheFirstCall) {
    load("4");
    bosskod* spawner = l.spawner->getComponent<bosskod>();
    spawner->bossolustur();
    const double first = now();
    fx.run(1.0f);
    spawner->bossolustur();
    // Runs to 7 s after the first call, past the 5 s at which a second boss, or one delayed by the
    // second call, would have come.
    fx.run(6.0f);
    const auto bosses = arrivalsOf("boss");
    ASSERT_EQ(bosses.size(), 1u);
    EXPECT_NEAR(bosses[0].at, first + 4.0, 1e-4);
    EXPECT_FALSE(l.spawner);
}

// ---- the wave schedule ------------------------------------------------------------------

struct WaveCase {
    int asteroidset;
    float s;
};

// The first case starts with 2 cycles 1 s apart, the second with no cycle at all and a spacing of
// 0.5 s, which shows that an empty first phase still ends and announces wave 2. The expected times
// are worked out from the rules and compared with the logged arrivals.
TEST_F(LevelPlayTest, WavesGrowBySevenCyclesAndFollowTheirTiming) {
    for (WaveCase c : {WaveCase{2, 1.0f}, WaveCase{0, 0.5f}}) {
        SceneFixture local;
        Level lv;
        // This loop builds a second scene inside one test, so the arrivals of the first have to go
        // before the counts are compared.
        arrivals.clear();
        for (const char* clip : {"wave", "alert"}) local.rt().audio().addClip({clip, 44100, {0.0f}});
        LevelSetup setup;
        setup.asteroidset = c.asteroidset;
        setup.olusturmasuresi = c.s;
        local.load("20", [&](Scene& s) { buildLevel(s, lv, setup); });

        // Expected spawn times of stage 1 over three waves, and the start of the fourth.
        std::vector<double> expected;
        std::vector<double> phaseEnds;
        double t = 7.0;
        for (int k = 1; k <= 3; ++k) {
            // For a first phase of 2 this gives 2, 9 and 16 cycles; for 0 it gives 0, 7 and 14.
            const int cycles = c.asteroidset + 7 * (k - 1);
            for (int i = 0; i < cycles; ++i) expected.push_back(t + i * c.s);
            phaseEnds.push_back(t + cycles * c.s);
            // From the end of one phase to the first spawn of the next pass 12.7 s, the
            // announcement included. With 2 cycles of 1 s the phases start at 7, 21.7 and 43.4 s,
            // and the fourth at 72.1 s.
            t += cycles * c.s + 12.7;
        }
        expected.push_back(t);

        std::vector<std::pair<double, std::string>> waveText;
        // Stops 0.1 s after the fourth phase begins. That is less than either spacing, so just the
        // first spawn of that phase is in the log, matching the last entry of expected.
        while (local.rt().time.time < t + 0.1) {
            local.step();
            // Notes the text only when it changes, and leaves out the empty text before the first
            // announcement. The list therefore starts with "WAVE 2" and holds one entry per blink.
            if (waveText.empty() ? !lv.wave->text.empty() : waveText.back().second != lv.wave->text)
                waveText.emplace_back(local.rt().time.time, lv.wave->text);
        }
        const auto got = arrivalsOf("stage1");
        ASSERT_EQ(got.size(), expected.size()) << "asteroidset " << c.asteroidset;
        for (std::size_t i = 0; i < got.size(); ++i) {
            // One and a half steps of 0.02 s: a spawn can come a frame late through rounding, but
            // not two.
            EXPECT_NEAR(got[i].at, expected[i], 0.03) << "spawn " << i;
            EXPECT_GE(got[i].pos.z, 35.0f);
            EXPECT_LE(got[i].pos.z, 40.0f);
        }
        // The first announcement reads WAVE 2 and blinks in its pattern, 6 s after the phase.
        const double a = phaseEnds[0] + 6.0;
        const std::vector<std::pair<double, std::string>> blink = {
            {a, "WAVE 2"}, {a + 0.3, ""}, {a + 0.6, "WAVE 2"}, {a + 0.9, ""}, {a + 1.2, "WAVE 2"},
            {a + 1.8, ""}, {a + 2.1, "WAVE 2"}, {a + 2.4, ""}};
        // One more entry than the blink pattern is needed, because the change after it is read
        // below as the start of the next announcement.
        ASSERT_GE(waveText.size(), blink.size() + 1);
        for (std::size_t i = 0; i < blink.size(); ++i) {
            EXPECT_NEAR(waveText[i].first, blink[i].first, 0.03) << i;
            EXPECT_EQ(waveText[i].second, blink[i].second) << i;
        }
        EXPECT_EQ(waveText[blink.size()].second, "WAVE 3");
        EXPECT_EQ(local.rt().audio().playCount("wave"), 3);
        // The counter stands at 2 before the first announcement and goes up with each one, so
        // three announcements leave it at 5.
        EXPECT_EQ(lv.gc->wave, 5);
    }
}

// One way of stopping a phase early, with the moment at which the pick-up closing the phase is
// expected.
struct PhaseStop {
    const char* what;    // "boss" or "won"
    double bonusAt;      // when the pick-up drops; below 0: never
};

// Cycles run at 7 and 8 s, and the stop comes at 8.5 s. The second cycle still waits until 9 s,
// then the phase ends without the remaining three. A boss lets the later schedule go on without
// hostiles, while a victory ends it before the pick-up and the announcement.
TEST_F(LevelPlayTest, PhaseEndsAfterTheRunningCycleAndAFinishedLevelStopsTheSchedule) {
    for (PhaseStop c : {PhaseStop{"boss", 9.0}, PhaseStop{"won", -1.0}}) {
        SceneFixture local;
        Level lv;
        arrivals.clear();
        LevelSetup setup;
        setup.asteroidset = 5;
        setup.setdeger = 10;
        local.load("20", [&](Scene& s) { buildLevel(s, lv, setup); });
        // Set this low, the value makes the pick-up due at the first end of a phase, so its
        // arrival at 9 s marks that moment.
        lv.gc->bonusset = -100.0f;
        local.run(8.5f);  // inside the second cycle's wait
        if (std::string(c.what) == "boss") lv.gc->ScoreUp(10);
        else lv.gc->zafer();
        local.run(30.0f);
        EXPECT_EQ(arrivalsOf("stage1").size(), 2u) << c.what;
        const auto bonus = arrivalsOf("bonus");
        if (c.bonusAt < 0) {
            EXPECT_TRUE(bonus.empty()) << c.what;
            EXPECT_TRUE(arrivalsOf("arabos").empty());
            EXPECT_EQ(lv.gc->wave, 2);  // ended for good before its announcement
        } else {
            ASSERT_FALSE(bonus.empty()) << c.what;
            EXPECT_NEAR(bonus[0].at, c.bonusAt, 0.03);
            EXPECT_TRUE(arrivalsOf("arabos").empty());  // held back by the boss fight
            EXPECT_GT(lv.gc->wave, 2);                  // the schedule keeps turning
        }
    }
}

TEST_F(LevelPlayTest, CrowdedStartSpacesTheCyclesOut) {
    for (int astro : {4, 5}) {
        SceneFixture local;
        Level lv;
        LevelSetup setup;
        setup.astroAtStart = astro;
        local.load("20", [&](Scene& s) { buildLevel(s, lv, setup); });
        local.step(10);
        // More than four rocks add 50 s to the interval, once and not per step: after ten steps it
        // is 51 and not 501. With four it merely shrinks by the frame time divided by 100000.
        const float expected = astro > 4 ? 1.0f + 50.0f : 1.0f - 10 * 0.02f / 100000.0f;
        EXPECT_NEAR(lv.gc->olusturmasuresi, expected, 1e-4f) << astro;
    }
}

// ---- rating, defeat, victory ------------------------------------------------------------

TEST_F(LevelPlayTest, RatingMeterFillsOnlyWithElevenKillsInOneFrame) {
    struct Case {
        int kills;
        int points;
    };
    // Ten and eleven stand on either side of the limit. The kills are reported without a step
    // between them, so the meter has no time to fall.
    for (Case c : {Case{10, 0}, Case{11, 1}}) {
        SceneFixture local;
        Level lv;
        local.load("20", [&](Scene& s) { buildLevel(s, lv, {}); });
        for (int i = 0; i < c.kills; ++i) lv.gc->ScoreUp(10);
        local.step();
        EXPECT_EQ(lv.gc->yildizpuanlama, c.points) << c.kills;
        // The praise is up 0.2 s after the point is won and has to be hidden again a second later.
        // With ten kills it does not appear.
        local.run(0.2f);
        EXPECT_EQ(lv.good->gameObject().activeSelf(), c.points == 1) << c.kills;
        local.run(1.0f);
        EXPECT_FALSE(lv.good->gameObject().activeSelf());
    }
    // Spread thinly, kills never fill it: the meter keeps falling below 0 between them.
    GameControl& gc = load("20");
    // Thirty kills, one every 6 s, are far more than eleven in total, yet no point comes of them.
    // What fills the meter is the rate of kills, not their number.
    for (int i = 0; i < 30; ++i) {
        gc.ScoreUp(10);
        fx.run(6.0f);
    }
    EXPECT_EQ(gc.yildizpuanlama, 0);
    EXPECT_LT(gc.derecelendirme, -20.0f);
}

// A defeat clears some tags at once and opens the panel after a delay. The coins shown are the
// score divided by ten without the remainder: 1234 gives 123.
TEST_F(LevelPlayTest, DefeatSweepsOpensThePanelAndEveryCallOpensItAgain) {
    store().setInt("inscore", 1234);
    GameControl& gc = load("20");
    // Brings the artillery strike into the scene, so the test can see that the defeat hides it.
    gc.artillerybuton();
    // The first six tags are swept by a defeat. Rocks (astro) and shots (mermi) stay, unlike after
    // a victory, which clears both.
    for (const char* tag : {"bro", "rexmermi", "upgradetag", "bonus", "plantag", "karadelik", "astro", "mermi"}) place(tag, tag);
    gc.GameOver();
    fx.step();
    for (const char* tag : {"bro", "rexmermi", "upgradetag", "bonus", "plantag", "karadelik"}) EXPECT_EQ(shown(tag), 0u) << tag;
    EXPECT_EQ(shown("astro"), 1u);
    EXPECT_EQ(shown("mermi"), 1u);
    EXPECT_FALSE(l.strike[0]->activeSelf());
    EXPECT_TRUE(gc.oyunBittiKontrol);
    EXPECT_FALSE(gc.oyundevam);
    EXPECT_TRUE(l.fighter);  // its callers destroy the fighter, not GameOver
    EXPECT_EQ(fx.rt().result, "lost");

    fx.run(1.0f);
    gc.GameOver();
    fx.run(1.0f);
    EXPECT_TRUE(l.gameOverPanel->activeSelf());
    EXPECT_TRUE(l.dark->activeSelf());
    EXPECT_EQ(l.coins->text, "Coin Gained: 123");
    // Hidden by hand after the first call has opened it. When the panel comes back within the next
    // second, it is the second call, made a second after the first, that opened it.
    l.gameOverPanel->setActive(false);
    fx.run(1.0f);
    EXPECT_TRUE(l.gameOverPanel->activeSelf());
}

// The planet reports the defeat itself: a hit takes it from 1 to 0, and in the same step the level
// is lost and the fighter destroyed.
TEST_F(LevelPlayTest, FallenPlanetLosesTheLevelAndDestroysTheFighter) {
    LevelSetup setup;
    setup.planetCan = 1;
    GameControl& gc = load("20", setup);
    hitPlanet();
    fx.step();
    EXPECT_EQ(l.planet->can, 0);
    EXPECT_TRUE(gc.oyunBittiKontrol);
    EXPECT_FALSE(l.fighter);
    // Defeat runs again every frame while the planet stays at 0.
    place("bro", "bro");
    // An object tagged bro that was placed after the defeat is swept too, which shows that
    // GameOver ran once more.
    fx.step();
    EXPECT_EQ(shown("bro"), 0u);
    EXPECT_EQ(l.bars[3]->activeSelf(), true);
}

// The flag for the next level is written inside the call, the hostiles go within a step, the panel
// comes after 3 s and the stars follow it one per second. Rating points choose their number: 2
// give one star, 3 give two and 7 give three.
TEST_F(LevelPlayTest, VictoryOpensTheNextLevelAndShowsStarsByRatingPoints) {
    struct Case {
        int points;
        int stars;
    };
    for (Case c : {Case{2, 1}, Case{3, 2}, Case{7, 3}}) {
        SceneFixture local;
        Level lv;
        local.rt().store().setInt("inscore", 1234);
        local.load("12", [&](Scene& s) { buildLevel(s, lv, {}); });
        Scene& s = local.scene();
        for (const char* tag : {"astro", "mermi", "yesillazer", "bro", "bonus", "karadelik", "plantag"}) s.create(tag).setTag(tag);
        lv.gc->yildizpuanlama = c.points;
        lv.gc->zafer();
        EXPECT_EQ(local.rt().store().getInt("13"), 1);
        // The level's own key stays unwritten; winning level 12 stores "13" and nothing for "12".
        EXPECT_FALSE(local.rt().store().hasKey("12"));
        EXPECT_TRUE(lv.gc->zaferkontrol);
        EXPECT_TRUE(lv.side1->activeSelf() && lv.side2->activeSelf());
        local.step();
        for (const char* tag : {"astro", "mermi", "yesillazer", "bonus", "karadelik", "plantag"})
            EXPECT_EQ(local.scene().findAllWithTag(tag).size(), 0u) << tag;
        // What is tagged bro survives a victory, while a defeat sweeps it away.
        EXPECT_EQ(local.scene().findAllWithTag("bro").size(), 1u);

        // Together with the step above this makes 2.92 s, just before the panel is due. The 0.1 s
        // that follow carry the clock past 3 s.
        local.run(2.9f);
        EXPECT_FALSE(lv.victoryPanel->activeSelf());
        local.run(0.1f);
        EXPECT_TRUE(lv.victoryPanel->activeSelf());
        EXPECT_TRUE(lv.dark->activeSelf());
        EXPECT_EQ(lv.coins->text, "Coin Gained: 123");
        for (int second = 1; second <= 3; ++second) {
            local.run(1.0f);
            for (int star = 0; star < 3; ++star) {
                // Stars come one per second up to the number earned. With 3 points, so two stars,
                // the first is up after one second, both after two, and the third second adds
                // nothing.
                const bool expect = star < std::min(second, c.stars);
                EXPECT_EQ(lv.stars[star]->activeSelf(), expect) << c.points << " points, star " << star + 1 << " at " << second;
            }
        }
    }
}

TEST_F(LevelPlayTest, VictoryFlagOnlyForSceneNamesThatAreLevelNumbers) {
    struct Case {
        const char* scene;
        const char* key;  // empty: no flag
    };
    // The flag is the scene name read as a number, plus one, so "012" leads to "13". Signs,
    // blanks, trailing letters and numbers too large for an int give no flag; neither does
    // 2147483647, which has no successor in an int.
    const Case cases[] = {{"12", "13"}, {"7", "8"}, {"012", "13"}, {"Menu", ""}, {"12pre", ""}, {"-3", ""}, {" 5", ""},
                          {"2147483647", ""}, {"99999999999", ""}};
    for (const Case& c : cases) {
        SceneFixture local;
        Level lv;
        local.load(c.scene, [&](Scene& s) { buildLevel(s, lv, {}); });
        // Comparing the keys before and after shows a flag stored under an unexpected name as
        // well, which asking for a single key would miss.
        std::set<std::string> before;
        for (const auto& [k, v] : local.rt().store().entries()) before.insert(k);
        lv.gc->zafer();
        std::vector<std::string> added;
        for (const auto& [k, v] : local.rt().store().entries())
            if (!before.count(k)) added.push_back(k);
        EXPECT_EQ(added, std::string(c.key).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.key}) << c.scene;
        if (!added.empty()) {
            EXPECT_EQ(local.rt().store().getInt(c.key), 1);
        }
        EXPECT_TRUE(lv.gc->zaferkontrol) << c.scene;
    }
}

// Doubling works on the coins and then stores them as the score: 1234 points are 123 coins,
// doubled to 246. The balance gets those 246 on top of 500 and ends at 746.
TEST_F(LevelPlayTest, DoubleRewardDoublesTheCoinsAndPaysThemOut) {
    store().setInt("inscore", 1234);
    store().setInt("unlock", 500);
    // A mark left over from an earlier reward. The level has to reset it to 0 at its start, or the
    // doubling would count as already granted.
    store().setInt("falsemi", 1);
    GameControl& gc = load("20");
    EXPECT_EQ(store().getInt("falsemi"), 0);
    gc.zafer();
    fx.run(3.0f);
    EXPECT_EQ(l.coins->text, "Coin Gained: 123");
    gc.x2buton();
    EXPECT_EQ(store().getInt("falsemi"), 1);
    EXPECT_EQ(gc.falsekontrol, 1);
    fx.run(0.8f);
    EXPECT_EQ(gc.score, 246);
    EXPECT_EQ(store().getInt("inscore"), 246);
    // The score now holds coins, so the label shows it times ten, while "inscore" gets the plain
    // 246.
    EXPECT_EQ(l.score->text, "Score: 2460");
    EXPECT_EQ(l.coins->text, "Coin Gained: 246");
    EXPECT_EQ(store().getInt("unlock"), 746);
    // A second press doubles the already doubled score again.
    gc.x2buton();
    fx.run(0.8f);
    // The second press starts from 246 points, which are 24 coins without the remainder, and
    // doubles them to 48. The balance grows by 48, from 746 to 794.
    EXPECT_EQ(gc.score, 48);
    EXPECT_EQ(l.coins->text, "Coin Gained: 48");
    EXPECT_EQ(store().getInt("unlock"), 794);
}

// Each support starts locked and counts down on its own; the text shows whole seconds, cut off and
// not rounded. A press fires the strike, locks the button and winds the same clock up again.
TEST_F(LevelPlayTest, SupportButtonsRechargeWithTheirCountdowns) {
    GameControl& gc = load("20");
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(l.button[i]->interactable);
        EXPECT_FALSE(l.strike[i]->activeSelf());
    }
    fx.step();
    EXPECT_EQ(l.countdown[0]->text, "58 sn");
    EXPECT_EQ(l.countdown[2]->text, "48 sn");
    // After one step 0.41 s are left, shown as 0. Twenty more steps leave 0.01, still shown as 0,
    // and the next one crosses zero, clears the text and frees the button.
    gc.gausssuresi = 0.43f;
    fx.step();
    EXPECT_EQ(l.countdown[2]->text, "0 sn");
    fx.run(0.4f);
    EXPECT_EQ(l.countdown[2]->text, "0 sn");
    fx.step();
    EXPECT_EQ(l.countdown[2]->text, "");
    EXPECT_TRUE(l.button[2]->interactable);
    // The clock is set to exactly 0 instead of staying at -0.01.
    EXPECT_EQ(gc.gausssuresi, 0.0f);
    EXPECT_FALSE(l.button[0]->interactable);

    gc.gausstopbuton();
    EXPECT_FALSE(l.button[2]->interactable);
    EXPECT_TRUE(l.strike[2]->activeSelf());
    fx.step();
    EXPECT_EQ(l.countdown[2]->text, "48 sn");
    // Long enough for the countdown, which reads 48 after its first step, to run out. By then the
    // strike has been put away again as well.
    fx.run(49.0f);
    EXPECT_TRUE(l.button[2]->interactable);
    EXPECT_FALSE(l.strike[2]->activeSelf());
}

// Leaving by Escape is not a defeat or a victory: the points scored so far stay in "inscore".
TEST_F(LevelPlayTest, EscapeLeavesForTheMenuKeepingTheScore) {
    fx.add("Menu", [](Scene& s) { s.create("menu"); });
    GameControl& gc = load("20");
    gc.ScoreUp(10);
    fx.rt().input().keyEvent(engine::Key::Escape, true);
    fx.step();
    EXPECT_EQ(fx.rt().scenes().currentName(), "Menu");
    EXPECT_EQ(store().getInt("inscore"), 10);
}

// ---- the home planet --------------------------------------------------------------------

TEST_F(LevelPlayTest, PlanetCountsOnlyHostileContacts) {
    GameControl& gc = load("20");
    // These are objects a planet meets in normal play. They carry the same body and trigger as the
    // hostile in hitPlanet, so the tag is the one thing that sets them apart.
    for (const char* tag : {"Player", "bonus", "mermi"}) {
        GameObject& o = place(tag, tag);
        o.transform().setPosition(kPlanetAt);
        o.addComponent<engine::Body>();
        o.addComponent<engine::Trigger>();
    }
    fx.step(3);
    EXPECT_EQ(l.planet->can, 3);
    EXPECT_TRUE(l.bars[0]->activeSelf());
    EXPECT_EQ(l.underAttack->text, "");
    EXPECT_FALSE(gc.oyunBittiKontrol);
}

// The bar follows the hits left: 3 shows bar 1, 2 bar 2, 1 bar 3 and 0 bar 4, with the previous
// one hidden. The warning is cleared on a timer that later hits do not extend.
TEST_F(LevelPlayTest, PlanetBarsStepDownAndTheFirstHitClearsTheWarning) {
    load("20");
    EXPECT_FALSE(l.lights->activeSelf());
    const double first = now();
    hitPlanet();
    fx.step();
    EXPECT_TRUE(l.bars[1]->activeSelf());
    EXPECT_FALSE(l.bars[0]->activeSelf());
    EXPECT_TRUE(l.lights->activeSelf());
    EXPECT_TRUE(l.warning->activeSelf());
    EXPECT_EQ(l.underAttack->text, "HOME PLANET UNDER ATTACK!");
    fx.run(0.5f);
    hitPlanet();
    fx.step();
    EXPECT_TRUE(l.bars[2]->activeSelf());
    EXPECT_FALSE(l.bars[1]->activeSelf());
    fx.run(0.5f);
    hitPlanet();
    fx.step();
    EXPECT_TRUE(l.bars[3]->activeSelf());
    EXPECT_FALSE(l.bars[2]->activeSelf());
    // The first hit's clearing comes 3 s after it, though the last hit was later.
    while (now() < first + 0.02 + 3.0 - 0.03) fx.step();
    // The loop has stopped one step short of the clearing. The last hit came about one second
    // after the first, so a timer restarted by it would keep the text for another second.
    EXPECT_EQ(l.underAttack->text, "HOME PLANET UNDER ATTACK!");
    fx.step();
    EXPECT_EQ(l.underAttack->text, "");
    EXPECT_FALSE(l.warning->activeSelf());
}

// Bars and warning go by the hits left, not by the hits taken. From 5 the first two leave 4 and 3,
// which still look healthy; the third leaves 2 and sets off both.
TEST_F(LevelPlayTest, StrongerPlanetSaysNothingUntilItIsDownToThree) {
    LevelSetup setup;
    setup.planetCan = 5;
    load("20", setup);
    for (int hit = 1; hit <= 3; ++hit) {
        hitPlanet();
        fx.step();
        if (hit < 3) {
            EXPECT_TRUE(l.bars[0]->activeSelf());
            EXPECT_EQ(l.underAttack->text, "");
        }
    }
    EXPECT_EQ(l.planet->can, 2);
    EXPECT_TRUE(l.bars[1]->activeSelf());
    EXPECT_EQ(l.underAttack->text, "HOME PLANET UNDER ATTACK!");
}

// Both contacts fall into one physics step and take the planet from 1 to -1. The defeat hangs on a
// value of exactly 0, which no frame sees, so the level goes on although the last bar is shown.
TEST_F(LevelPlayTest, TwoHitsInOneFrameSkipZeroAndTheLevelGoesOn) {
    LevelSetup setup;
    setup.planetCan = 1;
    GameControl& gc = load("20", setup);
    hitPlanet();
    hitPlanet();
    fx.step(5);
    EXPECT_EQ(l.planet->can, -1);
    EXPECT_TRUE(l.bars[3]->activeSelf());
    EXPECT_FALSE(gc.oyunBittiKontrol);
    EXPECT_TRUE(l.fighter);
}

// ---- boss mode --------------------------------------------------------------------------

struct BossMode {
    // Handles into a boss mode scene, the counterpart of Level. The controller is of another type,
    // but planet and spawner are the same scripts as in a campaign level.
    Ref<bossmodegamecontrol> gc;
    Ref<dunyakod> planet;
    Ref<GameObject> spawner, fighter, boss1, boss2, gameOverPanel, victoryPanel, strike;
    Ref<Label> score;
    Ref<engine::Button> artillery;
};

void buildBossMode(Scene& s, BossMode& b, int planetCan, int setdeger) {
    // Serves just to receive what addPlanet hands out. The planet is passed on to b and the other
    // handles are dropped, while the objects themselves belong to the scene.
    Level l;
    addPlanet(s, l, planetCan);
    b.planet = l.planet;
    GameObject& sp = s.create("spawner");
    sp.setTag("bossolusturtag");
    sp.addComponent<bosskod>().boss = markedTemplate(s, "boss", "boss");
    b.spawner = &sp;
    b.fighter = &s.create("fighter");
    b.fighter->setTag("Player");
    GameObject& lvl = s.create("bosslevel");
    lvl.transform().setPosition({2, 0, 33});
    auto& bl = lvl.addComponent<bosslevel>();
    b.boss1 = bl.boss1 = &s.create("boss1");
    b.boss2 = bl.boss2 = &s.create("boss2");
    b.boss1->setActive(false);
    bl.sonsuzboss = markedTemplate(s, "sonsuzboss", "astro");

    GameObject& o = s.create("GameControl");
    o.setTag("GameControl");
    auto& gc = o.addComponent<bossmodegamecontrol>();
    gc.setdeger = setdeger;
    gc.olusturmasuresi = 1.0f;
    // In boss mode the stages and the shield share this depth, so both arrive at z 31; a campaign
    // level sends its stages farther out.
    gc.randomPos = {5, 0, 31};
    gc.asteroid = markedTemplate(s, "stage1", "astro");
    gc.asteroid2 = markedTemplate(s, "stage2", "astro");
    gc.asteroid3 = markedTemplate(s, "stage3", "astro");
    gc.asteroid4 = markedTemplate(s, "stage4", "astro");
    gc.kalkanbonus = markedTemplate(s, "shield", "kalkanbonustag");
    gc.bonus = markedTemplate(s, "bonus", "bonus");
    b.score = gc.yazi = label(s, "score");
    b.gameOverPanel = gc.gameoverPanel = &s.create("gameover");
    b.victoryPanel = gc.victoryPanel = &s.create("victory");
    b.artillery = gc.artillery = &s.create("artillerybutton").addComponent<engine::Button>();
    b.strike = gc.artilleryspawnobjesi = &s.create("artillerystrike");
    gc.artillerytext = label(s, "artillerytext");
    b.gc = &gc;
}

// The stored number picks the extra bosses: 1 hides both, 2 shows the first, 3 shows both. The
// endless chain starts after 5 s whatever the number is, at the place of the bosslevel object.
TEST_F(LevelPlayTest, BossLevelShowsTheExtraBossesOfTheDifficultyAndBringsTheChain) {
    struct Case {
        int stored;  // 0: absent
        bool boss1, boss2;
    };
    // Authored: boss1 hidden, boss2 shown; any unknown value leaves exactly that.
    for (Case c : {Case{0, false, true}, Case{1, false, false}, Case{2, true, false}, Case{3, true, true}, Case{4, false, true}}) {
        SceneFixture local;
        BossMode b;
        arrivals.clear();
        if (c.stored) local.rt().store().setInt("bosslevel", c.stored);
        local.load("9999", [&](Scene& s) { buildBossMode(s, b, 3, 100000); });
        EXPECT_EQ(b.boss1->activeSelf(), c.boss1) << c.stored;
        EXPECT_EQ(b.boss2->activeSelf(), c.boss2) << c.stored;
        // Just short of the 5 s at which the chain begins. The further 5 s below would show a
        // second copy if the start repeated.
        local.run(4.9f);
        EXPECT_TRUE(arrivalsOf("sonsuzboss").empty());
        local.run(0.1f);
        local.run(5.0f);
        const auto chain = arrivalsOf("sonsuzboss");
        ASSERT_EQ(chain.size(), 1u);
        EXPECT_NEAR(chain[0].at, 5.0, 0.021);
        EXPECT_EQ(chain[0].pos, glm::vec3(2, 0, 33));
    }
}

// Boss mode shows a single stage at a time. Its limits are strict as well: 490 + 10 = 500 keeps
// the first stage, 501 shows the second, 1501 the third and 3001 the fourth.
TEST_F(LevelPlayTest, BossModeScoresStagesAndCallsTheSpawnerOnce) {
    struct Case {
        int carried;
        std::vector<bool> stages;
    };
    const Case cases[] = {{490, {true, false, false, false}},
                          {491, {false, true, false, false}},
                          {1491, {false, false, true, false}},
                          {2991, {false, false, false, true}}};
    for (const Case& c : cases) {
        SceneFixture local;
        BossMode b;
        local.rt().store().setInt("inscore", c.carried);
        local.rt().store().setInt("unlock", 40);
        local.load("9999", [&](Scene& s) { buildBossMode(s, b, 3, 100000); });
        EXPECT_EQ(b.score->text, "Score: " + std::to_string(c.carried));
        b.gc->ScoreUp(10);
        EXPECT_EQ(local.rt().store().getInt("unlock"), 41);
        EXPECT_EQ(local.rt().store().getInt("inscore"), c.carried + 10);
        const std::vector<bool> got = {b.gc->asteroid->activeSelf(), b.gc->asteroid2->activeSelf(),
                                       b.gc->asteroid3->activeSelf(), b.gc->asteroid4->activeSelf()};
        EXPECT_EQ(got, c.stages) << c.carried + 10;
    }

    BossMode b;
    arrivals.clear();
    fx.load("9999", [&](Scene& s) { buildBossMode(s, b, 3, 20); });
    b.gc->ScoreUp(10);
    EXPECT_FALSE(b.gc->boss);
    b.gc->ScoreUp(10);
    EXPECT_TRUE(b.gc->boss);
    fx.run(1.0f);
    // A third event, a second after the call, while the boss is still on its way. The score is
    // above the threshold again, yet no second boss may follow.
    b.gc->ScoreUp(10);
    fx.run(5.0f);
    EXPECT_EQ(arrivalsOf("boss").size(), 1u);
    EXPECT_FALSE(b.spawner);
}

// The first shield comes at 30 s and the next at 90 s. Defeat and victory are both called in
// between, and the clock of the drop takes no notice of them.
TEST_F(LevelPlayTest, BossModeDropsAShieldEveryMinuteWhateverHappens) {
    BossMode b;
    fx.load("9999", [&](Scene& s) { buildBossMode(s, b, 3, 100000); });
    fx.run(29.9f);
    EXPECT_TRUE(arrivalsOf("shield").empty());
    fx.run(0.1f);
    ASSERT_EQ(arrivalsOf("shield").size(), 1u);
    EXPECT_EQ(arrivalsOf("shield")[0].pos.z, 31.0f);
    b.gc->GameOver();
    b.gc->zafer();
    fx.run(60.0f);
    EXPECT_EQ(arrivalsOf("shield").size(), 2u);
    EXPECT_NEAR(arrivalsOf("shield")[1].at, 90.0, 0.021);
}

TEST_F(LevelPlayTest, BossModeScheduleSpawnsAtTheDropDepthInWavesOfTenMore) {
    BossMode b;
    arrivals.clear();
    fx.load("9999", [&](Scene& s) { buildBossMode(s, b, 3, 100000); });
    // Reaches just past the start of the third phase, so exactly one of its rocks is counted: 1 +
    // 11 + 1 = 13.
    fx.run(24.1f);
    const auto got = arrivalsOf("stage1");
    // 1 cycle from 2 s; then 5 s; 11 cycles from 8 s; then 5 s; the third phase from 24 s.
    ASSERT_EQ(got.size(), 13u);
    EXPECT_NEAR(got[0].at, 2.0, 0.021);
    EXPECT_NEAR(got[1].at, 8.0, 0.021);
    // Index 11 is the last rock of the second phase, ten cycles of 1 s after the one at 8 s.
    EXPECT_NEAR(got[11].at, 18.0, 0.021);
    EXPECT_NEAR(got[12].at, 24.0, 0.021);
    for (const Arrival& a : got) EXPECT_EQ(a.pos.z, 31.0f);
}

// The endings differ from those of a campaign level: the fighter survives the planet's fall and
// the bonus is not swept. Shots tagged rexmermi and upgrades still go.
TEST_F(LevelPlayTest, BossModeEndsWithoutTouchingTheFighterOrTheLevelFlags) {
    BossMode b;
    fx.load("9999", [&](Scene& s) { buildBossMode(s, b, 1, 100000); });
    for (const char* tag : {"rexmermi", "upgradetag", "yesillazer", "astro", "bonus"}) place(tag, tag);
    hitPlanet();
    fx.step();
    EXPECT_EQ(b.planet->can, 0);
    EXPECT_TRUE(b.gc->oyunBittiKontrol);
    EXPECT_FALSE(b.gc->oyundevam);
    fx.step();
    EXPECT_TRUE(b.fighter);
    EXPECT_EQ(shown("rexmermi"), 0u);
    EXPECT_EQ(shown("upgradetag"), 0u);
    EXPECT_EQ(shown("bonus"), 1u);
    fx.run(2.0f);
    EXPECT_TRUE(b.gameOverPanel->activeSelf());

    std::set<std::string> before;
    for (const auto& [k, v] : store().entries()) before.insert(k);
    // A victory after the defeat does nothing: the level stays lost.
    const std::size_t lasers = shown("yesillazer"), hostiles = shown("astro");
    // Guards the comparison below: with no hostile in the scene, an unchanged count would prove
    // nothing.
    EXPECT_GT(hostiles, 0u);
    b.gc->zafer();
    fx.step();
    EXPECT_EQ(shown("yesillazer"), lasers);
    EXPECT_EQ(shown("astro"), hostiles);
    fx.run(2.0f);
    EXPECT_FALSE(b.victoryPanel->activeSelf());
    EXPECT_EQ(fx.rt().result, "lost");
    std::set<std::string> after;
    for (const auto& [k, v] : store().entries()) after.insert(k);
    EXPECT_EQ(after, before);
}

// ---- a level from its files -------------------------------------------------------------

// The shipped level templates with stub enemies, in an assets folder of its own.
struct LevelFiles {
    // Declared before root because members are initialised in this order and root is taken from
    // it. The object has to live as long as the test loads from the folder.
    testing_support::TempDir folder{"levelplay"};
    fs::path root = folder.path();
    explicit LevelFiles(float rockLife) {
        fs::create_directories(root / "Scenes");
        fs::create_directories(root / "Prefabs");
        const fs::path source = engine::defaultAssetsFolder() / "Prefabs";
        for (const auto& e : fs::directory_iterator(source)) {
            const std::string name = e.path().filename().string();
            // A match at position 0 makes this a test for the prefix. Just the templates named
            // Level... and Hud... are taken over; the enemies are written below as stubs.
            if (name.rfind("Level", 0) == 0 || name.rfind("Hud", 0) == 0) fs::copy_file(e.path(), root / "Prefabs" / name);
        }
        const fs::path fixtures = fs::path(SHOOTER_SOURCE_DIR) / "tests/game/fixtures";
        fs::copy_file(fixtures / "levelplay_level.json", root / "Scenes/12.json");
        fs::copy_file(fixtures / "levelplay_bossmode.json", root / "Scenes/9999.json");
        write("Scenes/build.json", R"({"scenes": ["12", "9999"]})");
        // std::to_string writes 0.5 as 0.500000, which is a valid JSON number. The life span
        // decides the outcome of the level: half a second lets each rock be shot in time, 1000 s
        // lets them reach the planet.
        write("Prefabs/StubRock.json", R"({"name": "StubRock", "tag": "astro", "components": {"Body": {},
            "Trigger": {"radius": 1}, "StubRock": {"life": )" + std::to_string(rockLife) + R"(, "speed": 20}}})");
        write("Prefabs/StubBoss.json", R"({"name": "StubBoss", "tag": "boss", "components": {"StubBoss": {"life": 2}}})");
    }
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before installContent reads it.
    void write(const std::string& rel, const std::string& text) const { std::ofstream(root / rel) << text; }
};

struct LevelRun {
    bool sawWave2 = false, sawBossAlert = false, sawUnderAttack = false;
};

// Takes a point on the game clock, not a duration: after play(fx, 37.0), play(fx, 38.0) runs one
// second more. The texts blink, so they are read after each step and remembered. The label
// pointers are fetched once, so the scene must not change meanwhile.
LevelRun play(SceneFixture& fx, double seconds) {
    LevelRun r;
    Scene& s = fx.scene();
    Label* wave = s.findPath("/GameControl/Hud/Wave")->getComponent<Label>();
    Label* alert = s.findPath("/GameControl/Hud/BossAlert")->getComponent<Label>();
    Label* attack = s.findPath("/dunya/Hud/UnderAttack")->getComponent<Label>();
    while (fx.rt().time.time < seconds) {
        fx.step(1, 1.0f / 60.0f);
        r.sawWave2 = r.sawWave2 || wave->text == "WAVE 2";
        r.sawBossAlert = r.sawBossAlert || alert->text == "BOSS ALERT!";
        r.sawUnderAttack = r.sawUnderAttack || attack->text == "HOME PLANET UNDER ATTACK!";
    }
    return r;
}

// The rocks are shot half a second after they appear, before the planet is touched. Six kills make
// 60 points, 6 coins and a balance of 6, then the boss comes, falls and brings the victory.
TEST_F(LevelPlayTest, LevelFromItsFilesRunsToVictory) {
    LevelFiles files(0.5f);
    ASSERT_EQ(engine::installContent(fx.rt(), files.root), std::nullopt);
    ASSERT_EQ(fx.app.loadScene("12"), std::nullopt);
    Scene& s = fx.scene();
    auto* gc = s.findWithTag("GameControl")->getComponent<GameControl>();
    ASSERT_NE(gc, nullptr);
    EXPECT_EQ(LevelControl::findController(s), gc);
    const LevelRun run = play(fx, 37.0);

    EXPECT_TRUE(run.sawWave2);
    EXPECT_TRUE(run.sawBossAlert);
    EXPECT_FALSE(run.sawUnderAttack);
    EXPECT_EQ(StubBoss::created, 1);
    EXPECT_TRUE(gc->zaferkontrol);
    EXPECT_EQ(gc->score, 60);
    EXPECT_EQ(store().getInt("13"), 1);
    EXPECT_EQ(store().getInt("inscore"), 60);
    EXPECT_EQ(store().getInt("unlock"), 6);
    EXPECT_EQ(fx.rt().result, "won");
    EXPECT_TRUE(s.findPath("/GameControl/Hud/Victory")->activeInHierarchy());
    EXPECT_TRUE(s.findPath("/GameControl/Hud/Dark")->activeInHierarchy());
    EXPECT_FALSE(s.findPath("/GameControl/Hud/GameOver")->activeInHierarchy());
    // No rating point was earned, and a victory shows its first star all the same.
    EXPECT_TRUE(s.findPath("/GameControl/Hud/Victory/Slot1/Star1")->activeInHierarchy());
    EXPECT_FALSE(s.findPath("/GameControl/Hud/Victory/Slot2/Star2")->activeInHierarchy());
    Label* coins = s.findPath("/GameControl/Hud/Victory/Coins")->getComponent<Label>();
    EXPECT_EQ(coins->text, "Coin Gained: 6");
    EXPECT_EQ(s.findPath("/GameControl/Hud/Score")->getComponent<Label>()->text, "Score: 60");

    // The double-reward button is bound by name to the controller.
    s.findPath("/GameControl/Hud/Victory/X2")->getComponent<engine::Button>()->click();
    EXPECT_EQ(store().getInt("falsemi"), 1);
    play(fx, 38.0);
    EXPECT_EQ(coins->text, "Coin Gained: 12");
    // The 6 coins were already paid with the kills; doubling pays 12 on top and makes 18.
    EXPECT_EQ(store().getInt("unlock"), 18);
}

// With rocks that live 1000 s no kill is reported, so the score stays 0, the boss stays away and
// the planet falls. The coins then read 0 and no flag opens level 13.
TEST_F(LevelPlayTest, LevelFromItsFilesRunsToDefeatWhenThePlanetFalls) {
    LevelFiles files(1000.0f);
    ASSERT_EQ(engine::installContent(fx.rt(), files.root), std::nullopt);
    ASSERT_EQ(fx.app.loadScene("12"), std::nullopt);
    Scene& s = fx.scene();
    auto* gc = s.findWithTag("GameControl")->getComponent<GameControl>();
    const LevelRun run = play(fx, 30.0);

    EXPECT_TRUE(run.sawUnderAttack);
    // Rocks already on their way hit on after the fall.
    EXPECT_LE(s.findPath("/dunya")->getComponent<dunyakod>()->can, 0);
    EXPECT_TRUE(s.findPath("/dunya/Hud/Bar4")->activeInHierarchy());
    EXPECT_FALSE(s.findPath("/dunya/Hud/Bar1")->activeInHierarchy());
    EXPECT_TRUE(gc->oyunBittiKontrol);
    EXPECT_EQ(s.findWithTag("Player"), nullptr);
    EXPECT_TRUE(s.findPath("/GameControl/Hud/GameOver")->activeInHierarchy());
    EXPECT_FALSE(s.findPath("/GameControl/Hud/Victory")->activeInHierarchy());
    EXPECT_EQ(s.findPath("/GameControl/Hud/Victory/Coins")->getComponent<Label>()->text, "Coin Gained: 0");
    EXPECT_FALSE(store().hasKey("13"));
    EXPECT_EQ(fx.rt().result, "lost");
    EXPECT_EQ(StubBoss::created, 0);
}

TEST_F(LevelPlayTest, BossModeFromItsFilesHearsTheKillsAndTheVictory) {
    LevelFiles files(0.5f);
    ASSERT_EQ(engine::installContent(fx.rt(), files.root), std::nullopt);
    ASSERT_EQ(fx.app.loadScene("9999"), std::nullopt);
    Scene& s = fx.scene();
    LevelControl* control = LevelControl::findController(s);
    // The stubs find the controller through its base type; this makes sure that they get the one
    // of boss mode.
    ASSERT_NE(dynamic_cast<bossmodegamecontrol*>(control), nullptr);
    while (fx.rt().time.time < 17.4) fx.step(1, 1.0f / 60.0f);
    // Three kills were reported at 10 points each, paying 3 coins. The two loops stop at 17.4 and
    // 17.6 s, on either side of the moment when the victory panel opens.
    EXPECT_EQ(control->score, 30);
    EXPECT_EQ(store().getInt("unlock"), 3);
    EXPECT_EQ(StubBoss::created, 1);
    EXPECT_FALSE(s.findPath("/GameControl/Hud/Victory")->activeInHierarchy());
    while (fx.rt().time.time < 17.6) fx.step(1, 1.0f / 60.0f);
    EXPECT_TRUE(s.findPath("/GameControl/Hud/Victory")->activeInHierarchy());
    EXPECT_FALSE(s.findPath("/GameControl/Hud/Victory/X2")->activeInHierarchy());
    // The scene is named 9999, which as a campaign level would open 10000. Boss mode must not
    // write such a flag.
    EXPECT_FALSE(store().hasKey("10000"));
    EXPECT_EQ(fx.rt().result, "won");
}

// ---- the shipped game ----------------------------------------------------------------------

// The shipped scenes and templates, stepped at 50 frames a second of real time; a paused game
// does not move its clock, so runs here count frames rather than game seconds.
struct ShippedGame {
    SceneFixture fx;

    ShippedGame() {
        // A constructor cannot use ASSERT, which returns from the function around it, so a failed
        // installation is thrown and ends the test.
        if (auto err = engine::installContent(fx.rt(), engine::defaultAssetsFolder())) throw std::runtime_error(*err);
    }
    engine::Runtime& rt() { return fx.rt(); }
    engine::ProgressStore& store() { return rt().store(); }
    Scene& scene() { return fx.scene(); }
    const std::string& current() { return rt().scenes().currentName(); }
    // A failed ASSERT leaves this function, not the test that called it. The step after loading
    // lets the new scene run its first frame before a test looks at it.
    void open(const std::string& name) {
        ASSERT_EQ(fx.app.loadScene(name), std::nullopt);
        fx.step();
    }
    // Rounds to the nearest whole number of frames, so that 1.2 s gives 60 and not 59 when the
    // product falls slightly short.
    void frames(float seconds) { fx.step(static_cast<int>(seconds * 50.0f + 0.5f)); }
    bool shown(const std::string& path) {
        GameObject* o = scene().findPath(path);
        return o && o->activeInHierarchy();
    }
    // Meant for campaign scenes. Boss mode has a controller of another type, so tests covering
    // both fetch LevelControl instead.
    GameControl& level() { return *scene().findWithTag("GameControl")->getComponent<GameControl>(); }
    // A finger taps the button where it is drawn; fails if it is not drawn or something covers it.
    void press(const std::string& path) {
        GameObject* o = scene().findPath(path);
        ASSERT_NE(o, nullptr) << path;
        auto* button = o->getComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << path;
        // The layout is worked out anew for each press, because panels that opened or closed since
        // the last one move and cover widgets.
        const auto elements = engine::layoutUi(scene(), rt().screenSize);
        const engine::UiElement* e = engine::findElement(elements, button);
        ASSERT_NE(e, nullptr) << path << " is not drawn";
        const glm::vec2 p = e->rect.center();
        const engine::UiElement* top = engine::hitTest(elements, p);
        ASSERT_TRUE(top && top->widget == button) << path << " is covered";
        // Press and release go into separate frames, as with a real finger, so the game sees the
        // touch begin before it ends.
        rt().input().touchEvent(0, engine::TouchPhase::Began, p);
        fx.step();
        rt().input().touchEvent(0, engine::TouchPhase::Ended, p);
        fx.step();
    }
    void escape() {
        rt().input().keyEvent(engine::Key::Escape, true);
        fx.step();
        // Without the release the key would stay down and a later call would not be a new key
        // press.
        rt().input().keyEvent(engine::Key::Escape, false);
        fx.step();
    }
};

// Leaving a paused level has to set the time scale back to 1, or the next scene would stand still.
// Two scenes, two ways to pause and three ways out make twelve runs, each in a fresh game.
TEST(ShippedLevel, EveryWayOutOfAPausedLevelLeavesTheGameRunning) {
    struct Pause {
        const char* name;
        std::function<void(ShippedGame&)> pause;
    };
    const Pause pauses[] = {
        {"pause button", [](ShippedGame& g) { g.press("/PauseCanvas/PauseButton"); }},
        {"focus loss",
         [](ShippedGame& g) {
             g.rt().input().focusLostEvent();
             g.fx.step();
         }},
    };
    struct Exit {
        const char* name;
        std::function<void(ShippedGame&)> leave;
        bool toMenu;
    };
    const Exit exits[] = {
        {"escape", [](ShippedGame& g) { g.escape(); }, true},
        {"home", [](ShippedGame& g) { g.press("/PauseCanvas/PausePanel/Home"); }, true},
        {"restart", [](ShippedGame& g) { g.press("/PauseCanvas/PausePanel/Restart"); }, false},
    };
    // Something each scene does on its own clock, not yet done when it starts.
    struct Timed {
        float seconds;
        std::function<bool(ShippedGame&)> done;
    };
    // These probes name something a running scene does by itself after some time. It tells a live
    // scene from a frozen one without touching it.
    const Timed menuGun{5.5f, [](ShippedGame& g) { return g.scene().find("MenuBullet") != nullptr; }};
    const Timed forwardHint{1.2f, [](ShippedGame& g) { return g.shown("/GameControl/Hud/ForwardHint/Text"); }};
    const Timed bossWave{3.0f, [](ShippedGame& g) { return g.scene().countWithTag("astro") > 0; }};
    struct Level {
        const char* scene;
        const Timed& again;
    };
    for (const Level& l : {Level{"12", forwardHint}, Level{"9999", bossWave}})
        for (const Pause& p : pauses)
            for (const Exit& x : exits) {
                SCOPED_TRACE(std::string(l.scene) + ", " + p.name + ", " + x.name);
                ShippedGame g;
                g.open(l.scene);
                g.frames(0.5f);
                p.pause(g);
                ASSERT_EQ(g.rt().time.timeScale, 0.0f);
                ASSERT_TRUE(g.shown("/PauseCanvas/PausePanel"));
                x.leave(g);
                ASSERT_EQ(g.current(), x.toMenu ? "Menu" : l.scene);
                EXPECT_EQ(g.rt().time.timeScale, 1.0f);
                const Timed& t = x.toMenu ? menuGun : l.again;
                // Not done yet right after leaving, so the scene really started afresh and the
                // later success comes from the frames in between.
                EXPECT_FALSE(t.done(g));
                const double before = g.rt().time.time;
                g.frames(t.seconds);
                // The clock has to move as far as the frames run. In a scene left paused the
                // difference would be 0.
                EXPECT_NEAR(g.rt().time.time - before, t.seconds, 0.05);
                EXPECT_TRUE(t.done(g));
            }
}

// Six rating points are one short of the third star and offer no bonus; seven open it. Taking the
// offer pays 300 into the balance, from 40 to 340, and sends a coin flying to the number.
TEST(ShippedLevel, AThreeStarVictoryOffersTheBonusOnceAndItsCoinFliesToTheBalance) {
    for (int rating : {6, 7}) {
        SCOPED_TRACE(rating);
        ShippedGame g;
        g.store().setInt("unlock", 40);
        g.open("12");
        g.level().yildizpuanlama = rating;
        g.level().zafer();
        // Past the 3 s until the panel and the three further seconds in which the stars appear.
        g.frames(6.2f);
        const std::string victory = "/GameControl/Hud/Victory";
        ASSERT_TRUE(g.shown(victory + "/Balance"));
        EXPECT_EQ(g.scene().findPath(victory + "/Balance/Value")->getComponent<Label>()->text, "40");
        if (rating < 7) {
            EXPECT_FALSE(g.shown(victory + "/Slot3/Star3"));
            EXPECT_FALSE(g.shown(victory + "/Slot3/Star3/Bonus/Open"));
            continue;
        }
        ASSERT_TRUE(g.shown(victory + "/Slot3/Star3/Shape"));
        EXPECT_FALSE(g.shown(victory + "/Slot3/Star3/Bonus/Reward"));
        g.press(victory + "/Slot3/Star3/Bonus/Open");
        EXPECT_TRUE(g.shown(victory + "/Slot3/Star3/Bonus/Shade"));
        EXPECT_TRUE(g.shown(victory + "/Slot3/Star3/Bonus/Reward"));
        EXPECT_EQ(g.store().getInt("unlock"), 40) << "opening pays nothing";
        // Two fingers let go of the collect button in the same frame: it pays once.
        const auto elements = engine::layoutUi(g.scene(), g.rt().screenSize);
        const auto* collect = g.scene().findPath(victory + "/Slot3/Star3/Bonus/Reward/Collect")->getComponent<engine::Button>();
        const glm::vec2 p = engine::findElement(elements, collect)->rect.center();
        ASSERT_EQ(engine::hitTest(elements, p)->widget, collect);
        for (int finger : {0, 1}) g.rt().input().touchEvent(finger, engine::TouchPhase::Began, p);
        g.fx.step();
        for (int finger : {0, 1}) g.rt().input().touchEvent(finger, engine::TouchPhase::Ended, p);
        g.fx.step();
        // A payment for each finger would have made 640.
        EXPECT_EQ(g.store().getInt("unlock"), 340);
        EXPECT_FALSE(g.shown(victory + "/Slot3/Star3/Bonus")) << "the offer goes once it is taken";
        EXPECT_TRUE(g.shown(victory + "/Slot3/Star3/Shape"));
        EXPECT_TRUE(g.shown(victory + "/Next"));

        GameObject* coin = g.scene().find("HudCoin");
        ASSERT_NE(coin, nullptr);
        auto* cam = engine::Camera::main(g.scene());
        // Gives the centre of a widget on the screen as it is laid out now, so it can be compared
        // with the coin's place in the world once the camera has projected it.
        const auto where = [&](GameObject& o) {
            const auto elements = engine::layoutUi(g.scene(), g.rt().screenSize);
            return engine::findElement(elements, o.getComponent<engine::Widget>())->rect.center();
        };
        const glm::vec2 goal = where(*g.scene().findPath(victory + "/Balance/Value"));
        const glm::vec2 from = glm::vec2(cam->worldToScreen(coin->transform().position()));
        g.frames(1.0f);
        const glm::vec2 at = glm::vec2(cam->worldToScreen(coin->transform().position()));
        // Makes sure that the coin starts well away from the number; otherwise the check of its
        // landing, measured against this distance, would say little.
        EXPECT_GT(glm::length(from - goal), 100.0f);
        // The end is fixed when the flight starts; the camera's push-in under the tapping finger
        // eases off meanwhile, which moves what the camera shows by a few per cent.
        EXPECT_LT(glm::length(at - goal), 0.1f * glm::length(from - goal));
        EXPECT_EQ(g.scene().findPath(victory + "/Balance/Value")->getComponent<Label>()->text, "340");
        g.frames(7.0f);
        EXPECT_EQ(g.scene().find("HudCoin"), nullptr) << "the coin does not stay";
        EXPECT_EQ(g.store().getInt("unlock"), 340);
    }
}

// The counter rises to the next level and does not fall back: absent or 5 becomes 13, 13 stays and
// 30 stays 30, so winning an old level again locks nothing.
TEST(ShippedLevel, VictoryMovesTheLevelSelectCounterUpOnlyAndTheMenuOpensFromBoth) {
    struct Case {
        int before;  // 0: absent
        int after;
    };
    for (const Case& c : {Case{0, 13}, Case{5, 13}, Case{13, 13}, Case{30, 30}}) {
        SCOPED_TRACE(c.before);
        ShippedGame g;
        if (c.before) g.store().setInt("seviyeac", c.before);
        g.open("12");
        g.level().zafer();
        EXPECT_EQ(g.store().getInt("13"), 1);
        EXPECT_EQ(g.store().getInt("seviyeac"), c.after);
        if (c.before) continue;
        // Fresh store: the counter opens 2 to 12 and the flag 13, on the same level buttons.
        g.open("Menu");
        g.press("/MenuCanvas/Play");
        g.fx.step();
        std::map<int, bool> open;
        // The objects of the level buttons are named by their number, which is what lets the test
        // sort them by level.
        for (const auto& o : g.scene().objects())
            if (o->getComponent<locksystem1>()) open[std::stoi(o->name())] = o->getComponent<engine::Button>()->interactable;
        ASSERT_EQ(open.size(), 60u);
        for (const auto& [n, usable] : open) EXPECT_EQ(usable, n <= 13) << "level " << n;
    }
}

}  // namespace

namespace {

// The second operand is a long long, so it can lie far outside int. Sums beyond a limit stop
// there: INT_MAX + 20 stays INT_MAX, and INT_MAX + LLONG_MIN ends at INT_MIN.
TEST(SaturatingTest, SumsStayWithinTheRangeOfInt) {
    const struct {
        int a;
        long long b;
        int sum;
    } cases[] = {{1, 2, 3},           {INT_MAX, 1, INT_MAX},        {INT_MAX, 20, INT_MAX}, {INT_MIN, -1, INT_MIN},
                 {INT_MIN, 1, INT_MIN + 1}, {0, LLONG_MAX, INT_MAX}, {0, LLONG_MIN, INT_MIN}, {INT_MAX, LLONG_MIN, INT_MIN}};
    for (const auto& c : cases) EXPECT_EQ(saturating::add(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

// Every stored key at the end of its range, every mode played a few seconds by the autopilot:
// nothing wraps (the sanitized build reports any signed overflow and stops).
TEST(ExtremeStoreTest, EveryModePlaysWithEachStoredNumberAtTheEndOfItsRange) {
    const char* keys[] = {"unlock",       "inscore",     "2",           "30",          "61",         "seviyeac",
                          "endlessac",    "bossac",      "bosslevel",   "secretweaponshangar", "hangioyuncu",
                          "hangiupgrade", "sahnehafiza", "upgradeacma", "hangaracma",  "secretacma", "mesaj3",
                          "bonussayisi",  "falsemi",     "baslangıc"};
    const char* modes[] = {"intro", "Menu", "Credits", "1pre", "1", "37", "60", "9999", "Endless", "demo", "gecis"};
    for (const int extreme : {INT_MAX, INT_MIN}) {
        // The fighter and upgrade choices at the end of their range place no fighter at all, which
        // would hide the fighter's own counters; so each extreme is played both ways.
        for (const bool validChoices : {true, false}) {
            for (const char* mode : modes) {
                SCOPED_TRACE(std::string(mode) + (extreme > 0 ? " at INT_MAX" : " at INT_MIN") +
                             (validChoices ? "" : ", choices too"));
                SceneFixture fx;
                ASSERT_EQ(engine::installContent(fx.rt(), engine::defaultAssetsFolder()), std::nullopt);
                engine::ProgressStore& store = fx.rt().store();
                // Each key gets the extreme first; the two choices are then put back to valid
                // values in half of the runs. In this order the override holds.
                for (const char* key : keys) store.setInt(key, extreme);
                store.setFloat("sesseviye", extreme > 0 ? 1e30f : -1e30f);
                if (validChoices) {
                    store.setInt("hangioyuncu", 3);
                    store.setInt("hangiupgrade", 7);
                }
                // Attached before the scene is loaded, so the autopilot plays from the first
                // frame.
                Autopilot::attach(fx.app);
                ASSERT_EQ(fx.app.loadScene(mode), std::nullopt);
                fx.run(6.0f);
                // Checked for the upper end alone: starting at INT_MAX, a negative value can come
                // only from a wrap, while starting at INT_MIN a negative value is normal.
                if (extreme > 0) {
                    EXPECT_GE(store.getInt("unlock"), 0) << "the balance wrapped";
                    EXPECT_GE(store.getInt("inscore"), 0) << "the score wrapped";
                }
            }
        }
    }
}

}  // namespace

// After a defeat, whatever the player left behind may still destroy things, but the level stays
// lost: no score, no boss on its way, no victory panel over the defeat's.
TEST(ShippedLevel, AfterGameOverLeftBehindKillsEarnNothingAndBringNoBossOrVictory) {
    ShippedGame g;
    g.open("20");
    GameControl& gc = g.level();
    // Two kills are reported below. If the first one still counted, it would reach the threshold
    // and call the boss.
    gc.score = gc.setdeger - 10;  // one more kill would call the boss
    const std::size_t bosses = g.scene().countWithTag("boss");  // the templates'
    gc.GameOver();
    g.frames(0.1f);
    // Kills by what was left behind reach the controller as every hull reports them: a rock's
    // score, then the boss's victory.
    gc.ScoreUp(10);
    gc.ScoreUp(10);
    gc.zafer();
    // Long enough for a boss, due 4 s after its call, and for a victory panel, due after 3 s, to
    // show up if either had been let through.
    g.frames(6.0f);
    EXPECT_EQ(gc.score, gc.setdeger - 10);
    EXPECT_EQ(g.scene().countWithTag("boss"), bosses);
    EXPECT_FALSE(gc.zaferkontrol);
    EXPECT_FALSE(g.shown("/GameControl/Hud/Victory"));
    EXPECT_TRUE(g.shown("/GameControl/Hud/GameOver"));
    EXPECT_EQ(g.rt().result, "lost");
}

// An end panel takes the pause button with it, in a level and in boss mode: a pause opened over
// the panel would cover its buttons.
TEST(ShippedLevel, AnEndPanelTakesThePauseButtonAway) {
    for (const char* level : {"3", "9999"}) {
        for (const bool won : {false, true}) {
            SCOPED_TRACE(std::string(level) + (won ? " won" : " lost"));
            ShippedGame g;
            g.open(level);
            ASSERT_TRUE(g.shown("/PauseCanvas/PauseButton"));
            engine::GameObject* control = g.scene().findWithTag("GameControl");
            ASSERT_NE(control, nullptr);
            // Fetched as the base type, since level 3 and scene 9999 have different controllers
            // that share the two endings.
            LevelControl* lc = control->getComponent<LevelControl>();
            ASSERT_NE(lc, nullptr);
            if (won) lc->zafer(); else lc->GameOver();
            // Covers the longer of the two delays, the 3 s before the victory panel opens.
            g.frames(4.0f);
            EXPECT_FALSE(g.shown("/PauseCanvas/PauseButton"));
        }
    }
}
