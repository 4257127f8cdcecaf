/*
 * Drives the enemy behaviours inside a small running scene and checks what they do to tags, hit
 * points, score, timers and positions. The usual path is that a test builds an arena, instantiates
 * a template carrying the behaviour, drops tagged volumes onto it, steps the fixture, and then
 * reads back the live objects, the tag counts and the calls recorded by the level controller.
 * Contacts and spawns show only after a step, so setup comes before stepping and checks after it.
 * Objects that may die are held through refs, which test false once the object is gone. The last
 * group runs the same kind of checks on prefabs copied from the assets folder into a library
 * shared by those tests.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Assets/Scripts/Enemies/Asteroid.h"
#include "Assets/Scripts/Enemies/AsteroidMove.h"
#include "Assets/Scripts/Enemies/Destroy.h"
#include "Assets/Scripts/Enemies/FxEraser.h"
#include "Assets/Scripts/Level/LevelControl.h"
#include "Assets/Scripts/Level/Limits.h"
#include "Assets/Scripts/Enemies/arabospatlama.h"
#include "Assets/Scripts/Enemies/bmbk.h"
#include "Assets/Scripts/Enemies/bossates.h"
#include "Assets/Scripts/Enemies/bossbonus.h"
#include "Assets/Scripts/Enemies/bosscontrol.h"
#include "Assets/Scripts/Enemies/bosshareket.h"
#include "Assets/Scripts/Enemies/bosspatlama.h"
#include "Assets/Scripts/Enemies/bro36hareket.h"
#include "Assets/Scripts/Enemies/broolustur.h"
#include "Assets/Scripts/Enemies/brotemas.h"
#include "Assets/Scripts/Enemies/dusmanates.h"
#include "Assets/Scripts/Enemies/dusmanatesivurma.h"
#include "Assets/Scripts/Enemies/dusmanroketkod.h"
#include "Assets/Scripts/Enemies/etkiyoket.h"
#include "Assets/Scripts/Enemies/extra1script.h"
#include "Assets/Scripts/Enemies/galagagemipatlama.h"
#include "Assets/Scripts/Enemies/galagascript.h"
#include "Assets/Scripts/Enemies/gemipatlama.h"
#include "Assets/Scripts/Enemies/ikincidusmanhareket.h"
#include "Assets/Scripts/Enemies/isinlanma.h"
#include "Assets/Scripts/Enemies/karadelik.h"
#include "Assets/Scripts/Enemies/karadelik1.h"
#include "Assets/Scripts/Enemies/lev3plan.h"
#include "Assets/Scripts/Enemies/lev54spawn.h"
#include "Assets/Scripts/Enemies/planAolusturma.h"
#include "Assets/Scripts/Enemies/planAscript.h"
#include "Assets/Scripts/Enemies/planBolusturma.h"
#include "Assets/Scripts/Enemies/planBscript.h"
#include "Assets/Scripts/Enemies/planbolum.h"
#include "Assets/Scripts/Enemies/portal29.h"
#include "Assets/Scripts/Enemies/seviye1gemipatlama.h"
#include "Assets/Scripts/Player/shakeScript1.h"
#include "Assets/Scripts/Enemies/yokedici.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/Body.h"
#include "engine/physics/Trigger.h"
#include "engine/render/Animator.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Text3D.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Ref;
using engine::Scene;
using testing_support::SceneFixture;

namespace {

// The scalar part comes first in this constructor, so this means no rotation.
const glm::quat kIdentity(1, 0, 0, 0);
// A frame time whose sums are exact in binary, for tests that count frames to a deadline.
constexpr float kExactDt = 1.0f / 32.0f;

// The level controller as the enemies see it; records what they report.
class LevelStub : public LevelControl {
public:
    ENGINE_COMPONENT(LevelStub)
    std::vector<std::string> calls;
    // Adds the points and also records the event, so a test can tell a reported score from a
    // behaviour that writes the score field directly.
    void scored(int v) override {
        score += v;
        calls.push_back("ScoreUp " + std::to_string(v));
    }
    // Only records the call. The scene keeps running, so a test can go on stepping and look at
    // what happens after the fighter is lost.
    void GameOver() override { calls.push_back("GameOver"); }
    // Raises the flag as well as recording the call, because some behaviours poll zaferkontrol and
    // would otherwise not notice the victory.
    void won() override {
        zaferkontrol = true;
        calls.push_back("zafer");
    }
};

// A running arena with a level controller, a camera shake, and effect templates whose copies
// are counted by their tags.
struct Arena {
    // Declared first, so it is destroyed last: the refs and template handles below go before the
    // fixture whose scene they point into.
    SceneFixture fx;
    Ref<LevelStub> level;
    Ref<engine::Animator> cam;
    engine::Template probe, blowFx, playerBlow, impact;

    // The extra setup runs inside the same load callback, after the controller, camera and effect
    // templates exist, so it can already use them. Objects that must be present when the scene
    // starts belong there rather than after construction.
    explicit Arena(const std::function<void(Scene&)>& more = {}, const std::string& name = "arena") {
        fx.load(name, [&](Scene& s) {
            GameObject& gc = s.create("GameControl");
            gc.setTag("GameControl");
            level = &gc.addComponent<LevelStub>();
            GameObject& c = s.create("camera");
            c.setTag("ScreenShake");
            auto& anim = c.addComponent<engine::Animator>();
            // No motions: a fired shake trigger stays set for the test to read.
            anim.motionParams.clear();
            anim.motionKinds.clear();
            anim.motionOffsets.clear();
            anim.motionTimes.clear();
            c.addComponent<shakeScript1>().camAnim = &anim;
            cam = &anim;
            // One kinematic body with a small volume stands in for every other party of a contact.
            // Being kinematic, it stays where a test puts it, and its radius of 0.5 adds to the
            // other volume's radius when judging whether two of them overlap.
            GameObject& p = s.createTemplate("probe");
            p.addComponent<engine::Body>().kinematic = true;
            p.addComponent<engine::Trigger>().radius = 0.5f;
            probe = &p;
            blowFx = &s.createTemplate("blow");
            // Each effect has its own tag, so counting a tag tells which explosion was spawned and
            // how often.
            blowFx->setTag("fxEnemy");
            playerBlow = &s.createTemplate("playerBlow");
            playerBlow->setTag("fxPlayer");
            impact = &s.createTemplate("impact");
            impact->setTag("fxImpact");
            if (more) more(s);
        });
    }

    Scene& scene() { return fx.scene(); }
    std::size_t count(const char* tag) { return scene().countWithTag(tag); }
    // Reads the shake trigger and clears it, so each call answers for the time since the previous
    // one. Calling it twice in a row gives false the second time.
    bool shook() {
        const bool s = cam->getTrigger("shake");
        cam->resetTrigger("shake");
        return s;
    }
    // A volume with a body and the given tag, live from now on.
    GameObject& hit(const std::string& tag, glm::vec3 pos = {}) {
        // The tag is set on the copy, not on the probe template, so one template serves for every
        // tag. The default position is also the default of spawn, which makes the two overlap at
        // the next step.
        GameObject* o = scene().instantiate(*probe, pos, kIdentity);
        o->setTag(tag);
        return *o;
    }
    // A template with a body and a volume, for a behaviour added by the caller.
    GameObject& shipTemplate(const std::string& tag = "astro") {
        // Each call makes a fresh template, so components added by one caller do not turn up on
        // ships made for another.
        GameObject& t = scene().createTemplate("ship");
        t.setTag(tag);
        t.addComponent<engine::Body>();
        t.addComponent<engine::Trigger>().radius = 1.0f;
        return t;
    }
    template <class T>
    T& spawn(int can, glm::vec3 pos = {}, const std::string& tag = "astro") {
        // The fields are filled in on the template before it is instantiated, so the copy has its
        // hit points and effects from its first moment. The component is then looked up on the
        // copy, since hull still belongs to the template and changing it would not touch the live
        // ship.
        GameObject& t = shipTemplate(tag);
        T& hull = t.addComponent<T>();
        hull.can = can;
        hull.blowFx = blowFx;
        hull.PlayerBlow = playerBlow;
        hull.mermipatlamasiiki = impact;
        return *scene().instantiate(t, pos, kIdentity)->getComponent<T>();
    }
    template <class T>
    T& place(glm::vec3 pos = {}, const std::string& tag = "Untagged") {
        // Gives the object neither body nor volume, so it suits behaviours that work by time or
        // position alone. Callers set the fields on the live component it returns, before the
        // first step.
        GameObject& t = scene().createTemplate("thing");
        t.setTag(tag);
        t.addComponent<T>();
        return *scene().instantiate(t, pos, kIdentity)->getComponent<T>();
    }
};

using Make = EnemyHull& (*)(Arena&, int);
// Gives spawn one plain signature whatever the hull type, so that the case tables can store it as
// a function pointer. T has to derive from EnemyHull for the return to compile.
template <class T>
EnemyHull& make(Arena& a, int can) {
    return a.spawn<T>(can);
}

// ---- Which tags are hits ------------------------------------------------------------------

struct TagCase {
    const char* tag;
    int shipCan;       // a hit-point ship's `can` after the contact, from 10
    bool destroyHit;   // Destroy counts it
    int bossCan;       // a boss's `can` after the contact, from 10
};

// Every tag is tried against three kinds of hull, because each ignores a different set. For
// example, hizlimittag halves a hit-point ship from 10 to 5, kills a Destroy outright and costs a
// boss one point, leaving 9.
TEST(EnemyContacts, EachIgnoreSetCountsExactlyTheTagsOutsideIt) {
    const TagCase cases[] = {
        {"mermi", 9, true, 9},          {"rexmermi", 9, true, 9},       {"Player", 9, true, 9},
        {"dunya", 9, true, 9},          {"Untagged", 9, true, 9},       {"plantag", 9, true, 9},
        {"Limit", 10, false, 10},       {"astro", 10, false, 10},       {"bonus", 10, false, 10},
        {"boss", 10, false, 9},         {"karadelik", 10, false, 9},    {"kalkan", 10, true, 9},
        {"yesillazer", 10, true, 10},   {"yokedici", 10, true, 10},     {"saglimit", 10, true, 9},
        {"sollimit", 10, true, 9},      {"tavanlimittag", 10, true, 9}, {"hizlimittag", 5, true, 9},
        {"kalkanbonustag", 10, false, 10}, {"surebonustag", 10, false, 10}, {"laserbonustag", 10, false, 10},
        {"simsekbonustag", 10, false, 10}, {"alevbonustag", 10, false, 10}, {"jammertag", 10, false, 10},
        {"rokettag", 10, false, 10},    {"buzbonustag", 10, false, 10}, {"bomber", 10, false, 10},
    };
    for (const TagCase& c : cases) {
        SCOPED_TRACE(c.tag);
        {
            // Each hull gets its own arena, so a score, a hidden shield or a leftover probe from
            // one block cannot colour the next.
            Arena a;
            // Held as a ref because the shield removes the ship during the step; a plain reference
            // would then dangle.
            Ref<seviye1gemipatlama> ship = &a.spawn<seviye1gemipatlama>(10);
            Ref<GameObject> other = &a.hit(c.tag);
            a.fx.step();
            // Only the shield takes a ship away without a hit.
            EXPECT_EQ(ship ? ship->can : -1, std::string(c.tag) == "kalkan" ? -1 : c.shipCan);
            // Only a drop of exactly one point is an ordinary hit that uses up the other object.
            // The speed line leaves 5 and the shield row says 10, so both come out as not counted
            // and the other object is expected to stay.
            const bool counted = c.shipCan == 9;
            // The shield is hidden, never destroyed; the planet is never destroyed.
            const bool kept = !counted || std::string(c.tag) == "dunya";
            EXPECT_EQ(bool(other), kept);
        }
        {
            Arena a;
            Ref<GameObject> single = &a.spawn<Destroy>(1).gameObject();
            Ref<GameObject> other = &a.hit(c.tag);
            a.fx.step();
            EXPECT_EQ(!single, c.destroyHit);
            // Unlike the hit-point ship, a Destroy takes the shield with it: kalkan counts as a
            // hit here, and dunya is the one counted tag whose object must survive.
            EXPECT_EQ(!other, c.destroyHit && std::string(c.tag) != "dunya");
            EXPECT_EQ(a.level->score, c.destroyHit ? 10 : 0);
        }
        {
            Arena a;
            // One contact cannot use up ten points, so a plain reference to the boss stays valid
            // through the step.
            auto& boss = a.spawn<bosspatlama>(10, {}, "boss");
            Ref<GameObject> other = &a.hit(c.tag);
            a.fx.step();
            EXPECT_EQ(boss.can, c.bossCan);
            EXPECT_EQ(!other, c.bossCan == 9 && std::string(c.tag) != "dunya");
        }
    }
}

// The halving is integer division that truncates toward zero: 7 gives 3, 1 gives 0, and -3 gives
// -1, where rounding down would give -2.
TEST(EnemyContacts, SpeedLineHalvesTowardZeroAndTheNextHitKillsFromZero) {
    for (auto [before, after] : {std::pair{7, 3}, std::pair{1, 0}, std::pair{-3, -1}}) {
        Arena a;
        auto& ship = a.spawn<seviye1gemipatlama>(before);
        a.hit("hizlimittag");
        a.fx.step();
        EXPECT_EQ(ship.can, after) << before;
    }
    // Halving 1 leaves 0, yet the ship neither dies nor scores, since the speed line is not a hit.
    // The bullet that follows must still kill it, so a ship's death cannot depend on landing on
    // exactly 0.
    Arena a;
    auto& ship = a.spawn<seviye1gemipatlama>(1);
    Ref<GameObject> self = &ship.gameObject();
    a.hit("hizlimittag");
    a.fx.step();
    EXPECT_TRUE(a.level->calls.empty());
    a.hit("mermi");
    a.fx.step();
    EXPECT_FALSE(self);
    EXPECT_EQ(a.level->calls, std::vector<std::string>{"ScoreUp 10"});
}

// ---- Deaths ---------------------------------------------------------------------------------

struct DeathCase {
    // One row per hull type. A delay of 0 means the object is gone and its explosion spawned
    // within the step of the last hit.
    const char* kind;
    Make make;
    int hitsToKill;
    float delay;      // before the explosion
    bool shakes;
};

// Every kind starts with 3 in can. Four of them need three bullets, while Destroy ignores the
// number and dies on the first.
TEST(EnemyDeaths, EachKindDiesOnItsLastHitOnceWithItsDelayAndShake) {
    const DeathCase cases[] = {
        {"gemipatlama", &make<gemipatlama>, 3, 0.3f, true},
        {"galagagemipatlama", &make<galagagemipatlama>, 3, 0.3f, true},
        {"arabospatlama", &make<arabospatlama>, 3, 0.3f, false},
        {"seviye1gemipatlama", &make<seviye1gemipatlama>, 3, 0.0f, false},
        {"Destroy", &make<Destroy>, 1, 0.0f, true},
    };
    for (const DeathCase& c : cases) {
        SCOPED_TRACE(c.kind);
        Arena a;
        EnemyHull& e = c.make(a, 3);
        Ref<GameObject> self = &e.gameObject();
        // Moved away from the origin after spawning, so the bullets have to be aimed at the same
        // spot.
        e.gameObject().transform().setPosition({2, 0, 5});
        for (int i = 0; i < c.hitsToKill; ++i) {
            // A fresh bullet for each hit: the one that struck must be used up in the same step,
            // or it would linger inside the ship.
            Ref<GameObject> bullet = &a.hit("mermi", {2, 0, 5});
            a.fx.step();
            EXPECT_FALSE(bullet);
        }
        // The points are booked at the last hit itself, before any delay has run.
        EXPECT_EQ(a.level->calls, std::vector<std::string>{"ScoreUp 10"});
        // During the delay the ship is still in the scene but its volume is off, so nothing can
        // hit it again. The explosion and the shake both wait for the end of the delay.
        if (c.delay > 0.0f) {
            ASSERT_TRUE(self);
            EXPECT_FALSE(self->getComponent<engine::Trigger>()->enabled());
            EXPECT_EQ(a.count("fxEnemy"), 0u);
            EXPECT_FALSE(a.shook());
            // Brackets the deadline: for a delay of 0.3 the ship must still exist after 0.25 s and
            // be gone after 0.31 s.
            a.fx.run(c.delay - 0.05f);
            EXPECT_TRUE(self);
            a.fx.run(0.06f);
        }
        EXPECT_FALSE(self);
        EXPECT_EQ(a.count("fxEnemy"), 1u);
        EXPECT_EQ(a.shook(), c.shakes);
        // A further second shows that neither the score nor the explosion comes a second time.
        a.fx.run(1.0f);
        EXPECT_EQ(a.level->calls.size(), 1u);
        EXPECT_EQ(a.count("fxEnemy"), 1u);
    }
}

TEST(EnemyDeaths, KnockBackSpinsThePushesBackUpTheScreen) {
    Arena a;
    auto& ship = a.spawn<gemipatlama>(1);
    // The body can be watched after the fatal hit because a gemipatlama stays in the scene for its
    // 0.3 s delay.
    Ref<engine::Body> body = ship.gameObject().getComponent<engine::Body>();
    a.hit("mermi");
    a.fx.step();
    EXPECT_GT(glm::length(body->angularVelocity), 0.0f);
    // The spin is random, so only its limits are checked: more than nothing and at most 2, with a
    // little room for rounding.
    EXPECT_LE(glm::length(body->angularVelocity), 2.0f + 1e-5f);
    // The velocity is read one step later than the spin, and a positive z is up the screen.
    a.fx.step();
    EXPECT_GT(body->velocity.z, 0.0f);
}

TEST(EnemyDeaths, BulletsArrivingTogetherKillOnceAndKeepTheVolumeOff) {
    Arena a;
    auto& ship = a.spawn<gemipatlama>(1);
    Ref<GameObject> self = &ship.gameObject();
    a.hit("mermi");
    // Both bullets overlap the ship in the same step, at distances 0 and 0.3. The first uses up
    // the only hit point, so the second must neither score again nor start another explosion.
    a.hit("mermi", {0.3f, 0, 0});
    a.fx.step();
    EXPECT_EQ(a.level->calls, std::vector<std::string>{"ScoreUp 10"});
    EXPECT_FALSE(self->getComponent<engine::Trigger>()->enabled());
    // Runs past the 0.3 s delay, so a second explosion would have had time to appear.
    a.fx.run(0.5f);
    EXPECT_EQ(a.count("fxEnemy"), 1u);
}

TEST(EnemyDeaths, ADelayedExplosionCutShortBySweepNeverHappens) {
    Arena a;
    auto& ship = a.spawn<gemipatlama>(1);
    Ref<GameObject> self = &ship.gameObject();
    a.hit("mermi");
    a.fx.step();
    // Discards any shake so far, so the check at the end sees only one fired after the sweep.
    a.shook();
    // The pending explosion belongs to the ship and must go with it. The points were booked at the
    // hit and stay.
    a.scene().destroy(*self);  // the level-end sweep
    a.fx.run(1.0f);
    EXPECT_EQ(a.count("fxEnemy"), 0u);
    EXPECT_FALSE(a.shook());
    EXPECT_EQ(a.level->calls, std::vector<std::string>{"ScoreUp 10"});
}

// ---- The fighter and its shield -----------------------------------------------------------

struct RamCase {
    const char* kind;
    Make make;
    bool shakes;
};

// The fighter counts as one ordinary hit. With 2 points the ship survives at 1 and only the game
// ends; with 1 point the ship's score is reported first and the end of the game second.
TEST(EnemyContacts, FighterRammingEndsTheGameAndCostsOneHitPoint) {
    const RamCase cases[] = {
        {"gemipatlama", &make<gemipatlama>, true},
        {"galagagemipatlama", &make<galagagemipatlama>, true},
        {"arabospatlama", &make<arabospatlama>, false},
        {"seviye1gemipatlama", &make<seviye1gemipatlama>, false},
    };
    for (const RamCase& c : cases) {
        for (int can : {2, 1}) {
            SCOPED_TRACE(std::string(c.kind) + " can " + std::to_string(can));
            Arena a;
            EnemyHull& e = c.make(a, can);
            Ref<GameObject> self = &e.gameObject();
            // Placed off the ship's centre but well inside its volume, so the position check shows
            // that the blow appears at the fighter and not at the ship.
            Ref<GameObject> fighter = &a.hit("Player", {0.5f, 0, 0.5f});
            a.fx.step();
            EXPECT_FALSE(fighter);
            ASSERT_EQ(a.count("fxPlayer"), 1u);
            EXPECT_EQ(a.scene().findWithTag("fxPlayer")->transform().position(), glm::vec3(0.5f, 0, 0.5f));
            // The hull is read only in this branch. At can 1 a seviye1gemipatlama dies without
            // delay, and e would refer to a removed object.
            if (can == 2) {
                EXPECT_EQ(a.level->calls, std::vector<std::string>{"GameOver"});
                EXPECT_EQ(e.can, 1);
            } else {
                EXPECT_EQ(a.level->calls, (std::vector<std::string>{"ScoreUp 10", "GameOver"}));
            }
            // Ramming shakes the screen at once, even if the ship survives, whereas the shake of a
            // delayed death comes with the explosion.
            EXPECT_EQ(a.shook(), c.shakes);
            a.fx.run(0.5f);
            EXPECT_EQ(bool(self), can == 2);
        }
    }
}

TEST(EnemyContacts, ShieldBlowsTheShipUpWithoutPointsAndIsOnlyHidden) {
    Arena a;
    // Five hit points show that the shield does not take them one by one: a single touch ends the
    // ship, with no delay and no score. The position away from the origin proves that the effect
    // is placed at the ship.
    auto& ship = a.spawn<gemipatlama>(5, {3, 0, 3});
    Ref<GameObject> self = &ship.gameObject();
    Ref<GameObject> shield = &a.hit("kalkan", {3, 0, 3});
    a.fx.step();
    EXPECT_FALSE(self);
    ASSERT_TRUE(shield);
    EXPECT_FALSE(shield->activeSelf());
    ASSERT_EQ(a.count("fxEnemy"), 1u);
    EXPECT_EQ(a.scene().findWithTag("fxEnemy")->transform().position(), glm::vec3(3, 0, 3));
    EXPECT_TRUE(a.level->calls.empty());
}

// Hit-point ships ignore both of these tags, but for a Destroy they are hits like any other, and
// the object touched is destroyed along with it.
TEST(EnemyContacts, DestroyTakesAWallOrBoundWithItForPointsAndTwoShakesOnTheFighter) {
    for (const char* tag : {"yokedici", "saglimit"}) {
        Arena a;
        Ref<GameObject> single = &a.spawn<Destroy>(1).gameObject();
        Ref<GameObject> wall = &a.hit(tag);
        a.fx.step();
        EXPECT_FALSE(single) << tag;
        EXPECT_FALSE(wall) << tag;
        EXPECT_EQ(a.level->score, 10) << tag;
        EXPECT_TRUE(a.shook()) << tag;
    }
    // With the fighter, both explosions appear in the same step, and the points are reported
    // before the end of the game.
    Arena a;
    a.spawn<Destroy>(1);
    a.hit("Player");
    a.fx.step();
    EXPECT_EQ(a.level->calls, (std::vector<std::string>{"ScoreUp 10", "GameOver"}));
    EXPECT_EQ(a.count("fxPlayer"), 1u);
    EXPECT_EQ(a.count("fxEnemy"), 1u);
}

TEST(EnemyContacts, RexmermiLeavesItsImpactWhereTheProjectileWas) {
    Arena a;
    a.spawn<seviye1gemipatlama>(5);
    // The offset of 0.8 separates the projectile's place from the ship's centre at the origin, so
    // the impact's position tells which of the two was used.
    a.hit("rexmermi", {0.8f, 0, 0});
    a.fx.step();
    ASSERT_EQ(a.count("fxImpact"), 1u);
    EXPECT_EQ(a.scene().findWithTag("fxImpact")->transform().position(), glm::vec3(0.8f, 0, 0));
}

// ---- Bosses ---------------------------------------------------------------------------------

TEST(Bosses, LabelShowsHitPointsBeforeEachHitAndTheLastWins) {
    // The label is written before the point is taken off. Three hits on a boss of 3 therefore show
    // 3, 2 and 1, and 0 is never displayed.
    Arena a;
    auto& boss = a.spawn<bosspatlama>(3, {}, "boss");
    Ref<GameObject> self = &boss.gameObject();
    // The label is an object of its own, so its text can still be read after the last hit has
    // removed the boss.
    GameObject& label = a.scene().create("label");
    Ref<engine::Text3D> text = &label.addComponent<engine::Text3D>();
    boss.bosscantext = text;
    std::vector<std::string> shown;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(self);
        a.hit("mermi");
        a.fx.step();
        shown.push_back(text->text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_FALSE(self);
    // A boss reports the victory instead of points, and it goes without delay: explosion and shake
    // are there in the same step.
    EXPECT_EQ(a.level->calls, std::vector<std::string>{"zafer"});
    EXPECT_EQ(a.count("fxEnemy"), 1u);
    EXPECT_TRUE(a.shook());
}

// Hits still count down, from 0 to -3 here, but none of them is a last hit. This differs from the
// hit-point ships, which the next hit kills when they stand at 0.
TEST(Bosses, ABossOfZeroOrLessNeverDies) {
    Arena a;
    auto& boss = a.spawn<bosspatlama>(0, {}, "boss");
    Ref<GameObject> self = &boss.gameObject();
    for (int i = 0; i < 3; ++i) {
        a.hit("mermi");
        a.fx.step();
    }
    EXPECT_TRUE(self);
    EXPECT_EQ(boss.can, -3);
    EXPECT_TRUE(a.level->calls.empty());
}

TEST(Bosses, RammingTheLastHitPointWinsThenLoses) {
    Arena a;
    a.spawn<bosspatlama>(1, {}, "boss");
    a.hit("Player");
    a.fx.step();
    // The contact is worked through as a hit first, so the victory is recorded before the loss of
    // the fighter.
    EXPECT_EQ(a.level->calls, (std::vector<std::string>{"zafer", "GameOver"}));
    EXPECT_EQ(a.count("fxPlayer"), 1u);
}

// The score goes from 100 to 120 while the call list stays empty, which proves that the field was
// written without going through scored.
TEST(Bosses, TargetAddsTwentyToTheScoreFieldWithoutAScoreEvent) {
    Arena a;
    a.level->score = 100;
    auto& target = a.spawn<bmbk>(1, {}, "boss");
    Ref<GameObject> self = &target.gameObject();
    a.hit("mermi");
    a.fx.step();
    EXPECT_FALSE(self);
    EXPECT_EQ(a.level->score, 120);
    EXPECT_TRUE(a.level->calls.empty());
    EXPECT_EQ(a.count("fxEnemy"), 1u);
}

TEST(Bosses, MovesAtItsSpeedAndLandsExactlyOnTheWaypoint) {
    Arena a;
    GameObject& wp = a.scene().create("wp");
    wp.transform().setPosition({10, 0, 0});
    auto& mover = a.place<bosshareket>();
    // Equal lower and upper speeds leave the random draw a single outcome, so the distances below
    // are exact: 5 units after one second.
    mover.altspeed = mover.ustspeed = 5.0f;
    mover.movePoints = {&wp};
    a.fx.run(1.0f);
    EXPECT_NEAR(mover.transform().position().x, 5.0f, 1e-3f);
    // At 5 units a second the remaining 1.1 s would carry it to 10.5. It has to stop on the
    // waypoint instead, and the comparison is exact for that reason.
    a.fx.run(1.1f);
    EXPECT_EQ(mover.transform().position(), glm::vec3(10, 0, 0));
    EXPECT_EQ(mover.randomPos, 0);

    // With no waypoints there is nothing to pick from, and the mover must cope with the empty list
    // by staying put.
    auto& lost = a.place<bosshareket>({1, 0, 1});
    lost.altspeed = lost.ustspeed = 5.0f;
    a.fx.step(5);  // no waypoint: holds still
    EXPECT_EQ(lost.transform().position(), glm::vec3(1, 0, 1));
}

TEST(Bosses, SpawnerPicksTheBossOfTheScoreBand) {
    Arena a;
    auto& sp = a.place<bosscontrol>();
    // Holds the addresses of the fields, because bossFor returns a reference to the matching field
    // and the test compares identities, not contents.
    engine::Template* all[] = {&sp.boss1, &sp.boss2, &sp.boss3, &sp.boss4, &sp.boss5,
                               &sp.boss6, &sp.boss7, &sp.boss8, &sp.boss9, &sp.boss10};
    for (int i = 0; i < 10; ++i) *all[i] = &a.scene().createTemplate("boss" + std::to_string(i + 1));
    // Each pair sits on an edge: the upper bound belongs to the lower band, so 95 still gives boss
    // 2 and 96 gives boss 3. Negative scores fall into the first band, and everything above 605
    // into the last.
    const std::pair<int, int> cases[] = {{-50, 1}, {40, 1}, {41, 2}, {95, 2}, {96, 3}, {155, 3}, {156, 4},
                                         {205, 4}, {206, 5}, {245, 5}, {246, 6}, {305, 6}, {306, 7},
                                         {405, 7}, {406, 8}, {505, 8}, {506, 9}, {605, 9}, {606, 10}, {99999, 10}};
    for (auto [score, n] : cases) EXPECT_EQ(&sp.bossFor(score), all[n - 1]) << score;
}

// Lines of the debug log that read exactly `text`.
int logged(const std::string& path, const std::string& text) {
    std::ifstream in(path);
    int n = 0;
    // The comparison yields 0 or 1 and is added to the count. A line that merely contains the text
    // does not match.
    for (std::string line; std::getline(in, line);) n += line == text;
    return n;
}

TEST(Bosses, SpawnerWaitsForAClearArenaAndLeavesAfterTheVictory) {
    // The process id keeps test processes running at the same time from writing to each other's
    // log.
    const std::string logPath = testing::TempDir() + "enemies_bosscontrol_" + std::to_string(::getpid()) + ".log";
    const std::string wait = "Şart sağlamadı";
    Arena a;
    ASSERT_TRUE(a.fx.rt().log.open(logPath));
    auto& sp = a.place<bosscontrol>();
    Ref<GameObject> spawner = &sp.gameObject();
    GameObject& t = a.scene().createTemplate("boss2");
    // The boss carries the very tag the spawner waits to see gone. Templates are not part of the
    // tag count: the rock alone gives 1 below, although this template has the tag as well.
    t.setTag("astro");
    sp.boss2 = &t;
    // A score of 60 lies in the band from 41 to 95, which is the second boss.
    a.level->score = 60;
    // Far from everything else, so it touches nothing and matters only as one remaining enemy.
    Ref<GameObject> rock = &a.hit("astro", {30, 0, 30});
    a.fx.run(3.9f);
    EXPECT_EQ(logged(logPath, wait), 0);
    // The total is now 4.1 s. The waiting message was absent at 3.9 s, so the spawner starts
    // looking at about 4 s.
    a.fx.run(0.2f);
    const int first = logged(logPath, wait);
    EXPECT_GT(first, 0);
    a.fx.step(3);
    EXPECT_EQ(logged(logPath, wait), first + 3);  // once a frame while an enemy is left
    EXPECT_EQ(a.count("astro"), 1u);

    a.scene().destroy(*rock);
    // One step confirms that the arena is empty; the boss appears in the step after it.
    a.fx.step();
    EXPECT_EQ(a.count("astro"), 0u);
    a.fx.step();
    ASSERT_EQ(a.count("astro"), 1u);  // the boss of the score's band, where the spawner stands
    EXPECT_EQ(a.scene().findWithTag("astro")->name(), "boss2");
    // The arena would look clear again if the boss were not counted, so two more steps make sure
    // that only one is spawned.
    a.fx.step(2);
    EXPECT_EQ(a.count("astro"), 1u);

    // The flag clears the boss within one step. The spawner outlasts it and goes roughly half a
    // second later, hence the checks on either side of that moment.
    a.level->zaferkontrol = true;
    a.fx.step();
    EXPECT_EQ(a.count("astro"), 0u);
    a.fx.run(0.4f);
    EXPECT_TRUE(spawner);
    a.fx.run(0.2f);
    EXPECT_FALSE(spawner);
    // The runtime gets a fresh log before the file is removed, so the arena's teardown does not
    // write to the old one.
    a.fx.rt().log = engine::Log();
    std::remove(logPath.c_str());
}

// The waits bracket both deadlines: 4.9 and 5.1 s for the first pick-up, 54.9 and 55.1 s for the
// second.
TEST(Bosses, PickUpDropperFirstAfterFiveSecondsThenEveryFifty) {
    Arena a;
    auto& d = a.place<bossbonus>();
    d.bonus = &a.scene().createTemplate("pickup");
    d.bonus->setTag("bonus");
    a.fx.run(4.9f);
    EXPECT_EQ(a.count("bonus"), 0u);
    a.fx.run(0.2f);
    ASSERT_EQ(a.count("bonus"), 1u);
    const glm::vec3 p = a.scene().findWithTag("bonus")->transform().position();
    EXPECT_TRUE(p.x >= -7 && p.x <= 7 && p.z >= 35 && p.z <= 45 && p.y == 0) << p.x << " " << p.z;
    a.fx.run(49.8f);
    EXPECT_EQ(a.count("bonus"), 1u);
    a.fx.run(0.2f);
    EXPECT_EQ(a.count("bonus"), 2u);
}

// ---- Fire -----------------------------------------------------------------------------------

// Game times at which the copies of a tag appeared, polled frame by frame.
std::vector<double> spawnTimes(Arena& a, const char* tag, float seconds, float dt = 0.02f) {
    // Copies present at the start are not reported. Several that appear in one frame each get that
    // frame's time. The count is compared with the highest seen so far, so the tagged copies must
    // not vanish while polling, or later ones would go unnoticed.
    std::vector<double> times;
    std::size_t seen = a.count(tag);
    const double end = a.fx.rt().time.time + seconds;
    // The small margin stops rounding in the summed frame times from adding one frame too many.
    while (a.fx.rt().time.time < end - 1e-6) {
        a.fx.step(1, dt);
        for (std::size_t n = a.count(tag); seen < n; ++seen) times.push_back(a.fx.rt().time.time);
    }
    return times;
}

TEST(EnemyFire, GunFiresAfterOneAndAHalfSecondsThenEveryThree) {
    Arena a;
    GameObject& t = a.scene().createTemplate("gunship");
    auto& gun = t.addComponent<dusmanates>();
    gun.mermiobjesi = &a.scene().createTemplate("shot");
    gun.mermiobjesi->setTag("shot");
    Ref<GameObject> ship = a.scene().instantiate(t, {1, 0, 20}, kIdentity);
    // At 1/32 s a frame, 1.5 s is exactly 48 frames and 4.5 s exactly 144, so the times can be
    // compared without a tolerance. The run ends before the third shot, due at 7.5 s.
    std::vector<double> times = spawnTimes(a, "shot", 7.0f, kExactDt);
    ASSERT_EQ(times.size(), 2u);
    EXPECT_DOUBLE_EQ(times[0], 1.5);
    EXPECT_DOUBLE_EQ(times[1], 4.5);
    EXPECT_EQ(a.scene().findWithTag("shot")->transform().position(), glm::vec3(1, 0, 20));
    a.scene().destroy(*ship);
    // This extra second covers 7.5 s, when the next shot would have come if the gun had outlived
    // its ship.
    EXPECT_TRUE(spawnTimes(a, "shot", 1.0f, kExactDt).empty());
}

TEST(EnemyFire, BossGunFiresIrregularly) {
    Arena a;
    auto& gun = a.place<bossates>();
    gun.mermiobjesi = &a.scene().createTemplate("shot");
    gun.mermiobjesi->setTag("shot");
    std::vector<double> times = spawnTimes(a, "shot", 60.0f, 0.05f);
    // Even the slowest sequence, 7 s and then every 10 s, fires at 7, 17, 27, 37, 47 and 57 s,
    // which makes six shots in the minute.
    ASSERT_GE(times.size(), 6u);
    EXPECT_GE(times[0], 2.0 - 1e-3);
    // A shot can come up to one frame of 0.05 s after its drawn time, so the upper limits have
    // that much room; the lower ones only allow for rounding.
    EXPECT_LE(times[0], 7.0 + 0.051);
    for (std::size_t i = 1; i < times.size(); ++i) {
        EXPECT_GE(times[i] - times[i - 1], 5.0 - 1e-3);
        EXPECT_LE(times[i] - times[i - 1], 10.0 + 0.051);
    }
}

// Adds templates for the enemy's own projectiles. The base arena is fully loaded by the time this
// constructor runs, so the scene can be used straight away.
struct ShotArena : Arena {
    engine::Template shotT, rocketT, rocketBoom;
    ShotArena() {
        rocketBoom = &scene().createTemplate("rocketBoom");
        rocketBoom->setTag("fxRocket");
        GameObject& s = shipTemplate("yesillazer");
        s.addComponent<dusmanatesivurma>().PlayerBlow = playerBlow;
        shotT = &s;
        GameObject& r = shipTemplate("yesillazer");
        r.addComponent<dusmanroketkod>().dusmanroketpatlama = rocketBoom;
        rocketT = &r;
    }
    // The lethal part is added to the shared template, once. From then on every rocket made in
    // this arena carries it, whatever the argument, so a test that needs a harmless rocket has to
    // ask for it first.
    GameObject& rocket(bool lethal) {
        if (lethal && !rocketT->getComponent<dusmanatesivurma>())
            rocketT->addComponent<dusmanatesivurma>().PlayerBlow = playerBlow;
        return *scene().instantiate(*rocketT, {}, kIdentity);
    }
};

// The fighter is destroyed and the game ends, but the shield is merely switched off, so it must
// still exist and no call may reach the level controller. The shot is used up in both cases.
TEST(EnemyFire, ShotDestroysTheFighterOrDarkensTheShield) {
    {
        ShotArena a;
        Ref<GameObject> shot = a.scene().instantiate(*a.shotT, {}, kIdentity);
        Ref<GameObject> fighter = &a.hit("Player", {0.5f, 0, 0});
        a.fx.step();
        EXPECT_FALSE(shot);
        EXPECT_FALSE(fighter);
        EXPECT_EQ(a.level->calls, std::vector<std::string>{"GameOver"});
        EXPECT_EQ(a.count("fxPlayer"), 1u);
    }
    {
        ShotArena a;
        Ref<GameObject> shot = a.scene().instantiate(*a.shotT, {}, kIdentity);
        Ref<GameObject> shield = &a.hit("kalkan");
        a.fx.step();
        EXPECT_FALSE(shot);
        ASSERT_TRUE(shield);
        EXPECT_FALSE(shield->activeSelf());
        EXPECT_TRUE(a.level->calls.empty());
    }
}

TEST(EnemyFire, RocketThrustsDownAndOnlyRexmermiShootsItDown) {
    ShotArena a;
    Ref<GameObject> r = &a.rocket(false);
    // The rocket is instantiated unrotated, so this turn is its own doing: 90 degrees about x
    // takes the forward axis (0, 0, 1) to (0, -1, 0).
    const glm::vec3 nose = r->transform().rotation() * glm::vec3(0, 0, 1);
    EXPECT_NEAR(nose.y, -1.0f, 1e-5f);  // turned 90 degrees about its own x axis
    a.fx.step();
    // The thrust points down the screen along z, not along the turned nose.
    EXPECT_EQ(r->getComponent<engine::Body>()->force(), glm::vec3(0, 0, -17));
    // Aimed at the rocket's present position, since the thrust has already begun to move it.
    a.hit("mermi", r->transform().position());
    a.fx.step();
    EXPECT_TRUE(r);
    EXPECT_EQ(a.count("fxRocket"), 0u);
    a.hit("rexmermi", r->transform().position());
    a.fx.step();
    EXPECT_FALSE(r);
    EXPECT_EQ(a.count("fxRocket"), 1u);
}

// Two behaviours on the rocket react to the same contact. Each must do its part once: one rocket
// explosion, one blow for the fighter, and one end of the game.
TEST(EnemyFire, LethalRocketOnTheFighterExplodesOnceAndTakesItAlong) {
    ShotArena a;
    Ref<GameObject> r = &a.rocket(true);
    Ref<GameObject> fighter = &a.hit("Player");
    a.fx.step();
    EXPECT_FALSE(r);
    EXPECT_FALSE(fighter);
    EXPECT_EQ(a.count("fxRocket"), 1u);
    EXPECT_EQ(a.count("fxPlayer"), 1u);
    EXPECT_EQ(a.level->calls, std::vector<std::string>{"GameOver"});
}

// ---- Clean-up volumes -----------------------------------------------------------------------

TEST(CleanUp, LimitsDeletesWhatLeavesUnlessItIsAnEnemysOwn) {
    // The volume's own tag decides what it does: tagged Limit it deletes whatever leaves, tagged
    // astro it leaves everything alone.
    for (const char* own : {"Limit", "astro"}) {
        Arena a;
        GameObject& t = a.shipTemplate(own);
        // Widened from 1 to 5 so that both probes start well inside, and kinematic so that the
        // volume itself does not drift off them.
        t.getComponent<engine::Trigger>()->radius = 5.0f;
        t.getComponent<engine::Body>()->kinematic = true;
        t.addComponent<Limits>();
        a.scene().instantiate(t, {}, kIdentity);
        Ref<GameObject> bullet = &a.hit("mermi", {1, 0, 0});
        Ref<GameObject> rock = &a.hit("astro", {-1, 0, 0});
        a.fx.step(3);
        EXPECT_TRUE(bullet) << own;  // entering and staying are nothing
        // Jumping from 1 to 20 units away ends the overlap at the next step, which is the only
        // event the behaviour acts on.
        bullet->transform().setPosition({20, 0, 0});
        rock->transform().setPosition({-20, 0, 0});
        a.fx.step();
        EXPECT_EQ(bool(bullet), std::string(own) == "astro") << own;
        EXPECT_EQ(bool(rock), std::string(own) == "astro") << own;
    }
}

// All four probes are well inside the wall's radius of 3, so what survives is decided by the tag
// alone.
TEST(CleanUp, DestroyerWallTakesEnemiesAndGreenLasersOnly) {
    Arena a;
    GameObject& t = a.scene().createTemplate("wall");
    t.addComponent<engine::Trigger>().radius = 3.0f;
    t.addComponent<yokedici>();
    a.scene().instantiate(t, {10, 0, 0}, kIdentity);
    Ref<GameObject> rock = &a.hit("astro", {10, 0, 0});
    Ref<GameObject> laser = &a.hit("yesillazer", {11, 0, 0});
    Ref<GameObject> bullet = &a.hit("mermi", {9, 0, 0});
    Ref<GameObject> fighter = &a.hit("Player", {10, 0, 1});
    a.fx.step();
    EXPECT_FALSE(rock);
    EXPECT_FALSE(laser);
    EXPECT_TRUE(bullet);
    EXPECT_TRUE(fighter);
}

TEST(CleanUp, EffectsRemoveThemselves) {
    for (auto [eraser, life] : {std::pair{true, 3.0f}, std::pair{false, 0.2f}}) {
        Arena a;
        Ref<GameObject> fxo = eraser ? &a.place<FxEraser>().gameObject() : &a.place<etkiyoket>().gameObject();
        // Checks just before and just after each lifetime: 2.95 and 3.01 s for one effect, 0.15
        // and 0.21 s for the other.
        a.fx.run(life - 0.05f);
        EXPECT_TRUE(fxo) << life;
        a.fx.run(0.06f);
        EXPECT_FALSE(fxo) << life;
    }
}

// ---- Movement -------------------------------------------------------------------------------

struct DrifterCase {
    // The tags are touched in the order listed, and the three flags are what must stand
    // afterwards. The force limits are the widest values the random push may take in that state.
    const char* what;
    std::function<Drifter&(Arena&)> make;
    std::vector<const char*> touches;
    bool limit, right, left;
    glm::vec2 minForce, maxForce;   // (x, z) per unit of speed factor and frame time
};

template <class T>
Drifter& drifter(Arena& a) {
    GameObject& t = a.scene().createTemplate("drifter");
    t.addComponent<engine::Body>();
    t.addComponent<engine::Trigger>().radius = 0.5f;
    T& d = t.addComponent<T>();
    // A speed factor fixed at 1 takes one random draw out of the force, so the measured push can
    // be compared with the table directly.
    d.hiz1 = d.hiz2 = 1.0f;
    return *a.scene().instantiate(t, {}, kIdentity)->getComponent<T>();
}

TEST(Movement, DriftersFollowTheirPushTablesAndBoundFlags) {
    const DrifterCase cases[] = {
        {"rock", &drifter<AsteroidMove>, {}, false, false, false, {-75, 0}, {75, 50}},
        {"plan A", &drifter<planAscript>, {}, false, false, false, {0, 0}, {35, 6}},
        {"plan B", &drifter<planBscript>, {}, false, false, false, {-21, 0}, {0, 3}},
        {"plan A off the right bound", &drifter<planAscript>, {"saglimit"}, false, false, true, {-20, -5}, {30, 7}},
        {"plan B off the left bound", &drifter<planBscript>, {"saglimit", "sollimit"}, false, true, false, {-16, -5}, {20, 4}},
        {"limit mode", &drifter<planAscript>, {"hizlimittag"}, true, false, false, {-50, -3.5f}, {50, 1}},
        {"limit mode, left push", &drifter<AsteroidMove>, {"hizlimittag", "saglimit"}, true, false, true, {-70, -12.5f}, {45, 3}},
        {"limit off again", &drifter<planBscript>, {"hizlimittag", "tavanlimittag"}, false, false, false, {-21, 0}, {0, 3}},
        {"limit on again", &drifter<planBscript>, {"hizlimittag", "tavanlimittag", "hizlimittag"}, true, false, false, {-50, -3.5f}, {50, 1}},
    };
    const float dt = 0.02f;
    for (const DrifterCase& c : cases) {
        SCOPED_TRACE(c.what);
        Arena a;
        Drifter& d = c.make(a);
        // Each touch is ended before the next begins, so the flags show the effect of the
        // sequence. Touching the right bound and then the left one, for instance, clears the left
        // push and sets the right one.
        for (const char* tag : c.touches) {
            Ref<GameObject> o = &a.hit(tag);
            a.fx.step();
            a.scene().destroy(*o);
        }
        a.fx.step();
        EXPECT_EQ(d.limitsiniri, c.limit);
        EXPECT_EQ(d.sagahareket, c.right);
        EXPECT_EQ(d.solahareket, c.left);
        engine::Body* body = d.gameObject().getComponent<engine::Body>();
        // Starting with the limits reversed makes the first sample replace both.
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (int i = 0; i < 3000; ++i) {
            a.fx.step(1, dt);
            // The push is scaled by the frame time, so dividing by it recovers the values of the
            // table.
            const glm::vec2 f(body->force().x / dt, body->force().z / dt);
            lo = glm::min(lo, f);
            hi = glm::max(hi, f);
        }
        const glm::vec2 span = c.maxForce - c.minForce;
        // Index 0 is x and index 1 is z. Staying inside the range is not enough: for the rock, x
        // spans 150, so among 3000 draws one must fall below -52.5 and one above 52.5.
        for (int k = 0; k < 2; ++k) {
            EXPECT_GE(lo[k], c.minForce[k] - 1e-3f) << k;
            EXPECT_LE(hi[k], c.maxForce[k] + 1e-3f) << k;
            // The draws reach out to near both ends of the range.
            EXPECT_LT(lo[k], c.minForce[k] + 0.15f * span[k]) << k;
            EXPECT_GT(hi[k], c.maxForce[k] - 0.15f * span[k]) << k;
        }
    }
}

TEST(Movement, RockScattersAfterAnEnemyUntilItsNextContact) {
    Arena a;
    // The helper returns the base type. The cast holds because the template argument fixes the
    // real type of the component.
    auto& rock = static_cast<AsteroidMove&>(drifter<AsteroidMove>(a));
    Ref<GameObject> other = &a.hit("astro");
    a.fx.step();
    EXPECT_TRUE(rock.rastgelegit);
    // The scattering must outlast the contact that started it, so the other object is taken away
    // before the forces are sampled.
    a.scene().destroy(*other);
    a.fx.step();
    float lowestZ = 1e9f;
    for (int i = 0; i < 500; ++i) {
        a.fx.step();
        lowestZ = std::min(lowestZ, rock.gameObject().getComponent<engine::Body>()->force().z);
    }
    EXPECT_LT(lowestZ, 0.0f);  // the base push alone never points down with a positive factor
    // The rock has drifted for hundreds of frames, so the bullet is placed where it is now. Any
    // new contact ends the scattering, even one with a bullet.
    a.hit("mermi", rock.transform().position());
    a.fx.step();
    EXPECT_FALSE(rock.rastgelegit);
}

TEST(Movement, FlyInHangsThirtyUpThenGlidesBackToItsSpawnPoint) {
    Arena a;
    GameObject& t = a.scene().createTemplate("galaga");
    t.addComponent<galagascript>();
    auto& g = *a.scene().instantiate(t, {4, 0, 36}, kIdentity)->getComponent<galagascript>();
    // The lift of 30 happens on instantiation, before any step: spawned at z 36, it already stands
    // at 66.
    EXPECT_EQ(g.transform().position(), glm::vec3(4, 0, 66));
    EXPECT_GE(g.zaman, 2);
    EXPECT_LT(g.zaman, 8);
    // Replaces the random draw, so that the arrival below can be predicted.
    g.zaman = 7;
    // Seven frames of 0.2 s. The first frame ends at 0.2 s and books the glide for 1.7 s, so the
    // eighth frame at 1.6 s must still hang and the ninth at 1.8 s moves. The share of the way, 7
    // x 0.2, is above 1 and has to be capped, or the ship would overshoot.
    a.fx.run(1.4f, 0.2f);
    EXPECT_EQ(g.transform().position(), glm::vec3(4, 0, 66));
    a.fx.step(1, 0.2f);
    EXPECT_EQ(g.transform().position(), glm::vec3(4, 0, 66));
    a.fx.step(1, 0.2f);  // 1.5 s after the first frame's booking: at full rate it arrives at once
    EXPECT_EQ(g.transform().position(), glm::vec3(4, 0, 36));

    g.zaman = 2;
    g.transform().setPosition({4, 0, 46});  // knocked away: pulled back at 2 x 0.2 of the way
    // The offset is 10 and the share 0.4, so this frame covers 4 units, from 46 to 42.
    a.fx.step(1, 0.2f);
    EXPECT_NEAR(g.transform().position().z, 42.0f, 1e-4f);
}

TEST(Movement, StraightMoverAndCrossingCraft) {
    Arena a;
    GameObject& t = a.shipTemplate();
    auto& m = t.addComponent<ikincidusmanhareket>();
    m.hiz1 = m.hiz2 = 6.0f;
    // A turn of 90 degrees about y points the forward axis along x. The velocity is there without
    // a step, so it is set on instantiation.
    GameObject* mover = a.scene().instantiate(t, {}, engine::eulerToQuat({0, 90, 0}));
    EXPECT_NEAR(mover->getComponent<engine::Body>()->velocity.x, 6.0f, 1e-5f);

    GameObject& c = a.shipTemplate("bro");
    c.addComponent<bro36hareket>();
    c.addComponent<brotemas>().patlama = a.blowFx;
    Ref<GameObject> craft = a.scene().instantiate(c, {-20, 0, 10}, kIdentity);
    a.fx.step();
    const float push = craft->getComponent<engine::Body>()->force().x;
    EXPECT_GE(push, 16.0f);
    EXPECT_LE(push, 20.0f);
    // Neither bullets nor the fighter harm the crossing craft; touching an enemy is what blows it
    // up.
    for (const char* tag : {"mermi", "Player"}) a.hit(tag, {-20, 0, 10});
    a.fx.step();
    EXPECT_TRUE(craft);
    a.hit("astro", craft->transform().position());
    a.fx.step();
    EXPECT_FALSE(craft);
    EXPECT_EQ(a.count("fxEnemy"), 1u);

    Ref<GameObject> second = a.scene().instantiate(c, {0, 0, -10}, kIdentity);
    // This volume removes the craft quietly, so the explosion count stays at the 1 left by the
    // first craft.
    a.hit("broyoket", {0, 0, -10});
    a.fx.step();
    EXPECT_FALSE(second);
    EXPECT_EQ(a.count("fxEnemy"), 1u);
}

// Twenty frames of two different lengths must give exactly 20 degrees, about the negative x
// direction.
TEST(Movement, BlackHoleTurnsOneDegreeAFrameWhateverTheFrameTime) {
    Arena a;
    auto& hole = a.place<karadelik1>();
    a.fx.step(10, 0.05f);
    a.fx.step(10, 0.01f);
    const glm::quat expect = engine::eulerToQuat({-20, 0, 0});
    // A quaternion and its negative describe the same rotation, so the sign of the dot product is
    // dropped.
    EXPECT_NEAR(std::abs(glm::dot(hole.transform().rotation(), expect)), 1.0f, 1e-5f);
}

// ---- Black hole, teleport, portal -----------------------------------------------------------

TEST(Teleport, BlackHoleGoesThroughTheTransitionSceneAndBackToTheSameLevel) {
    SceneFixture fx;
    int levelLoads = 0;
    Ref<GameObject> entryEffect;
    // Only registered here, not entered. It has to be known before the level's effect asks for it.
    fx.add("gecis", [](Scene& s) { s.create("teleport").addComponent<isinlanma>(); });
    fx.load("12", [&](Scene& s) {
        // The callback runs again when the level is entered a second time, which both counts the
        // load and points the ref at the template of the new scene.
        ++levelLoads;
        GameObject& t = s.createTemplate("karadelikyoket");
        t.addComponent<karadelik>();
        entryEffect = &t;
    });
    fx.rt().store().setInt("inscore", 1050);  // written by the fighter as it goes in
    fx.step(10);
    fx.scene().instantiate(*entryEffect, {}, kIdentity);
    // The level's name is stored as soon as the effect appears, well before the scene changes,
    // because the transition scene needs it to find the way back.
    EXPECT_EQ(fx.rt().store().getString("sahneismihafiza"), "12");
    // The effect waits about 1 s before leaving, and the transition scene about 4 s before
    // returning; each wait is checked on both sides.
    fx.run(0.95f);
    EXPECT_EQ(fx.rt().scenes().currentName(), "12");
    fx.run(0.1f);
    EXPECT_EQ(fx.rt().scenes().currentName(), "gecis");
    fx.run(3.9f);
    EXPECT_EQ(fx.rt().scenes().currentName(), "gecis");
    fx.run(0.2f);
    EXPECT_EQ(fx.rt().scenes().currentName(), "12");
    EXPECT_EQ(levelLoads, 2);
    // The stored score belongs to the runtime and not to a scene, so it has to survive both
    // changes.
    EXPECT_EQ(fx.rt().store().getInt("inscore"), 1050);
}

TEST(Teleport, AStoredNameOutsideTheCatalogLoadsNothing) {
    SceneFixture fx;
    // Stored before the scene is loaded, so the name is in place whenever the teleport reads it.
    // It names no known scene, and being a path must not help it.
    fx.rt().store().setString("sahneismihafiza", "../Scenes/12");
    fx.load("gecis", [](Scene& s) { s.create("teleport").addComponent<isinlanma>(); });
    // Longer than the 4 s the teleport waits, so a load would have happened by now.
    fx.run(5.0f);
    EXPECT_EQ(fx.rt().scenes().currentName(), "gecis");
}

TEST(Teleport, PortalStaysHiddenUntilTheVictoryThenOpensAndTakesTheFighter) {
    // Declared outside the arena because its setup callback fills them in while the scene is being
    // built.
    Ref<GameObject> portal, boom;
    Arena a([&](Scene& s) {
        portal = &s.create("portal");
        boom = &s.create("patlama");
        auto& p = s.create("portal29").addComponent<portal29>();
        p.portal = portal;
        p.patlama = boom;
    });
    Ref<GameObject> fighter = &a.hit("Player", {0, 0, -30});
    // Time alone must not open the portal, so fifty frames pass before the victory flag is raised.
    a.fx.step(50);
    EXPECT_FALSE(portal->activeSelf());
    EXPECT_FALSE(boom->activeSelf());
    a.level->zaferkontrol = true;
    // The sequence starts at the flag: the explosion shows after about 0.5 s, and the portal about
    // as long after that, when the fighter is taken out.
    a.fx.run(0.45f);
    EXPECT_FALSE(boom->activeSelf());
    a.fx.run(0.1f);
    EXPECT_TRUE(boom->activeSelf());
    EXPECT_FALSE(portal->activeSelf());
    EXPECT_TRUE(fighter);
    a.fx.run(0.5f);
    EXPECT_TRUE(portal->activeSelf());
    EXPECT_FALSE(fighter);
}

// ---- Spawners -------------------------------------------------------------------------------

struct RunCase {
    // Describes one spawner: the time its first countdown takes, and when each ship follows,
    // counted from the start of that run.
    const char* what;
    std::function<FormationSpawner&(Arena&, engine::Template)> make;
    bool gated;                 // stop further runs once the first has begun
    float firstRun;
    std::vector<double> spawns; // after the run began
};

// The pointer to member tells which field receives the ship, since each spawner names its own
// differently. It is set on the live spawner, which is early enough because the countdown has yet
// to run.
template <class T, engine::Template T::*field>
FormationSpawner& formation(Arena& a, engine::Template ship) {
    T& sp = a.place<T>({3, 0, 38});
    sp.*field = ship;
    return sp;
}

TEST(Spawners, FormationRunsSpawnFiveShipsOnTheirTimetable) {
    const RunCase cases[] = {
        {"planAolusturma", &formation<planAolusturma, &planAolusturma::planAgemi>, false, 75, {2, 6, 10, 14, 18}},
        {"planBolusturma", &formation<planBolusturma, &planBolusturma::planBgemi>, true, 45, {2, 6, 10, 14, 18}},
        {"planbolum", &formation<planbolum, &planbolum::planBgemi>, true, 5, {2, 6, 10, 14, 18}},
        {"lev3plan", &formation<lev3plan, &lev3plan::planBgemi>, true, 5, {4, 21, 37, 49, 62}},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.what);
        Arena a;
        engine::Template ship = &a.scene().createTemplate("planShip");
        ship->setTag("astro");
        FormationSpawner& sp = c.make(a, ship);
        std::vector<double> times;
        double runBegan = -1.0;
        // Stops 3 s after the last ship is due, so a sixth ship in that time would show up in the
        // count.
        while (a.fx.rt().time.time < c.firstRun + c.spawns.back() + 3.0) {
            const std::size_t before = a.count("astro");
            const float countdown = sp.sayac;
            a.fx.step(1, kExactDt);
            // The countdown only falls until a run begins and it is set anew, so a rise across one
            // step marks the start of the run.
            if (sp.sayac > countdown && runBegan < 0) {
                runBegan = a.fx.rt().time.time;
                // Only the first run, so that its timetable stands alone.
                if (c.gated) sp.kontrolcu = false;
            }
            for (std::size_t n = a.count("astro"); n > before; --n) times.push_back(a.fx.rt().time.time);
        }
        // The countdown runs out strictly below 0: one frame after it reaches 0.
        EXPECT_DOUBLE_EQ(runBegan, c.firstRun + kExactDt);
        ASSERT_EQ(times.size(), 5u);
        // For planbolum the run begins at 5.03125 s, so its ships are due from 7.03125 to 23.03125
        // s. All these sums are exact at this frame time.
        for (std::size_t i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(times[i], runBegan + c.spawns[i]) << i;
        EXPECT_EQ(a.scene().findWithTag("astro")->transform().position(), glm::vec3(3, 0, 38));
    }
}

TEST(Spawners, DenseFormationRunsOverlap) {
    Arena a;
    engine::Template ship = &a.scene().createTemplate("planShip");
    ship->setTag("astro");
    formation<planbolum, &planbolum::planBgemi>(a, ship);
    a.fx.run(30.0f, 0.05f);
    // Runs begin at 5 s and then every 6 to 8 s, each spawning every 4 s from 2 s on.
    EXPECT_GE(a.count("astro"), 10u);
    // With gaps of 6 s, runs at 5, 11, 17 and 23 s have put out 5, 5, 3 and 2 ships by 30 s, 15
    // together. With gaps of 8 s, runs at 5, 13 and 21 s give 5, 4 and 2, or 11. The limits leave
    // one ship of slack on each side.
    EXPECT_LE(a.count("astro"), 16u);
}

TEST(Spawners, ScoreBandsShareTheirBoundsAndOneCountdown) {
    struct Case {
        int score;
        // The run lengths stop short of the next spawn. At 6000 the ships come at 5 and 7 s and
        // the next is due at 9; at 7500 seven come from 2.5 to 8.5 s.
        float seconds;
        std::size_t spawns;
        std::vector<std::string> from;
    };
    const Case cases[] = {
        {5990, 10.0f, 0, {}},
        {6000, 8.9f, 2, {"extra1"}},             // 5 s, then 2 s
        {7500, 8.9f, 7, {"extra1", "extra2"}},   // twice as fast: 2.5 s, then every 1 s
        {30000, 5.5f, 1, {"extra10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        Arena a;
        auto& sp = a.place<extra1script>();
        // Addresses of the ten fields, so that the loop below can fill each with its own template.
        // The copies carry the template's name, which later tells which field they came from.
        engine::Template* all[] = {&sp.extradusman1, &sp.extradusman2, &sp.extradusman3, &sp.extradusman4,
                                   &sp.extradusman5, &sp.extradusman6, &sp.extradusman7, &sp.extradusman8,
                                   &sp.extradusman9, &sp.extradusman10};
        for (int i = 0; i < 10; ++i) {
            *all[i] = &a.scene().createTemplate("extra" + std::to_string(i + 1));
            (*all[i])->setTag("extra");
            (*all[i])->setName("extra" + std::to_string(i + 1));
        }
        a.level->score = c.score;
        a.fx.run(c.seconds);
        std::vector<GameObject*> got = a.scene().findAllWithTag("extra");
        EXPECT_EQ(got.size(), c.spawns);
        for (GameObject* o : got) {
            EXPECT_NE(std::find(c.from.begin(), c.from.end(), o->name()), c.from.end()) << o->name();
            const glm::vec3 p = o->transform().position();
            EXPECT_TRUE(p.x >= -9 && p.x <= 9 && p.z >= 35 && p.z <= 40) << p.x << " " << p.z;
        }
        if (c.spawns == 0) {
            // Outside the score bands the countdown must not run at all; it still stands at its
            // starting 5 s.
            EXPECT_FLOAT_EQ(sp.sayac, 5.0f);
        }
    }
}

TEST(Spawners, CraftRevealedOnlyWhileTheScoreIsExactlyFourThousand) {
    Ref<GameObject> bro1, bro2;
    Arena a([&](Scene& s) {
        bro1 = &s.create("bro1");
        bro2 = &s.create("bro2");
        auto& sp = s.create("lev54").addComponent<lev54spawn>();
        sp.bro1 = bro1;
        sp.bro2 = bro2;
        GameObject& fxT = s.createTemplate("efekt");
        fxT.setTag("fxReveal");
        sp.efekt = &fxT;
    });
    // Hidden before the first step, so the craft are never seen while the scene starts.
    EXPECT_FALSE(bro1->activeSelf());
    EXPECT_FALSE(bro2->activeSelf());
    a.level->score = 3990;
    a.fx.step(3);
    EXPECT_FALSE(bro1->activeSelf());
    a.level->score = 4000;
    // The reveal repeats in every frame at this score, so three steps leave three effects. Once
    // the score moves on the effects stop, but the craft stay visible.
    a.fx.step(3);
    EXPECT_TRUE(bro1->activeSelf());
    EXPECT_TRUE(bro2->activeSelf());
    EXPECT_EQ(a.count("fxReveal"), 3u);
    a.level->score = 4010;
    a.fx.step(3);
    EXPECT_EQ(a.count("fxReveal"), 3u);
    EXPECT_TRUE(bro1->activeSelf());
}

TEST(Spawners, CrossingCraftFromTheLeftEdgeEveryFewSeconds) {
    Arena a;
    auto& sp = a.place<broolustur>();
    sp.bro7 = &a.scene().createTemplate("bro");
    sp.bro7->setTag("bro");
    std::vector<double> times = spawnTimes(a, "bro", 30.0f, kExactDt);
    ASSERT_GE(times.size(), 5u);
    // The first wait is a fixed 8 s; the later ones are drawn between 4 and 6 s and end on a
    // frame, which is why the upper limit has one frame to spare.
    EXPECT_DOUBLE_EQ(times[0], 8.0);
    for (std::size_t i = 1; i < times.size(); ++i) {
        EXPECT_GE(times[i] - times[i - 1], 4.0);
        EXPECT_LE(times[i] - times[i - 1], 6.0 + kExactDt);
    }
    // The spawner itself stands at the origin, so the starting place is its own fixed point and
    // not its position.
    EXPECT_EQ(a.scene().findWithTag("bro")->transform().position(), glm::vec3(-20, 0, 10));
}

// ---- The shipped templates ------------------------------------------------------------------

// The enemy and hazard templates of Assets/Prefabs, in a library of their own so that content
// still being written elsewhere cannot get in the way.
struct ShippedLibrary {
    // The order of these members matters: the path is taken from the folder, and the library,
    // declared last, is destroyed before the folder it reads from.
    testing_support::TempDir folder{"enemies_prefabs"};
    fs::path dir = folder.path();
    std::unique_ptr<engine::ContentLibrary> lib;
    ShippedLibrary() {
        fs::create_directories(dir / "Prefabs");
        for (const auto& e : fs::directory_iterator(fs::path(SHOOTER_SOURCE_DIR) / "Assets" / "Prefabs")) {
            // Only file names that begin with one of the prefixes are copied. No prefix is the
            // start of another, so no file is copied twice, which copy_file would reject.
            const std::string n = e.path().stem().string();
            for (const char* prefix : {"Enemy", "Boss", "Asteroid", "Hazard", "Formation", "Fx", "Pickup"})
                if (n.rfind(prefix, 0) == 0) fs::copy_file(e.path(), dir / "Prefabs" / e.path().filename());
        }
        lib = std::make_unique<engine::ContentLibrary>(dir);
        // A failed scan marks the running test as failed but does not stop it.
        if (auto err = lib->scan()) ADD_FAILURE() << *err;
    }
};

const engine::ContentLibrary& shippedTemplates() {
    // Built on first use and then shared, so the copying and scanning happen once per process, and
    // a scan error is reported by the test that came first.
    static const ShippedLibrary shipped;
    return *shipped.lib;
}

// An arena holding one shipped template in its pool.
struct ShippedArena : Arena {
    engine::Template shipped;
    explicit ShippedArena(const std::string& name, const std::string& sceneName = "arena")
        : Arena([&](Scene& s) {
              // A scene text with one hidden placement, which brings the named prefab and its
              // template into the scene without a live enemy getting in the way. For Boss1 the
              // prefab entry reads "Boss1".
              const std::string text = R"({"objects": [{"prefab": ")" + name + R"(", "name": "placed", "shown": false}]})";
              if (auto err = engine::ContentLibrary::buildFromText(text, "enemies_test.json", s, &shippedTemplates()))
                  ADD_FAILURE() << *err;
          }, sceneName) {
        // A missing template fails the test here, but a constructor cannot skip the rest, so
        // callers check shipped before they use it.
        shipped = scene().templateNamed(name);
        EXPECT_TRUE(shipped) << name;
    }
    GameObject& spawnShipped(glm::vec3 pos) { return *scene().instantiate(*shipped, pos, kIdentity); }
    // Fires one bullet a frame at `target` until it stops counting hits; returns the bullets used.
    int shootDown(const Ref<GameObject>& target, const std::function<bool()>& done, int most) {
        int shots = 0;
        // The target is tested afresh each round, as the last bullet may have removed it, and each
        // bullet is aimed at its current position because it moves. The upper limit ends the loop
        // for a target that never dies.
        while (target && !done() && shots < most) {
            hit("mermi", target->transform().position());
            fx.step();
            ++shots;
        }
        return shots;
    }
};

TEST(Templates, EveryEnemyComesDownAndDiesWithPointsOnItsLastHit) {
    std::vector<std::string> names;
    // The zero is added below 10, giving Asteroid01 to Asteroid14 in order of stage, as the
    // comparison of hit points between neighbours needs.
    for (int i = 1; i <= 14; ++i) names.push_back((i < 10 ? "Asteroid0" : "Asteroid") + std::to_string(i));
    for (const char* n : {"EnemyDrifter", "EnemyDrifterCalm", "EnemyStraight", "EnemyGunship", "EnemyGalaga", "EnemyMidBoss",
                          "EnemyMidBossCalm", "FormationPlanA", "FormationPlanB"})
        names.push_back(n);
    int lastCan = 0;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ShippedArena a(name);
        if (!a.shipped) continue;
        Ref<GameObject> enemy = &a.spawnShipped({0, 0, 30});
        EXPECT_EQ(enemy->tag(), "astro");
        auto* hull = enemy->getComponent<EnemyHull>();
        ASSERT_NE(hull, nullptr);
        const int can = hull->can;
        EXPECT_GE(can, 1);
        if (name.rfind("Asteroid", 0) == 0) {
            EXPECT_GE(can, lastCan);  // the stages only grow tougher
            lastCan = can;
        }
        a.fx.run(3.0f, 1.0f / 60.0f);
        // Its own shots never count against it.
        EXPECT_EQ(hull->can, can);
        const float z = enemy->transform().position().z;
        if (name == "EnemyGalaga") EXPECT_NEAR(z, 30.0f, 1.0f);  // flown in and back to its spawn point
        else EXPECT_LT(z, 29.5f);
        // Stops at the first report to the level controller rather than at the ship's removal,
        // because a delayed explosion keeps the ship around after its last hit. The five spare
        // bullets let a wrong count show as a mismatch.
        const int shots = a.shootDown(enemy, [&] { return !a.level->calls.empty(); }, can + 5);
        EXPECT_EQ(shots, can);
        // Long enough for a delayed explosion of 0.3 s to finish.
        a.fx.run(0.5f);
        EXPECT_FALSE(enemy);
        EXPECT_EQ(a.level->calls, std::vector<std::string>{"ScoreUp 10"});
        EXPECT_GE(a.count("patlama"), 1u);
    }
}

TEST(Templates, EveryBossWandersFiresAndItsLastHitDecides) {
    for (int i = 1; i <= 11; ++i) {
        const std::string name = i <= 10 ? "Boss" + std::to_string(i) : "BossTarget";
        SCOPED_TRACE(name);
        ShippedArena a(name);
        if (!a.shipped) continue;
        GameObject& rig = a.spawnShipped({0, 0, 25});
        // The prefab's root is only a rig. The part that moves, is hit and dies is its child, so
        // that is what gets tracked and shot at.
        Ref<GameObject> ship = rig.child("ship");
        ASSERT_TRUE(ship);
        auto* hull = ship->getComponent<EnemyHull>();
        ASSERT_NE(hull, nullptr);
        ASSERT_TRUE(hull->bosscantext);
        // The label must already show the full hit points before anything has struck the boss.
        EXPECT_EQ(hull->bosscantext->text, std::to_string(hull->can));
        const glm::vec3 start = ship->transform().position();
        // Escorts are recognised by their Destroy component. They share the astro tag with the
        // boss, so they have to be added to the expected count.
        std::size_t escorts = 0;
        for (GameObject* c : rig.children()) escorts += c->getComponent<Destroy>() ? 1 : 0;
        // A score-driven spawner waits while it lives.
        EXPECT_EQ(a.count("astro"), 1u + escorts);
        // Gives a gun of the irregular kind time for its first shot, which comes after 7 s at the
        // latest.
        a.fx.run(8.0f);
        EXPECT_GT(glm::distance(ship->transform().position(), start), 3.0f);
        EXPECT_GE(a.count("yesillazer"), 1u);
        const int can = hull->can;
        // The condition never holds, so the shooting ends only when the ship is gone or the
        // bullets run out; a boss has no delay that would leave it standing.
        const int shots = a.shootDown(ship, [] { return false; }, can + 5);
        EXPECT_EQ(shots, can);
        EXPECT_EQ(a.count("astro"), escorts);   // the level's victory sweep takes the escorts
        if (i <= 10) {
            EXPECT_EQ(a.level->calls, std::vector<std::string>{"zafer"});
        } else {
            // The target is no victory: it adds 20 straight to the score field and reports
            // nothing.
            EXPECT_TRUE(a.level->calls.empty());
            EXPECT_EQ(a.level->score, 20);
        }
    }
}

TEST(Templates, ShotsAndRocketsComeDownAndEndTheGameOnTheFighter) {
    for (const char* name : {"EnemyShot", "EnemyLaser", "EnemyBossShot", "EnemyRocket"}) {
        SCOPED_TRACE(name);
        ShippedArena a(name);
        if (!a.shipped) continue;
        Ref<GameObject> shot = &a.spawnShipped({0, 0, 20});
        a.fx.run(1.0f);
        ASSERT_TRUE(shot);
        // From z 20 this asks for more than 3 units of fall in the first second.
        EXPECT_LT(shot->transform().position().z, 17.0f);
        // The fighter is put where the shot is now, so the contact comes in the very next step
        // whatever the speed.
        Ref<GameObject> fighter = &a.hit("Player", shot->transform().position());
        a.fx.step();
        EXPECT_FALSE(shot);
        EXPECT_FALSE(fighter);
        EXPECT_EQ(a.level->calls, std::vector<std::string>{"GameOver"});
    }
}

TEST(Templates, EffectsClearThemselvesAway) {
    for (const char* name : {"FxExplosion", "FxExplosionBig", "FxPlayerBlow", "FxImpact", "FxRocketBlow", "FxReveal"}) {
        SCOPED_TRACE(name);
        ShippedArena a(name);
        if (!a.shipped) continue;
        Ref<GameObject> fxo = &a.spawnShipped({});
        // Just past the 3 s that the longer-lived eraser allows.
        a.fx.run(3.1f);
        EXPECT_FALSE(fxo);
    }
}

TEST(Templates, BlackHoleSpinsFlatAndLetsEnemiesPass) {
    ShippedArena a("HazardBlackHole");
    ASSERT_TRUE(a.shipped);
    Ref<GameObject> hole = &a.spawnShipped({0, 0, 10});
    EXPECT_EQ(hole->tag(), "karadelik");
    // The turning part and the visible disc are nested, so the directions are read from the inner
    // one, where both rotations are combined.
    GameObject* look = hole->child("spin")->child("look");
    a.fx.step(45);
    // 45 degrees about the vertical: the disc turns in the play plane.
    EXPECT_NEAR(glm::dot(look->transform().up(), glm::vec3(0, 1, 0)), 1.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(look->transform().right(), glm::normalize(glm::vec3(1, 0, 1))), 1.0f, 1e-3f);
    // Placed right on the hole: its tag is one that hit-point ships ignore, so the rock keeps both
    // points and the hole stays.
    auto& rock = a.spawn<seviye1gemipatlama>(2, {0, 0, 10});
    a.fx.step();
    EXPECT_TRUE(hole);
    EXPECT_EQ(rock.can, 2);
}

TEST(Templates, EntryEffectTakesTheFighterOutThroughTheTransitionScene) {
    // The scene is named 7 so that the name stored by the effect can be recognised at the end.
    ShippedArena a("FxBlackHoleEntry", "7");
    ASSERT_TRUE(a.shipped);
    // Registered after the arena has loaded but before the effect's wait of about 1 s is over,
    // which is when the scene is needed.
    a.fx.add("gecis", [](Scene& s) { s.create("teleport").addComponent<isinlanma>(); });
    a.spawnShipped({0, 0, 10});
    a.fx.run(1.05f);
    EXPECT_EQ(a.fx.rt().scenes().currentName(), "gecis");
    EXPECT_EQ(a.fx.rt().store().getString("sahneismihafiza"), "7");
}

TEST(Templates, FormationFliesInTogetherAndCraftCrossToTheRight) {
    {
        ShippedArena a("FormationGalaga");
        ASSERT_TRUE(a.shipped);
        // At the levels' drop line it shows its ships high above the screen and glides them onto it.
        a.spawnShipped({0, 0, 20});
        EXPECT_EQ(a.count("astro"), 5u);
        // The rig is placed at 20, so heights above 36 come from the ships' own lift and not from
        // where they were spawned.
        for (GameObject* s : a.scene().findAllWithTag("astro")) EXPECT_GT(s->transform().position().z, 36.0f);
        // Covers the hanging time as well as the glide down.
        a.fx.run(4.0f);
        for (GameObject* s : a.scene().findAllWithTag("astro")) EXPECT_LT(s->transform().position().z, 14.0f);
    }
    {
        ShippedArena a("FormationBro");
        ASSERT_TRUE(a.shipped);
        Ref<GameObject> craft = &a.spawnShipped({-20, 0, 10});
        a.fx.run(2.0f);
        EXPECT_GT(craft->transform().position().x, -10.0f);
        // Put on the craft where it has got to, since the removing volume works by contact.
        a.hit("broyoket", craft->transform().position());
        a.fx.step();
        EXPECT_FALSE(craft);
    }
}

}  // namespace
