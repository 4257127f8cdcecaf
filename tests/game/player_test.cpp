/*
 * Runs the player's side of the game in scenes stepped frame by frame, from single components up
 * to whole shipped levels. The first tests build small scenes by hand, with bare templates told
 * apart by tag, so a launch or an effect is checked by counting a tag. Later ones build the
 * shipped templates beside a fake level controller, and the last ones install the whole game and
 * play a level or the warp. Stored choices and the time scale are set before the scene is loaded,
 * since components read them as they start. Touches are queued as input events and take effect in
 * the next step, after which positions, visibility and the store are read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <cmath>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "Assets/Scripts/Level/LevelControl.h"
#include "Assets/Scripts/Player/PlayerControl.h"
#include "Assets/Scripts/Arms/artilleryspawn.h"
#include "Assets/Scripts/Arms/ates3dobje.h"
#include "Assets/Scripts/Arms/bomberkod.h"
#include "Assets/Scripts/Player/bonusefekt.h"
#include "Assets/Scripts/Player/bonusmove.h"
#include "Assets/Scripts/Level/butonfalse.h"
#include "Assets/Scripts/Arms/destekgemisihareket.h"
#include "Assets/Scripts/Player/devamscripti.h"
#include "Assets/Scripts/Arms/electronarkkod.h"
#include "Assets/Scripts/Arms/FxControl.h"
#include "Assets/Scripts/Player/gemiduzeltme.h"
#include "Assets/Scripts/Arms/ghostcode.h"
#include "Assets/Scripts/Player/hareketkodlari.h"
#include "Assets/Scripts/Player/kameratakip.h"
#include "Assets/Scripts/Arms/lev2artillerry.h"
#include "Assets/Scripts/Arms/minex.h"
#include "Assets/Scripts/Arms/minigunsilahkod.h"
#include "Assets/Scripts/Arms/nwindKod.h"
#include "Assets/Scripts/Player/playerkontrolucd.h"
#include "Assets/Scripts/Player/playersecim.h"
#include "Assets/Scripts/Level/reinforcement.h"
#include "Assets/Scripts/Arms/roketbonusscript.h"
#include "Assets/Scripts/Arms/roketkod.h"
#include "Assets/Scripts/Arms/roketlauncher.h"
#include "Assets/Scripts/Player/shakeScript1.h"
#include "Assets/Scripts/Player/silahistasyonu.h"
#include "Assets/Scripts/Arms/silahkodu.h"
#include "Assets/Scripts/Player/upgradesecim.h"
#include "Assets/Scripts/Arms/uawsens.h"
#include "Assets/Scripts/Enemies/yesillazerkodu.h"
#include "engine/content/Content.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Body.h"
#include "engine/physics/Trigger.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiLayout.h"
#include "tests/support/SceneFixture.h"

using engine::GameObject;
using engine::Ref;
using engine::Scene;
using engine::TouchPhase;
using testing_support::SceneFixture;

namespace {

// The quaternion constructor takes w first, so this is no rotation at all.
const glm::quat kIdentity(1, 0, 0, 0);

// The level controller as the fighter and the hint see it; it only counts the score calls.
class FakeLevel : public LevelControl {
public:
    ENGINE_COMPONENT(FakeLevel)
    int scoreUps = 0;
    // The base class is not called, so the score stays as it is however often this runs. A change
    // of score in a test therefore comes from code that writes the field directly.
    void scored(int) override { ++scoreUps; }
    void GameOver() override {}
    void won() override {}
};

// A radius of 0 gives no trigger at all, for things that are only counted and must touch nothing.
// Templates are not found by tag: the count of "bomber" is 0 while its template exists.
GameObject& makeTemplate(Scene& s, const std::string& name, const std::string& tag, float radius = 0.0f) {
    GameObject& t = s.createTemplate(name);
    t.setTag(tag);
    if (radius > 0.0f) t.addComponent<engine::Trigger>().radius = radius;
    return t;
}

// A live object with a trigger volume, made the way the game makes them: by copying.
GameObject* put(Scene& s, const std::string& tag, glm::vec3 at, float radius = 0.5f) {
    // A new template is made on each call, so objects with the same tag can be put down with
    // different radii.
    return s.instantiate(makeTemplate(s, "made-" + tag, tag, radius), at, kIdentity);
}

using Part = PlayerControl::Object PlayerControl::*;
// Ties the name of a child object to the field that refers to it. The loader creates and wires the
// children from these pairs, and the checks then look them up by name; the two differ for the
// shield, whose child is "kalkan" and whose field is kalkanobjesi.
struct NamedPart {
    const char* name;
    Part member;
};
// The first twelve are the mounts of the weapon level table.
const NamedPart kParts[] = {
    {"silah2", &PlayerControl::silah2},         {"silah3", &PlayerControl::silah3},
    {"silah4", &PlayerControl::silah4},         {"silah5", &PlayerControl::silah5},
    {"launcher1", &PlayerControl::launcher1},   {"launcher2", &PlayerControl::launcher2},
    {"launcher3", &PlayerControl::launcher3},   {"launcher4", &PlayerControl::launcher4},
    {"launcher5", &PlayerControl::launcher5},   {"launcher6", &PlayerControl::launcher6},
    {"roketkanat", &PlayerControl::roketkanat}, {"arkkanat", &PlayerControl::arkkanat},
    {"minigun", &PlayerControl::minigun},       {"lasersilah", &PlayerControl::lasersilah},
    {"simsekgun", &PlayerControl::simsekgun},   {"alevsilah", &PlayerControl::alevsilah},
    {"jammer", &PlayerControl::jammer},         {"roketbonus", &PlayerControl::roketbonus},
    {"buzsilahbonus", &PlayerControl::buzsilahbonus},
    {"kalkan", &PlayerControl::kalkanobjesi},   {"kalkan2", &PlayerControl::kalkan2},
    {"bluegunlauncher", &PlayerControl::bluegunlauncher},
    {"nWind", &PlayerControl::nWind},
};
// Has to match the order of the table above: the weapon level test walks only these rows, because
// the parts after them are shown by pick-ups and upgrades and not by the level.
constexpr std::size_t kMountCount = 12;

// A fighter at (0, 0, -10) under a camera straight above it, so that the drag depth is the true
// depth and the finger keeps its screen offset exactly; the camera's motions are switched off.
struct FighterWorld {
    SceneFixture fx;
    // The references turn false once their object is destroyed, so a test can ask whether the
    // fighter is gone without touching a dead object.
    Ref<GameObject> fighter;
    Ref<PlayerControl> pc;
    Ref<engine::Animator> anim;
    Ref<engine::Camera> cam;
    Ref<FakeLevel> level;

    // Builds the scene in one go. The extra step runs last but still inside the build, so it can
    // change what was authored before the components start. Nothing is loaded by default, which
    // leaves a test time to fill the store first.
    void load(const std::function<void(Scene&, GameObject& fighter)>& extra = {}) {
        fx.load("player", [&](Scene& s) {
            GameObject& c = s.create("Camera");
            c.setTag("ScreenShake");
            c.transform().setPosition({0, 10, -20});
            c.transform().setEulerAngles({90, 0, 0});
            auto& camera = c.addComponent<engine::Camera>();
            camera.fieldOfView = 110.0f;
            cam = &camera;
            auto& a = c.addComponent<engine::Animator>();
            // With both offsets at zero the flag that pushes the camera in can be read while the
            // camera stays put. A moving camera would change the fighter's screen position even
            // when the fighter stands still.
            a.motionOffsets = {glm::vec3(0.0f), glm::vec3(0.0f)};
            anim = &a;
            c.addComponent<shakeScript1>().camAnim = &a;

            GameObject& g = s.create("Controller");
            g.setTag("GameControl");
            level = &g.addComponent<FakeLevel>();

            GameObject& f = s.create("Fighter");
            f.setTag("Player");
            f.transform().setPosition({0, 0, -10});
            f.addComponent<engine::Body>().kinematic = true;
            f.addComponent<engine::Trigger>().radius = 1.0f;
            auto& p = f.addComponent<PlayerControl>();
            // The box the fighter may move in: x from -8 to 8 and z from -14 to 0. It starts
            // inside at x 0, z -10, and the far drag is expected to end on the corner at 8, 0.
            p.minX = -8;
            p.maxX = 8;
            p.minZ = -14;
            p.maxZ = 0;
            p.delayTime = 0.1f;
            p.bullet = &makeTemplate(s, "Bullet", "mermi");
            p.bonusefektobjesi = &makeTemplate(s, "BonusFx", "bonusfx");
            p.karadelikyoket = &makeTemplate(s, "HoleFx", "holefx");
            p.bombergemisi = &makeTemplate(s, "Bomber", "bomber");
            p.mine = &makeTemplate(s, "Mine", "minetest");
            // Shares its tag with the support craft, so a launched electron gun counts toward the
            // same limit of nine.
            p.electronGun = &makeTemplate(s, "Electron", "upgradetag");
            GameObject& muzzle = s.create("muzzle", &f);
            muzzle.transform().setLocalPosition({0, 0, 1});
            p.bulletOut = &muzzle;
            for (const NamedPart& part : kParts) {
                GameObject& m = s.create(part.name, &f);
                // Parts start hidden, so one that is found shown was switched on by the code under
                // test.
                m.setActive(false);
                p.*part.member = &m;
            }
            // The shield's radius of 2 encloses the hull's radius of 1. A pick-up dropped on the
            // fighter with the shield up therefore touches both in the same frame.
            GameObject& shield = *f.child("kalkan");
            shield.setTag("kalkan");
            shield.addComponent<engine::Trigger>().radius = 2.0f;
            pc = &p;
            fighter = &f;
            if (extra) extra(s, f);
        });
    }

    // Only queues the event; nothing reacts until the next step. Fingers are told apart by number,
    // so a lift must use the number of its press.
    void touch(TouchPhase phase, glm::vec2 at, int finger = 0) { fx.rt().input().touchEvent(finger, phase, at); }
    // Drops the depth, since touches have only x and y. Both are in the same screen units, so
    // their difference is the finger's offset from the fighter.
    glm::vec2 screenOf(const GameObject& o) const {
        const glm::vec3 s = cam->worldToScreen(o.transform().position());
        return {s.x, s.y};
    }
    // Reads the part's own flag, not whether its parents are shown too.
    bool shown(const char* part) const { return fighter->child(part)->activeSelf(); }
    std::size_t count(const std::string& tag) { return fx.scene().countWithTag(tag); }
    // Drops a pick-up (or anything) onto the fighter; the contact comes in the next frame.
    GameObject* drop(const std::string& tag) { return put(fx.scene(), tag, fighter->transform().position()); }
    // One finger down away from the fighter and held, so the fighter's single-touch steps run.
    void holdFinger() { touch(TouchPhase::Began, {60, 60}); }
    void liftFinger() { touch(TouchPhase::Ended, {60, 60}); }
};

// Gives the fixture tests the world as their own members. Tests that go through a table create a
// FighterWorld for each row instead, so timers, store and counts start afresh.
struct PlayerTest : ::testing::Test, FighterWorld {};

// The finger lands 20 right and 12 up of the fighter's middle. After the first move of (15, 25)
// the fighter has to have moved by the same amount on the screen, which leaves the finger (20, 12)
// away again, and so on for five moves.
TEST_F(PlayerTest, DragFollowsTheFingerKeepingItsOffsetAndTheCameraPushesIn) {
    load();
    const glm::vec2 offset(20, 12);
    const glm::vec2 start = screenOf(*fighter) + offset;
    touch(TouchPhase::Began, start);
    fx.step();
    EXPECT_TRUE(pc->dragging);
    EXPECT_TRUE(anim->getBool("cambas"));
    glm::vec2 at = start;
    for (int i = 0; i < 5; ++i) {
        at += glm::vec2(15, 25);
        touch(TouchPhase::Moved, at);
        fx.step();
        const glm::vec2 kept = at - screenOf(*fighter);
        EXPECT_NEAR(kept.x, offset.x, 0.5f);
        EXPECT_NEAR(kept.y, offset.y, 0.5f);
        EXPECT_FLOAT_EQ(fighter->transform().position().y, 0.0f);
    }
    touch(TouchPhase::Ended, at);
    fx.step();
    EXPECT_FALSE(pc->dragging);
    EXPECT_FALSE(anim->getBool("cambas"));

    // Dragged far to the right and up, it stops on its bounds.
    touch(TouchPhase::Began, screenOf(*fighter));
    fx.step();
    // Far beyond the screen on purpose: only the clamp to maxX and maxZ can yield exactly 8 and 0.
    touch(TouchPhase::Moved, screenOf(*fighter) + glm::vec2(2000, 2000));
    fx.step();
    EXPECT_FLOAT_EQ(fighter->transform().position().x, 8.0f);
    EXPECT_FLOAT_EQ(fighter->transform().position().z, 0.0f);
}

TEST_F(PlayerTest, TouchAwayFromTheFighterPushesTheCameraInButDragsNothing) {
    load();
    const glm::vec3 before = fighter->transform().position();
    // A press anywhere sets the camera flag, but a drag needs the press to land on the fighter.
    // The later move is large, so a drag begun by mistake would show in the position.
    touch(TouchPhase::Began, {100, 100});
    fx.step();
    touch(TouchPhase::Moved, {300, 400});
    fx.step();
    touch(TouchPhase::Ended, {300, 400});
    fx.step(2);
    EXPECT_FALSE(pc->dragging);
    EXPECT_EQ(fighter->transform().position(), before);
    EXPECT_TRUE(anim->getBool("cambas"));  // only the end of a drag pulls it back
}

TEST_F(PlayerTest, SecondFingerEndsTheDragForGood) {
    load();
    const glm::vec2 start = screenOf(*fighter);
    touch(TouchPhase::Began, start);
    fx.step();
    touch(TouchPhase::Moved, start + glm::vec2(30, 0));
    fx.step();
    const glm::vec3 moved = fighter->transform().position();
    // Shows that the first finger was really dragging. Without this the final comparison would
    // also hold for a fighter that had not moved at all.
    EXPECT_GT(moved.x, 0.3f);
    touch(TouchPhase::Began, {600, 200}, 1);
    fx.step();
    EXPECT_FALSE(pc->dragging);
    // The flag is cleared by lifting the dragging finger, and here the drag ended by a second
    // press instead, so the camera stays pushed in.
    EXPECT_TRUE(anim->getBool("cambas"));
    // The first finger moves on while the second lifts, then moves once more alone. Neither may
    // pick the drag up again; that would take a new press.
    touch(TouchPhase::Moved, start + glm::vec2(90, 0));
    touch(TouchPhase::Ended, {600, 200}, 1);
    fx.step(2);
    touch(TouchPhase::Moved, start + glm::vec2(150, 0));
    fx.step();
    EXPECT_EQ(fighter->transform().position(), moved);
}

TEST_F(PlayerTest, WithoutExactlyOneTouchOnlyTheMainGunRuns) {
    // Weapon level 3 and upgrade 6, the bomber. Both would show results under a single finger,
    // which makes their absence with no finger and with two meaningful.
    fx.rt().store().setInt("bonussayisi", 3);
    fx.rt().store().setInt("hangiupgrade", 6);
    load();
    pc->minX = 2.0f;  // the fighter at x 0 is now outside its bounds
    fx.run(4.0f);
    touch(TouchPhase::Began, {60, 60});
    touch(TouchPhase::Began, {600, 60}, 1);
    fx.run(1.0f);
    // Five seconds at a delay of 0.1 make roughly fifty shots at most. The bound is low because
    // only the fact that the gun keeps running matters here.
    EXPECT_GT(count("mermi"), 20u);
    EXPECT_FLOAT_EQ(fighter->transform().position().x, 0.0f);
    EXPECT_FALSE(shown("silah2"));
    // Still at its full three seconds after five seconds of play: the bomber's countdown runs only
    // in frames with one finger down.
    EXPECT_FLOAT_EQ(pc->bomberSayac, 3.0f);

    touch(TouchPhase::Ended, {600, 60}, 1);
    fx.step(2);  // the lift, then the first frame with one finger
    // The first single-touch frame clamps x from 0 to the raised minX of 2 and shows the mounts of
    // level 3, which are silah2 to silah4.
    EXPECT_FLOAT_EQ(fighter->transform().position().x, 2.0f);
    EXPECT_TRUE(shown("silah2") && shown("silah3") && shown("silah4"));
    EXPECT_FALSE(shown("silah5"));
    // The first bomber comes after three seconds of single-touch frames, at depth -10.
    fx.run(2.9f);
    EXPECT_EQ(count("bomber"), 0u);
    fx.run(0.2f);
    ASSERT_EQ(count("bomber"), 1u);
    EXPECT_FLOAT_EQ(fx.scene().findWithTag("bomber")->transform().position().z, -10.0f);
    // A launch sets the countdown anew to 2.5 seconds or more, and up to 0.2 seconds may have run
    // off since.
    EXPECT_GE(pc->bomberSayac, 2.5f - 0.2f);
}

struct GunCase {
    float delayTime;
    float timeScale;
    int frames;
    std::size_t shots;
};

TEST(PlayerGunTest, FirstShotOnTheFirstFrameAndNoneWhileTimeStands) {
    const GunCase cases[] = {
        {0.1f, 1.0f, 1, 1},   // the first frame fires
        {0.0f, 1.0f, 10, 10}, // no delay: once per frame
        {0.1f, 0.0f, 10, 0},  // elapsed game time stands still at 0
    };
    for (const GunCase& c : cases) {
        FighterWorld t;
        // Set before the scene loads, so no frame passes at normal speed. In the row with scale 0
        // the elapsed time stays 0 and ten frames must give no shot.
        t.fx.rt().time.timeScale = c.timeScale;
        t.load();
        t.pc->delayTime = c.delayTime;
        t.fx.step(c.frames);
        EXPECT_EQ(t.count("mermi"), c.shots) << c.delayTime << " " << c.timeScale;
    }
}

TEST(PlayerLevelTest, StoredWeaponLevelShowsItsMountsOnTheFirstSingleTouchFrame) {
    const std::pair<int, std::set<std::string>> cases[] = {
        {0, {}},
        {1, {"silah2"}},
        {4, {"silah2", "silah3", "silah4", "silah5"}},
        {7, {"silah2", "silah3", "silah4", "silah5", "launcher1", "launcher2", "launcher3", "roketkanat"}},
        {9, {"silah2", "silah3", "silah4", "silah5", "launcher1", "launcher2", "launcher3", "launcher4", "launcher5",
             "roketkanat", "arkkanat"}},
        {12, {"silah2", "silah3", "silah4", "silah5", "launcher1", "launcher2", "launcher3", "launcher4", "launcher5",
              "launcher6", "roketkanat", "arkkanat"}},
    };
    for (const auto& [stored, expected] : cases) {
        FighterWorld t;
        t.fx.rt().store().setInt("bonussayisi", stored);
        t.load();
        // The mounts are shown by the steps that run with one finger down, so without this the
        // fighter would show none of them, whatever the stored level.
        t.holdFinger();
        t.fx.step();
        // All twelve mounts are compared, those expected hidden as well. At level 7 eight are
        // listed, so the other four must stay off for the row to pass.
        for (std::size_t i = 0; i < kMountCount; ++i)
            EXPECT_EQ(t.shown(kParts[i].name), expected.count(kParts[i].name) == 1) << stored << " " << kParts[i].name;
    }
}

// The third bonus hides the guns and arranges them anew. With a finger down the single-touch step
// shows them again in the same frame; without one they stay away until a short delay has passed.
TEST(PlayerLevelTest, ThirdBonusRearrangesTheGunsWithAGapOnlyWithoutAFinger) {
    for (const bool fingerDown : {true, false}) {
        FighterWorld t;
        t.fx.rt().store().setInt("bonussayisi", 2);
        t.load();
        t.holdFinger();
        t.fx.step();
        if (!fingerDown) {
            // Lifting the finger leaves the guns as they are, so both variants start from the same
            // two visible guns and differ only in the touch.
            t.liftFinger();
            t.fx.step(2);
        }
        ASSERT_TRUE(t.shown("silah2") && t.shown("silah3"));
        t.drop("bonus");
        t.fx.step();
        EXPECT_EQ(t.pc->bonussayaci, 3);
        EXPECT_EQ(t.fx.rt().store().getInt("bonussayisi"), 3);
        EXPECT_EQ(t.count("bonusfx"), 1u);
        EXPECT_EQ(t.fx.scene().findWithTag("bonus"), nullptr);
        // The frame's own step shows the guns again at once while a finger is down.
        EXPECT_EQ(t.shown("silah2"), fingerDown);
        EXPECT_EQ(t.shown("silah3"), fingerDown);
        EXPECT_EQ(t.shown("silah4"), fingerDown);
        // Long enough for the delayed showing to have run without a finger. The fourth gun stays
        // hidden in both variants, because it belongs to level 4.
        t.fx.run(0.12f);
        EXPECT_TRUE(t.shown("silah2") && t.shown("silah3") && t.shown("silah4")) << fingerDown;
        EXPECT_FALSE(t.shown("silah5"));
    }
}

TEST_F(PlayerTest, LevelAboveTenStillCountsAndIsStored) {
    fx.rt().store().setInt("bonussayisi", 10);
    load();
    // The pick-ups come in separate frames, taking the level from 10 to 11 and then to 12. The
    // store is written along with the counter and does not stop at the last level that adds a
    // part.
    drop("bonus");
    fx.step();
    drop("bonus");
    fx.step();
    EXPECT_EQ(pc->bonussayaci, 12);
    EXPECT_EQ(fx.rt().store().getInt("bonussayisi"), 12);
    EXPECT_FALSE(shown("launcher6"));  // no finger: level 11 and 12 add nothing of their own
}

TEST_F(PlayerTest, ShieldShowsTheSecondVisualOnlyOnTheFirstPickUp) {
    load();
    EXPECT_FALSE(shown("kalkan2"));
    drop("kalkanbonustag");
    fx.step();
    EXPECT_TRUE(shown("kalkan"));
    EXPECT_TRUE(shown("kalkan2"));
    EXPECT_EQ(count("bonusfx"), 1u);
    // What an enemy contact does: hides the shield objects.
    fighter->child("kalkan")->setActive(false);
    fighter->child("kalkan2")->setActive(false);
    // The second pick-up shows the shield again but not its second visual. The counter then reads
    // 2, which tells the two cases apart.
    drop("kalkanbonustag");
    fx.step(2);
    EXPECT_TRUE(shown("kalkan"));
    EXPECT_FALSE(shown("kalkan2"));
    EXPECT_EQ(pc->kalkansayac, 2);
    EXPECT_EQ(count("kalkanbonustag"), 0u);
}

TEST_F(PlayerTest, PickUpTouchingShieldAndHullAtOnceIsCollectedOnce) {
    load();
    // With the shield up, both its trigger and the hull's meet each pick-up in one frame. Handling
    // both contacts would give a level of 2, a second effect and a second timer.
    fighter->child("kalkan")->setActive(true);
    drop("bonus");
    drop("surebonustag");
    fx.step();
    EXPECT_EQ(pc->bonussayaci, 1);
    EXPECT_EQ(count("bonusfx"), 1u);
    EXPECT_EQ(fx.scene().scheduler().count(), 1u);  // one minigun timer
}

TEST(PlayerTimedTest, EachTimedPickUpShowsItsWeaponForItsTime) {
    const std::pair<const char*, std::pair<const char*, float>> cases[] = {
        {"surebonustag", {"minigun", 10.0f}},  {"laserbonustag", {"lasersilah", 15.0f}},
        {"simsekbonustag", {"simsekgun", 10.0f}}, {"alevbonustag", {"alevsilah", 10.0f}},
        {"jammertag", {"jammer", 10.0f}},      {"rokettag", {"roketbonus", 10.0f}},
        {"buzbonustag", {"buzsilahbonus", 10.0f}},
    };
    for (const auto& [tag, weapon] : cases) {
        FighterWorld t;
        t.load();
        t.drop(tag);
        t.fx.step();
        EXPECT_TRUE(t.shown(weapon.first)) << tag;
        EXPECT_EQ(t.count(tag), 0u) << tag;
        t.fx.run(weapon.second - 0.1f);
        EXPECT_TRUE(t.shown(weapon.first)) << tag;
        t.fx.run(0.2f);
        EXPECT_FALSE(t.shown(weapon.first)) << tag;
    }
}

TEST_F(PlayerTest, RepeatedTimedPickUpsNeitherLengthenNorCancel) {
    load();
    drop("surebonustag");
    fx.step();
    fx.run(5.0f);
    // The second minigun comes five seconds in and changes nothing about the first one's end at
    // ten. The laser taken with it lasts fifteen seconds of its own, so it ends at about twenty,
    // which the last run goes just past.
    drop("surebonustag");
    drop("laserbonustag");
    fx.step();
    EXPECT_TRUE(shown("minigun") && shown("lasersilah"));
    fx.run(5.0f);  // ten seconds after the first minigun
    EXPECT_FALSE(shown("minigun"));
    EXPECT_TRUE(shown("lasersilah"));
    fx.run(10.1f);
    EXPECT_FALSE(shown("minigun") || shown("lasersilah"));
}

TEST(PlayerHoleTest, BlackHoleAddsItsBonusBesideTheScoreOperationAndEndsTheFighter) {
    // The bonus is drawn at random, so several seeds are tried; the sequence for a given seed is
    // fixed and a failure can be repeated.
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        FighterWorld t;
        t.fx.rt().random.reseed(seed);
        t.load();
        t.level->score = 40;
        // Half a unit off the fighter, so the two still overlap but the effect's position tells
        // whose place was used: it must appear at the hole.
        GameObject* hole = put(t.fx.scene(), "karadelik", {0.5f, 0, -10}, 1.0f);
        t.fx.step();
        const int bonus = t.level->score - 40;
        EXPECT_GE(bonus, 750);
        EXPECT_LE(bonus, 999);
        EXPECT_EQ(t.fx.rt().store().getInt("inscore"), t.level->score);
        // The bonus is added to the score field and stored, past the usual scoring call. From 40
        // points the stored score ends between 790 and 1039.
        EXPECT_EQ(t.level->scoreUps, 0);
        ASSERT_EQ(t.count("holefx"), 1u);
        EXPECT_EQ(t.fx.scene().findWithTag("holefx")->transform().position(), glm::vec3(0.5f, 0, -10));
        EXPECT_FALSE(t.fighter);
        EXPECT_TRUE(hole->activeInHierarchy());
    }
}

TEST(PlayerUpgradeTest, BlueGunLauncherAndNWindFollowTheStoredUpgrade) {
    const std::pair<int, std::pair<bool, bool>> cases[] = {{0, {false, false}}, {5, {true, false}}, {9, {false, true}}};
    for (const auto& [upgrade, expect] : cases) {
        FighterWorld t;
        t.fx.rt().store().setInt("hangiupgrade", upgrade);
        t.load([](Scene&, GameObject& f) {
            // Authored visible, to see the fighter hide it.
            f.child("bluegunlauncher")->setActive(true);
        });
        // Read right after loading, with no frame run and no finger down, so these two are settled
        // when the fighter starts and not in its single-touch steps.
        EXPECT_EQ(t.shown("bluegunlauncher"), expect.first) << upgrade;
        EXPECT_EQ(t.shown("nWind"), expect.second) << upgrade;
    }
}

TEST_F(PlayerTest, MinesLandOnWholeUnitsUpTheArena) {
    fx.rt().store().setInt("hangiupgrade", 7);
    load();
    holdFinger();
    fx.run(20.0f);
    const auto mines = fx.scene().findAllWithTag("minetest");
    EXPECT_GE(mines.size(), 12u);
    for (GameObject* m : mines) {
        // The template has no body and no script, so a mine is found exactly where it was laid.
        // Whole units from -10 to 9 across and 20 to 39 up are allowed.
        const glm::vec3 p = m->transform().position();
        EXPECT_EQ(p.x, std::floor(p.x));
        EXPECT_EQ(p.z, std::floor(p.z));
        EXPECT_TRUE(p.x >= -10 && p.x < 10 && p.z >= 20 && p.z < 40) << p.x << " " << p.z;
    }
}

TEST_F(PlayerTest, ElectronGunWaitsWhileNineSupportCraftAreAlive) {
    fx.rt().store().setInt("hangiupgrade", 8);
    load();
    std::vector<GameObject*> crafts;
    // Two units apart with a radius of 0.5, so they do not touch one another, and far to the side
    // at x 30, where no gun is launched.
    for (int i = 0; i < 9; ++i) crafts.push_back(put(fx.scene(), "upgradetag", {30, 0, 30.0f + 2.0f * i}));
    holdFinger();
    fx.run(4.0f);
    EXPECT_EQ(count("upgradetag"), 9u);
    // The countdown goes on below zero while the launch is held back. That is why the gun comes at
    // once when a place falls free, without a new wait.
    EXPECT_LT(pc->elecronGunSayac, -0.9f);
    fx.scene().destroy(*crafts[0]);
    fx.step();  // the destruction takes effect at the end of this frame
    fx.step();
    ASSERT_EQ(count("upgradetag"), 9u);
    const auto all = fx.scene().findAllWithTag("upgradetag");
    const bool launched = std::any_of(all.begin(), all.end(), [](GameObject* o) {
        const glm::vec3 p = o->transform().position();
        // Tells the launched gun from the craft put down at x 30: it starts at z 8, with x from -6
        // up to but not including 6.
        return p.z == 8.0f && p.x >= -6 && p.x < 6;
    });
    EXPECT_TRUE(launched);
    // The launch set the countdown to 0.5 seconds or more, less what the frames since have taken.
    EXPECT_GE(pc->elecronGunSayac, 0.5f - 0.05f);
}

// -- Ship selection and loadout -------------------------------------------------------------

TEST(PlayerSelectTest, ChosenFighterArrivesAfterFourSeconds) {
    // No stored choice, 0 and 10 all fall back to the first fighter; 1 to 9 are the numbers that
    // pick a slot.
    const std::pair<std::optional<int>, std::string> cases[] = {
        {std::nullopt, "F1"}, {0, "F1"}, {3, "F3"}, {9, "F9"}, {10, "F1"}};
    for (const auto& [stored, expected] : cases) {
        SceneFixture fx;
        if (stored) fx.rt().store().setInt("hangioyuncu", *stored);
        Ref<playersecim> sel;
        fx.load("select", [&](Scene& s) {
            GameObject& o = s.create("spawn");
            o.transform().setPosition({1, 0, -9});
            auto& p = o.addComponent<playersecim>();
            // Pointers to the nine fields, so the loop can fill them in order and slot n holds the
            // template named Fn.
            engine::Template* slots[] = {&p.player1, &p.player2, &p.player3, &p.player4, &p.player5,
                                         &p.player6, &p.player7, &p.player8, &p.player9};
            for (int i = 0; i < 9; ++i) *slots[i] = &makeTemplate(s, "F" + std::to_string(i + 1), "Player");
            p.efekt = &makeTemplate(s, "Arrival", "arrival");
            sel = &p;
        });
        fx.run(3.9f);
        EXPECT_EQ(fx.scene().findWithTag("Player"), nullptr);
        fx.run(0.2f);
        const auto fighters = fx.scene().findAllWithTag("Player");
        ASSERT_EQ(fighters.size(), 1u);
        EXPECT_EQ(fighters[0]->name(), expected);
        EXPECT_EQ(fighters[0]->transform().position(), glm::vec3(1, 0, -9));
        EXPECT_EQ(fx.scene().countWithTag("arrival"), 1u);

        // A choice made now is for the next level: the placed fighter stays.
        engine::Operation storage;
        // Calls the selection by name, the way a button's event does, rather than through the
        // class. It must change the store but not the level already running.
        const engine::Operation* op = engine::findOperation(*sel, "player3secim", storage);
        ASSERT_NE(op, nullptr);
        op->call(*sel, {});
        // Longer than the four seconds an arrival takes, so a second fighter caused by the new
        // choice would be there by now.
        fx.run(5.0f);
        EXPECT_EQ(fx.rt().store().getInt("hangioyuncu"), 3);
        EXPECT_EQ(fx.scene().findAllWithTag("Player").size(), 1u);
    }
}

TEST(PlayerSelectTest, StationsFollowTheChosenUpgrade) {
    // Authored: particle bomb and second UAV shown, first UAV hidden.
    const std::pair<int, std::array<bool, 3>> cases[] = {
        {0, {true, false, true}}, {1, {false, false, false}}, {2, {true, false, false}},
        {3, {false, true, false}}, {4, {false, false, true}}, {7, {true, false, true}},
    };
    for (const auto& [upgrade, expect] : cases) {
        SceneFixture fx;
        fx.rt().store().setInt("hangiupgrade", upgrade);
        std::array<Ref<GameObject>, 3> st;
        fx.load("stations", [&](Scene& s) {
            const char* names[] = {"pb", "uav1", "uav2"};
            for (int i = 0; i < 3; ++i) {
                st[i] = &s.create(names[i]);
                st[i]->setActive(i != 1);
            }
            auto& u = s.create("upgrades").addComponent<upgradesecim>();
            u.particlebombistasyon = st[0].get();
            u.uav1istasyon = st[1].get();
            u.uav2istasyon = st[2].get();
        });
        for (int i = 0; i < 3; ++i) EXPECT_EQ(st[i]->activeSelf(), expect[i]) << upgrade << " station " << i;
    }
}

TEST(PlayerSelectTest, StationRefillsOnlyWhileAtMostOneCraftIsAlive) {
    SceneFixture fx;
    fx.load("station", [&](Scene& s) {
        auto& st = s.create("station").addComponent<silahistasyonu>();
        st.istasyon = &makeTemplate(s, "Craft", "upgradetag");
        st.patlamaefekt = &makeTemplate(s, "Flash", "launchfx");
    });
    auto& sc = fx.scene();
    fx.run(1.9f);
    EXPECT_EQ(sc.countWithTag("upgradetag"), 0u);
    fx.run(0.2f);
    EXPECT_EQ(sc.countWithTag("upgradetag"), 1u);
    EXPECT_EQ(sc.countWithTag("launchfx"), 1u);
    // One craft is alive, which still allows a launch, and the second one arrives in this stretch.
    // From then on two are alive and the station waits.
    fx.run(5.0f);
    EXPECT_EQ(sc.countWithTag("upgradetag"), 2u);
    fx.run(10.0f);
    EXPECT_EQ(sc.countWithTag("upgradetag"), 2u);  // two alive: nothing more, however long
    // The wait has long run out while two craft were alive, so freeing a place brings the
    // replacement within two frames. The flashes stay in the scene, so their count of 3 is the
    // number of launches so far.
    sc.destroy(*sc.findWithTag("upgradetag"));
    fx.step(2);
    EXPECT_EQ(sc.countWithTag("upgradetag"), 2u);
    EXPECT_EQ(sc.countWithTag("launchfx"), 3u);
}

// -- Guns, projectiles and craft --------------------------------------------------------------

struct SpawnerCase {
    const char* what;
    // Adds the spawner to the given object, hands it the shot template and returns it, so one test
    // can drive unrelated component types.
    std::function<engine::Behaviour&(GameObject&, engine::Template)> make;
    // Seconds to the first shot and the least and greatest gap between later ones. Equal values
    // mean a fixed cadence; a range means that the spawner draws its gap anew.
    float first, gapMin, gapMax;
};

template <class T>
std::function<engine::Behaviour&(GameObject&, engine::Template)> spawnerOf(engine::Template T::*field) {
    // The component type is deduced from the field, so a table row needs only the pointer to the
    // field that holds the shot.
    return [field](GameObject& o, engine::Template t) -> engine::Behaviour& {
        auto& b = o.addComponent<T>();
        b.*field = t;
        return b;
    };
}

TEST(PlayerArmsTest, TimedSpawnersFireAtTheirCadenceFromWhereTheyStand) {
    const SpawnerCase cases[] = {
        {"silahkodu", spawnerOf(&silahkodu::mermi), 0.15f, 0.15f, 0.15f},
        {"minigunsilahkod", spawnerOf(&minigunsilahkod::mermi), 0.05f, 0.05f, 0.05f},
        {"roketlauncher", spawnerOf(&roketlauncher::mermi), 1.5f, 1.5f, 3.0f},
        {"roketbonusscript", spawnerOf(&roketbonusscript::bonusroketi), 0.25f, 0.25f, 0.25f},
        {"electronarkkod", spawnerOf(&electronarkkod::electronmermi), 1.0f, 0.5f, 1.5f},
    };
    // Time advances in steps of 0.01, so a shot due between two frames shows up to one step late;
    // the small tolerance covers rounding in the summed time.
    const float dt = 0.01f, eps = 1e-3f;
    for (const SpawnerCase& c : cases) {
        SceneFixture fx;
        fx.load("gun", [&](Scene& s) {
            GameObject& g = s.create("gun");
            g.transform().setPosition({2, 0, 3});
            c.make(g, &makeTemplate(s, "Shot", "shot"));
        });
        std::vector<double> shots;
        // Twelve seconds are enough for four shots at the slowest pace: a rocket launcher that
        // draws its longest gap each time fires at 1.5, 4.5, 7.5 and 10.5.
        while (fx.rt().time.time < 12.0) {
            const std::size_t before = fx.scene().countWithTag("shot");
            fx.step(1, dt);
            const std::size_t after = fx.scene().countWithTag("shot");
            // Two shots in one frame would be noted as a single time, and the missing gap would go
            // unnoticed.
            ASSERT_LE(after - before, 1u) << c.what;
            if (after > before) shots.push_back(fx.rt().time.time);
        }
        ASSERT_GE(shots.size(), 4u) << c.what;
        EXPECT_GT(shots[0], c.first - eps) << c.what;
        // For the plain gun this means a first shot between 0.149 and 0.161 seconds.
        EXPECT_LE(shots[0], c.first + dt + eps) << c.what;
        for (std::size_t i = 1; i < shots.size(); ++i) {
            EXPECT_GT(shots[i] - shots[i - 1], c.gapMin - eps) << c.what;
            EXPECT_LE(shots[i] - shots[i - 1], c.gapMax + dt + eps) << c.what;
        }
        EXPECT_EQ(fx.scene().findWithTag("shot")->transform().position(), glm::vec3(2, 0, 3)) << c.what;
    }
}

// The countdown starts at 0.15. With frames of 0.1 it goes 0.05, then -0.05, fires and starts
// again from the full 0.15, so every second frame fires and six frames give three shots. With
// frames of 0.2 it is below zero each time.
TEST(PlayerArmsTest, GunFiresStrictlyBelowZeroAndDropsTheOvershoot) {
    // frame time, frames, shots
    const std::tuple<float, int, std::size_t> cases[] = {
        {0.075f, 2, 0},  // exactly 0 after two frames: not yet
        {0.075f, 3, 1},
        {0.1f, 6, 3},    // carrying the overshoot would give 4
        {0.2f, 5, 5},    // longer frames than the cadence: once per frame
    };
    for (const auto& [dt, frames, shots] : cases) {
        SceneFixture fx;
        Ref<GameObject> gun;
        fx.load("gun", [&](Scene& s) {
            GameObject& g = s.create("gun");
            g.addComponent<silahkodu>().mermi = &makeTemplate(s, "Shot", "shot");
            gun = &g;
        });
        fx.step(frames, dt);
        EXPECT_EQ(fx.scene().countWithTag("shot"), shots) << dt << " x " << frames;
    }
}

TEST(PlayerArmsTest, HiddenMountKeepsItsCountdown) {
    SceneFixture fx;
    Ref<silahkodu> gun;
    fx.load("gun", [&](Scene& s) {
        GameObject& g = s.create("gun");
        gun = &g.addComponent<silahkodu>();
        gun->mermi = &makeTemplate(s, "Shot", "shot");
    });
    // Five frames of 0.02 leave 0.05 of the 0.15. The second spent hidden takes nothing off, and
    // the three frames after it give 0.03, 0.01 and -0.01, so the shot falls on the third.
    fx.step(5, 0.02f);
    gun->gameObject().setActive(false);
    fx.step(50, 0.02f);
    EXPECT_NEAR(gun->zamansayaci, 0.05f, 1e-4f);
    gun->gameObject().setActive(true);
    fx.step(3, 0.02f);
    EXPECT_EQ(fx.scene().countWithTag("shot"), 1u);
}

struct RocketWorld {
    SceneFixture fx;
    Ref<GameObject> rocket;
    // The rocket is copied from its template inside the build, so it has started by the time the
    // constructor returns. Each possible outcome has its own tag: p1 for a hit, p2 for the fuse
    // and payload for what it releases.
    RocketWorld() {
        fx.load("rocket", [&](Scene& s) {
            GameObject& t = makeTemplate(s, "Rocket", "rexmermi", 0.3f);
            t.addComponent<engine::Body>();
            auto& r = t.addComponent<roketkod>();
            r.patlama1 = &makeTemplate(s, "Burst", "p1");
            r.patlama2 = &makeTemplate(s, "FuseBurst", "p2");
            r.baslik2 = &makeTemplate(s, "Payload", "payload");
            rocket = s.instantiate(t, {0, 0, 0}, kIdentity);
        });
    }
    std::size_t count(const char* tag) { return fx.scene().countWithTag(tag); }
};

TEST(PlayerArmsTest, RocketClimbsAndReleasesItsPayloadWhenTheFuseEnds) {
    RocketWorld w;
    EXPECT_NEAR(w.rocket->transform().forward().y, -1.0f, 1e-5f);  // turned to lie along the screen
    w.fx.run(0.9f);
    ASSERT_TRUE(w.rocket);
    EXPECT_GT(w.rocket->getComponent<engine::Body>()->velocity.z, 30.0f);
    // 4.6 seconds after launch in all, by which time the fuse has ended. A burst by the fuse
    // leaves the payload and its own effect in one place and must not show the effect of a hit.
    w.fx.run(3.7f);
    EXPECT_FALSE(w.rocket);
    ASSERT_EQ(w.count("payload"), 1u);
    EXPECT_EQ(w.count("p2"), 1u);
    EXPECT_EQ(w.count("p1"), 0u);
    EXPECT_EQ(w.fx.scene().findWithTag("payload")->transform().position(),
              w.fx.scene().findWithTag("p2")->transform().position());
}

TEST(PlayerArmsTest, RocketThatHitsAHostileBurstsThereWithoutPayload) {
    RocketWorld w;
    w.fx.run(0.5f);
    const glm::vec3 at = w.rocket->transform().position();
    // Placed on the rocket with a full unit of radius, so the two still overlap after the rocket
    // has flown on for the frame in which contacts are found.
    put(w.fx.scene(), "astro", at, 1.0f);
    w.fx.step();
    EXPECT_FALSE(w.rocket);
    EXPECT_EQ(w.count("p1"), 1u);
    // Goes past the time the fuse would have ended, so a payload released after the hit would be
    // counted.
    w.fx.run(5.0f);
    EXPECT_EQ(w.count("payload") + w.count("p2"), 0u);
}

struct ContactCase {
    const char* what;
    std::function<void(GameObject&, engine::Template)> make;
    const char* otherTag;
    // Whether the object under test and the thing that touched it are destroyed. The effect count
    // is separate, because an object may give off an effect and still live on.
    bool selfGone, otherGone;
    std::size_t effects;
};

TEST(PlayerArmsTest, CraftAndMinesReactToWhatTouchesThem) {
    // Each of these puts one component on the object and gives it the effect template, so the rows
    // differ only in component and touching tag.
    auto uav = [](GameObject& o, engine::Template fx) { o.addComponent<uawsens>().patlamaefekt = fx; };
    auto mine = [](GameObject& o, engine::Template fx) { o.addComponent<minex>().patlama = fx; };
    auto shot = [](GameObject& o, engine::Template fx) {
        o.addComponent<FxControl>().kursunefekt = fx;
        o.setTag("rexmermi");
    };
    const ContactCase cases[] = {
        {"uav and laser", uav, "yesillazer", true, true, 1},
        {"uav and hostile", uav, "astro", false, false, 1},
        {"uav and bullet", uav, "mermi", false, false, 0},
        {"mine and hostile", mine, "astro", false, false, 1},
        {"mine and pick-up", mine, "bonus", false, false, 0},
        {"shot and boss", shot, "boss", false, false, 1},
        {"shot and laser", shot, "yesillazer", false, false, 1},
        {"shot and bound", shot, "Limit", false, false, 0},
    };
    for (const ContactCase& c : cases) {
        SceneFixture fx;
        Ref<GameObject> self;
        fx.load("contact", [&](Scene& s) {
            GameObject& o = s.create("self");
            // A kinematic body keeps the object in its place, so the overlap lasts through both
            // frames of the test.
            o.addComponent<engine::Body>().kinematic = true;
            o.addComponent<engine::Trigger>();
            c.make(o, &makeTemplate(s, "Effect", "effect"));
            self = &o;
        });
        Ref<GameObject> other = put(fx.scene(), c.otherTag, {0, 0, 0});
        // Two frames of contact, yet at most one effect is expected: the reaction belongs to the
        // start of a touch, not to each frame of it.
        fx.step(2);
        EXPECT_EQ(!self, c.selfGone) << c.what;
        EXPECT_EQ(!other, c.otherGone) << c.what;
        EXPECT_EQ(fx.scene().countWithTag("effect"), c.effects) << c.what;
    }
}

TEST(PlayerArmsTest, ShotsAndLasersFlyTheirWays) {
    SceneFixture fx;
    Ref<GameObject> shot, turned, laser, fire;
    fx.load("fly", [&](Scene& s) {
        GameObject& t = makeTemplate(s, "Shot", "mermi", 0.2f);
        t.addComponent<engine::Body>();
        t.addComponent<FxControl>().hiz = 30.0f;
        shot = s.instantiate(t, {0, 0, 0}, kIdentity);
        // A quarter turn about the upright axis points forward along x, so the same speed of 30
        // must show up in x instead of z. That proves the shot follows its own heading.
        turned = s.instantiate(t, {5, 0, 0}, engine::eulerToQuat({0, 90, 0}));
        GameObject& l = makeTemplate(s, "Laser", "yesillazer", 0.2f);
        l.addComponent<engine::Body>();
        l.addComponent<yesillazerkodu>();
        laser = s.instantiate(l, {-5, 0, 10}, kIdentity);
        GameObject& f = makeTemplate(s, "Fire", "fire");
        f.addComponent<engine::Body>();
        f.addComponent<ates3dobje>();
        fire = s.instantiate(f, {0, 0, 0}, kIdentity);
    });
    // Read before the first frame, so the shots have their speed and the fire its tilt as soon as
    // they start.
    const glm::vec3 v = shot->getComponent<engine::Body>()->velocity;
    EXPECT_NEAR(v.z, 30.0f, 1e-4f);
    EXPECT_NEAR(turned->getComponent<engine::Body>()->velocity.x, 30.0f, 1e-4f);
    EXPECT_NEAR(fire->transform().eulerAngles().x, 45.0f, 1e-3f);
    fx.run(1.0f);
    EXPECT_LT(laser->getComponent<engine::Body>()->velocity.z, -5.0f);
    EXPECT_EQ(fire->getComponent<engine::Body>()->velocity, glm::vec3(0, 20, 20));
    // The bound is put where the laser is now, and the laser must be gone soon after. This stretch
    // ends at 2.9 seconds, just short of the fire's removal.
    put(fx.scene(), "Limit", laser->transform().position(), 1.0f);
    fx.run(1.9f);
    EXPECT_FALSE(laser);
    EXPECT_TRUE(fire);  // asked every frame, but the first request, 3 s after its first frame, counts
    fx.run(0.2f);
    EXPECT_FALSE(fire);
}

TEST(PlayerArmsTest, BomberOpensItsGunStationsAfterASecond) {
    SceneFixture fx;
    Ref<GameObject> bomber;
    fx.load("bomber", [&](Scene& s) {
        GameObject& b = s.create("bomber");
        b.addComponent<engine::Body>();
        auto& k = b.addComponent<bomberkod>();
        k.mermiist1 = &s.create("gun1", &b);
        k.mermiist2 = &s.create("gun2", &b);
        k.mermiist1->setActive(false);
        k.mermiist2->setActive(false);
        bomber = &b;
    });
    // The guns are looked at after 0.9 and 1.1 seconds, on both sides of the second they wait. The
    // bomber is already flying up the arena before they open.
    fx.run(0.9f);
    EXPECT_FALSE(bomber->child("gun1")->activeSelf() || bomber->child("gun2")->activeSelf());
    EXPECT_GT(bomber->getComponent<engine::Body>()->velocity.z, 4.0f);
    fx.run(0.2f);
    EXPECT_TRUE(bomber->child("gun1")->activeSelf() && bomber->child("gun2")->activeSelf());
}

TEST(PlayerArmsTest, NWindFiresFourSecondsThenRestsSeven) {
    SceneFixture fx;
    Ref<GameObject> beam;
    fx.load("nwind", [&](Scene& s) {
        GameObject& n = s.create("nWind");
        auto& k = n.addComponent<nwindKod>();
        k.nWindlaser1 = &s.create("beam1", &n);
        k.nWindlaser2 = &s.create("beam2", &n);
        beam = k.nWindlaser1.get();
    });
    EXPECT_FALSE(beam->activeSelf());
    // game time, beams shown
    const std::pair<float, bool> samples[] = {{2.9f, false}, {3.1f, true},   {6.9f, true},
                                              {7.1f, false}, {13.9f, false}, {14.1f, true}};
    for (const auto& [at, on] : samples) {
        // Runs only the difference to the wanted game time, so frames that overshoot one sample do
        // not add up over the later ones.
        fx.run(static_cast<float>(at - fx.rt().time.time));
        EXPECT_EQ(beam->activeSelf(), on) << at;
    }
}

TEST(PlayerArmsTest, GhostBlinksItsVisualOutAndBack) {
    SceneFixture fx;
    Ref<engine::MeshRenderer> look;
    fx.load("ghost", [&](Scene& s) {
        GameObject& g = s.create("ghost");
        look = &g.addComponent<engine::MeshRenderer>();
        // Not the usual full opacity, so the check can tell a return to the object's own value
        // from a plain reset to 1.
        look->color.a = 0.8f;
        g.addComponent<ghostcode>();
    });
    fx.run(0.9f);
    EXPECT_FLOAT_EQ(look->color.a, 0.8f);
    fx.run(0.6f);  // the first blink went out at about 1.0 s; a later one cannot end before 2 s
    EXPECT_FLOAT_EQ(look->color.a, 0.0f);
    bool backOn = false;
    // The blink's length varies, so the test waits for the return frame by frame and gives up
    // after 300. The exact comparison works because the kept value is put back, not faded toward.
    for (int i = 0; i < 300 && !backOn; ++i) {
        fx.step();
        backOn = look->color.a == 0.8f;
    }
    EXPECT_TRUE(backOn);
}

// -- Support strikes ----------------------------------------------------------------------------

struct StrikeCase {
    const char* what;
    std::function<void(GameObject&, engine::Template)> make;
    // Seconds from being shown until the strike hides itself, which includes the wait on the first
    // call.
    float runTime;
    // Launches, inclusive range; a frame-stepped interval may run one frame long.
    std::pair<std::size_t, std::size_t> firstCall, laterCall;
    // Tells whether a craft stands where it should have been launched. The craft template has
    // neither body nor script, so it stays there and can be checked later.
    std::function<bool(glm::vec3)> atLaunch;
    float soonAfter;  // a later call launches within one interval
};

TEST(PlayerStrikeTest, StrikesWaitFiveSecondsOnlyOnTheirFirstCall) {
    // The artillery fires about every 0.2 seconds. Its first call loses five of the eight seconds
    // and gets about 15 launches in; a later one has all eight and gets about 40. The
    // reinforcement compares the same way, 8 of 13 seconds against all 13.
    const StrikeCase cases[] = {
        {"artillery", [](GameObject& o, engine::Template t) { o.addComponent<artilleryspawn>().roketobjesi = t; }, 8.0f,
         {13, 16}, {36, 41},
         [](glm::vec3 p) { return p.z == -15.0f && p.x >= -9.0f && p.x <= 9.0f && p.y == 0.0f; }, 0.22f},
        {"reinforcement", [](GameObject& o, engine::Template t) { o.addComponent<reinforcement>().destekgemisi = t; },
         13.0f, {13, 15}, {20, 23}, [](glm::vec3 p) { return p == glm::vec3(20, 0, 10); }, 0.62f},
    };
    for (const StrikeCase& c : cases) {
        SceneFixture fx;
        Ref<GameObject> strike;
        fx.load("strike", [&](Scene& s) {
            GameObject& o = s.create("strike");
            c.make(o, &makeTemplate(s, "Craft", "craft"));
            o.setActive(false);
            strike = &o;
        });
        auto launches = [&] { return fx.scene().countWithTag("craft"); };
        // Time spent hidden before the press must not count toward the wait, which is measured
        // from here on: nothing 4.9 seconds after the press, one launch at 5.1.
        fx.run(2.0f);
        strike->setActive(true);  // the button press
        fx.run(4.9f);
        EXPECT_EQ(launches(), 0u) << c.what;
        fx.run(0.2f);
        EXPECT_EQ(launches(), 1u) << c.what;
        // Brings the time since the press to just over the full run, so the strike must have
        // hidden itself by then.
        fx.run(c.runTime - 5.0f);
        EXPECT_FALSE(strike->activeSelf()) << c.what;
        const std::size_t first = launches();
        EXPECT_GE(first, c.firstCall.first) << c.what;
        EXPECT_LE(first, c.firstCall.second) << c.what;
        for (GameObject* craft : fx.scene().findAllWithTag("craft")) EXPECT_TRUE(c.atLaunch(craft->transform().position())) << c.what;

        // A long rest between the calls. Launches made while hidden would push the later count
        // over its limit below.
        fx.run(59.0f);
        strike->setActive(true);
        fx.run(c.soonAfter);
        EXPECT_GE(launches(), first + 1) << c.what;
        fx.run(c.runTime - c.soonAfter + 0.1f);
        EXPECT_FALSE(strike->activeSelf()) << c.what;
        EXPECT_GE(launches() - first, c.laterCall.first) << c.what;
        EXPECT_LE(launches() - first, c.laterCall.second) << c.what;
    }
}

TEST(PlayerStrikeTest, AlliedShipCrossesLeftAndIsGoneAfterEightSeconds) {
    SceneFixture fx;
    Ref<GameObject> ship;
    fx.load("ally", [&](Scene& s) {
        GameObject& t = makeTemplate(s, "Ally", "ally");
        t.addComponent<engine::Body>();
        t.addComponent<destekgemisihareket>();
        ship = s.instantiate(t, {20, 0, 10}, kIdentity);
    });
    fx.run(7.9f);
    ASSERT_TRUE(ship);
    // It starts at x 20 and must be past the middle just before its time is up, still at the depth
    // where it started.
    EXPECT_LT(ship->transform().position().x, 0.0f);
    EXPECT_FLOAT_EQ(ship->transform().position().z, 10.0f);
    fx.run(0.2f);
    EXPECT_FALSE(ship);
}

TEST(PlayerStrikeTest, ArtilleryHintShowsWhenReadyAndHidesForOneFrame) {
    SceneFixture fx;
    Ref<FakeLevel> level;
    Ref<GameObject> arrow;
    Ref<lev2artillerry> hint;
    fx.load("hint", [&](Scene& s) {
        GameObject& g = s.create("Controller");
        g.setTag("GameControl");
        level = &g.addComponent<FakeLevel>();
        level->artillerysuresi = 5.0f;
        arrow = &s.create("arrow");
        hint = &s.create("hint").addComponent<lev2artillerry>();
        hint->okobjesi = arrow.get();
    });
    // The arrow is created visible, so it was the hint that hid it on starting, with the artillery
    // still five seconds from ready.
    EXPECT_FALSE(arrow->activeSelf());
    fx.step(3);
    EXPECT_FALSE(arrow->activeSelf());
    level->artillerysuresi = 0.0f;
    fx.step();
    EXPECT_TRUE(arrow->activeSelf());
    engine::Operation storage;
    // The press hides the arrow only for the moment: the remaining time is still 0, so the next
    // frame shows it again.
    engine::findOperation(*hint, "okonlandır", storage)->call(*hint, {});
    EXPECT_FALSE(arrow->activeSelf());
    fx.step();
    EXPECT_TRUE(arrow->activeSelf());
}

TEST(PlayerStrikeTest, DoubleRewardButtonClosesEightTenthsAfterTheRewardIsTaken) {
    SceneFixture fx;
    Ref<GameObject> button, ray1, ray2, closing, text;
    fx.load("reward", [&](Scene& s) {
        ray1 = &s.create("isin1");
        ray2 = &s.create("isin2");
        closing = &s.create("isinson");
        text = &s.create("x2");
        button = &s.create("x2buton");
        auto& b = button->addComponent<butonfalse>();
        b.isin1 = ray1.get();
        b.isin2 = ray2.get();
        b.isinson = closing.get();
        b.x2texobje = text.get();
    });
    // Ten frames without the stored flag must close nothing. The text and the closing ray were
    // created visible, so the button hid them when it started.
    fx.step(10);
    EXPECT_TRUE(button->activeSelf());
    EXPECT_FALSE(text->activeSelf() || closing->activeSelf());
    fx.rt().store().setInt("falsemi", 1);
    // Just short of 0.8 seconds after the flag is set; the next stretch ends just past it, at
    // 0.84.
    fx.run(0.78f);
    EXPECT_TRUE(button->activeSelf());
    fx.run(0.06f);
    EXPECT_FALSE(button->activeSelf());
    EXPECT_TRUE(text->activeSelf() && closing->activeSelf());
    EXPECT_FALSE(ray1->activeSelf() || ray2->activeSelf());
    // No timer may be left over that would act on the button once it is hidden.
    EXPECT_EQ(fx.scene().scheduler().count(), 0u);
}

// -- Pick-up helpers and steering aids ----------------------------------------------------------

TEST(PlayerAidTest, PickUpsDriftAndFlashWhereTheyAreTaken) {
    SceneFixture fx;
    Ref<GameObject> pickup, gate, player;
    fx.load("pickups", [&](Scene& s) {
        GameObject& t = makeTemplate(s, "Pickup", "bonus", 0.5f);
        t.addComponent<engine::Body>();
        auto& m = t.addComponent<bonusmove>();
        // The limits of the drawn speed, both pointing down the arena. The pick-up starts at z 5,
        // so after one second it is between 3 and 2 and has met the gate at 3 either way.
        m.hiz1 = -3.0f;
        m.hiz2 = -2.0f;
        t.addComponent<bonusefekt>().bonusefekti = &makeTemplate(s, "Flash", "flash");
        pickup = s.instantiate(t, {0, 0, 5}, kIdentity);
        GameObject& g = s.create("gate");
        g.transform().setPosition({0, 0, 3});
        g.addComponent<engine::Trigger>().radius = 0.5f;
        g.addComponent<devamscripti>().bonusefekti = &makeTemplate(s, "Sparkle", "sparkle");
        gate = &g;
        GameObject& pt = makeTemplate(s, "P", "Player", 0.5f);
        // Parked far down the arena so that nothing meets it yet, and turned by 30 degrees to show
        // that the flash takes over the fighter's heading as well as its place.
        player = s.instantiate(pt, {0, 0, -30}, engine::eulerToQuat({0, 30, 0}));
    });
    const glm::vec3 v = pickup->getComponent<engine::Body>()->velocity;
    EXPECT_TRUE(v.z <= -2.0f && v.z >= -3.0f && v.x == 0.0f) << v.z;
    fx.run(1.0f);
    EXPECT_EQ(fx.scene().countWithTag("sparkle"), 1u);  // the gate flashed as the pick-up passed
    EXPECT_EQ(fx.scene().findWithTag("sparkle")->transform().position(), glm::vec3(0, 0, 3));
    EXPECT_EQ(fx.scene().countWithTag("flash"), 0u);
    player->transform().setPosition(pickup->transform().position());
    fx.step();
    ASSERT_EQ(fx.scene().countWithTag("flash"), 1u);
    GameObject* flash = fx.scene().findWithTag("flash");
    EXPECT_EQ(flash->transform().position(), player->transform().position());
    EXPECT_NEAR(flash->transform().eulerAngles().y, 30.0f, 1e-3f);
    EXPECT_TRUE(pickup);  // the fighter removes pick-ups, not the pick-up itself
    EXPECT_EQ(fx.scene().countWithTag("sparkle"), 1u);  // a fighter is not a pick-up
}

TEST(PlayerAidTest, CameraFollowTurnAndButtonSteering) {
    SceneFixture fx;
    Ref<GameObject> ball, camera, ship, turned;
    Ref<playerkontrolucd> steer;
    fx.load("aids", [&](Scene& s) {
        ball = &s.create("kure");
        ball->transform().setPosition({1, 0, 2});
        camera = &s.create("camera");
        camera->transform().setPosition({1, 30, -8});
        camera->transform().setEulerAngles({60, 0, 0});
        camera->addComponent<kameratakip>().kure = ball.get();
        turned = &s.create("turned");
        turned->transform().setEulerAngles({0, 30, 0});
        turned->addComponent<engine::Body>().kinematic = true;
        turned->addComponent<gemiduzeltme>();
        ship = &s.create("ship");
        ship->addComponent<engine::Body>().kinematic = true;
        steer = &ship->addComponent<playerkontrolucd>();
        steer->playerVol = 0.5f;
    });
    // Turned from 30 to 210 degrees, a half turn, as soon as it starts.
    EXPECT_NEAR(turned->transform().eulerAngles().y, 210.0f, 1e-3f);

    // The ball moves by 5 in x and the camera must follow by as much, from 1 to 6, keeping its
    // height, its distance and its tilt.
    ball->transform().setPosition({6, 0, 2});
    fx.step();
    EXPECT_EQ(camera->transform().position(), glm::vec3(6, 30, -8));
    EXPECT_NEAR(camera->transform().eulerAngles().x, 60.0f, 1e-3f);

    steer->sag();
    steer->sag();
    EXPECT_FLOAT_EQ(steer->hizx, 25.0f);
    const glm::vec3 e = ship->transform().eulerAngles();
    EXPECT_NEAR(e.y, 2.0f, 1e-3f);
    // Angles are reported from 0 to 360, so 354 is a roll of 6 degrees the other way.
    EXPECT_NEAR(e.z, 354.0f, 1e-3f);
    const glm::vec3 before = ship->transform().position();
    const glm::vec3 ahead = ship->transform().forward();
    // In a tenth of a second the drift of 25 gives 2.5 units, while the unit ahead is given per
    // frame whatever its length. The body's velocity stays 0, because this motion is written to
    // the position directly.
    fx.step(1, 0.1f);
    const glm::vec3 moved = ship->transform().position() - before;
    EXPECT_NEAR(moved.x, ahead.x + 2.5f, 1e-4f);  // one unit ahead per frame plus the drift
    EXPECT_NEAR(moved.z, ahead.z, 1e-4f);
    EXPECT_EQ(ship->getComponent<engine::Body>()->velocity, glm::vec3(0.0f));

    fx.rt().input().keyEvent(engine::Key::Right, true);
    fx.step();
    // The arrow key works through the body's velocity, apart from the buttons' drift, which is why
    // stopping below checks the drift and the angles.
    EXPECT_EQ(ship->getComponent<engine::Body>()->velocity, glm::vec3(5, 0, 0));
    steer->dur();
    EXPECT_FLOAT_EQ(steer->hizx, 0.0f);
    EXPECT_NEAR(glm::length(ship->transform().eulerAngles()), 0.0f, 1e-3f);
}

// The camera is tilted, so a box sliding along the ground would change its distance from it. The
// drag keeps the depth of the press instead, and with it the offset of 12 and -9 at each of the
// three moves.
TEST(PlayerAidTest, PointerDragKeepsTheScreenOffsetOfThePress) {
    SceneFixture fx;
    Ref<GameObject> box;
    Ref<engine::Camera> cam;
    fx.load("drag", [&](Scene& s) {
        GameObject& c = s.create("camera");
        c.transform().setPosition({0, 30, -20});
        c.transform().setEulerAngles({60, 0, 0});
        cam = &c.addComponent<engine::Camera>();
        box = &s.create("box");
        box->transform().setPosition({2, 0, 0});
        box->addComponent<engine::Trigger>().radius = 2.0f;
        box->addComponent<hareketkodlari>();
    });
    auto screen = [&] { return cam->worldToScreen(box->transform().position()); };
    const glm::vec3 s0 = screen();
    const glm::vec2 press = glm::vec2(s0) + glm::vec2(12, -9);
    fx.rt().input().touchEvent(0, TouchPhase::Began, press);
    fx.step();
    for (int i = 1; i <= 3; ++i) {
        const glm::vec2 at = press + glm::vec2(40.0f * i, 25.0f * i);
        fx.rt().input().touchEvent(0, TouchPhase::Moved, at);
        fx.step();
        const glm::vec3 s = screen();
        EXPECT_NEAR(at.x - s.x, 12.0f, 1e-2f);
        EXPECT_NEAR(at.y - s.y, -9.0f, 1e-2f);
        EXPECT_NEAR(s.z, s0.z, 1e-3f);
    }
}

}  // namespace

// -- The shipped templates ------------------------------------------------------------------------

const engine::ContentLibrary& shippedContent() {
    // Scanned once on first use and shared by the tests after that; being static, it outlives the
    // scenes built from it. A failed scan throws on each call, so no test goes on with half a
    // library.
    static engine::ContentLibrary lib(SHOOTER_SOURCE_DIR "/Assets");
    static const std::optional<std::string> fault = lib.scan();
    if (fault) throw std::runtime_error(*fault);
    return lib;
}

// The names serve twice: to build the scene text below and to find the waiting pick-ups again by
// path.
const char* const kPickups[] = {"PickupBonus", "PickupShield", "PickupMinigun", "PickupLaser", "PickupLightning",
                                "PickupFlame", "PickupJammer", "PickupRocket", "PickupIce"};

// A level's player side as the shipped templates make it: the camera, the spawn point, the
// stations, a controller, and the pick-ups waiting hidden off the arena.
struct ShippedWorld {
    SceneFixture fx;
    Ref<FakeLevel> level;

    explicit ShippedWorld(int fighter, int upgrade) {
        // Stored before the scene is built, because the spawn point and the station selector take
        // their choice from the store.
        fx.rt().store().setInt("hangioyuncu", fighter);
        fx.rt().store().setInt("hangiupgrade", upgrade);
        std::string text = R"({"objects": [
            {"prefab": "PlayerCamera", "name": "Camera"},
            {"prefab": "PlayerSpawn", "name": "Spawn", "position": [0, 0, -8]},
            {"prefab": "StationSelector", "name": "Stations")";
        // The text ends inside an open object. Each pick-up first closes the one before it and
        // then leaves its own open, so a single closing after the loop completes the list.
        for (const char* p : kPickups) text += std::string(R"(}, {"prefab": ")") + p + R"(", "shown": false, "position": [40, 0, 40])";
        text += "}]}";
        fx.load("shipped", [&](Scene& s) {
            if (auto err = engine::ContentLibrary::buildFromText(text, "player_shipped.json", s, &shippedContent()))
                throw std::runtime_error(*err);
            GameObject& g = s.create("Controller");
            g.setTag("GameControl");
            level = &g.addComponent<FakeLevel>();
        });
    }
    GameObject* fighter() { return fx.scene().findWithTag("Player"); }
    std::size_t count(const char* tag) { return fx.scene().countWithTag(tag); }
    void holdFinger() { fx.rt().input().touchEvent(0, TouchPhase::Began, {60, 60}); }
};

TEST(PlayerShippedTest, EveryPlayerSideTemplateBuilds) {
    const char* const kPrefixes[] = {"Player", "Fighter", "Arm", "Pickup", "Support", "Station"};
    const auto& lib = shippedContent();
    std::size_t checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(SHOOTER_SOURCE_DIR "/Assets/Prefabs")) {
        const std::string name = entry.path().stem().string();
        // A match at position 0 means that the name begins with the prefix.
        const bool ours = std::any_of(std::begin(kPrefixes), std::end(kPrefixes),
                                      [&](const char* prefix) { return name.rfind(prefix, 0) == 0; });
        if (!ours) continue;
        SceneFixture fx;
        const std::string text = R"({"objects": [{"prefab": ")" + name + R"("}]})";
        std::optional<std::string> err;
        // The error is kept instead of thrown, so one template that fails is reported by name and
        // the rest are still built.
        fx.load("one", [&](Scene& s) { err = engine::ContentLibrary::buildFromText(text, name + ".json", s, &lib); });
        EXPECT_EQ(err, std::nullopt) << name;
        ++checked;
    }
    // Guards against a loop that finds nothing: with a wrong folder or changed prefixes the test
    // would otherwise pass without having built anything.
    EXPECT_GE(checked, 60u);
}

TEST(PlayerShippedTest, ChosenFighterArrivesFollowsTheFingerFiresAndCollects) {
    ShippedWorld w(3, 3);
    w.fx.run(3.9f);
    EXPECT_EQ(w.fighter(), nullptr);
    w.fx.run(0.2f);
    Ref<GameObject> f = w.fighter();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->name(), "Fighter3");
    EXPECT_EQ(f->transform().position(), glm::vec3(0, 0, -8));
    w.fx.run(1.0f);
    EXPECT_GE(w.count("rexmermi"), 3u);
    EXPECT_GE(w.count("upgradetag"), 1u);  // the first UAV station launched its craft

    engine::Camera* cam = engine::Camera::main(w.fx.scene());
    ASSERT_NE(cam, nullptr);
    const glm::vec3 s = cam->worldToScreen(f->transform().position());
    auto& in = w.fx.rt().input();
    // The finger goes down on the fighter's own screen position, so the drag starts. Ten moves of
    // 20 right and 10 up then have to carry it right and up the arena without lifting it off the
    // ground plane.
    in.touchEvent(0, TouchPhase::Began, {s.x, s.y});
    w.fx.step();
    for (int i = 1; i <= 10; ++i) {
        in.touchEvent(0, TouchPhase::Moved, {s.x + 20.0f * i, s.y + 10.0f * i});
        w.fx.step();
    }
    const glm::vec3 moved = f->transform().position();
    EXPECT_GT(moved.x, 1.0f);
    EXPECT_GT(moved.z, -8.0f);
    EXPECT_EQ(moved.y, 0.0f);

    // Each pick-up, dropped onto the fighter, and what it switches on.
    const std::pair<const char*, const char*> gets[] = {
        {"PickupBonus", "Gun2"},         {"PickupShield", "Shield"},  {"PickupMinigun", "Minigun"},
        {"PickupLaser", "Laser"},        {"PickupLightning", "Lightning"}, {"PickupFlame", "Flamer"},
        {"PickupJammer", "Jammer"},      {"PickupRocket", "RocketPod"},    {"PickupIce", "IceGun"},
    };
    for (const auto& [pickup, part] : gets) {
        // Found although it is hidden. It is moved onto the fighter before it is shown, so its
        // first contact is with the fighter and not with anything at its waiting place.
        Ref<GameObject> p = w.fx.scene().findPath(std::string("/") + pickup);
        ASSERT_TRUE(p) << pickup;
        p->transform().setPosition(f->transform().position());
        p->setActive(true);
        w.fx.step(2);
        // The reference is empty once the fighter has taken the pick-up, so collecting and the
        // effect on the part are checked separately.
        EXPECT_FALSE(p) << pickup;
        EXPECT_TRUE(f->child(part)->activeSelf()) << pickup;
    }
    EXPECT_TRUE(f->child("ShieldGlow")->activeSelf());
    EXPECT_EQ(w.fx.rt().store().getInt("bonussayisi"), 1);
    w.fx.run(1.0f);
    EXPECT_GE(w.count("mermi"), 5u);  // the minigun is firing
}

TEST(PlayerShippedTest, EachSupportUpgradeRunsBesideTheFighter) {
    const std::pair<int, std::function<bool(ShippedWorld&)>> cases[] = {
        {2, [](ShippedWorld& w) { return w.fx.scene().findPath("/Stations/ParticleBomb")->activeSelf() && w.count("upgradetag") >= 1; }},
        {3, [](ShippedWorld& w) { return w.fx.scene().findPath("/Stations/Uav1")->activeSelf() && w.count("upgradetag") >= 1; }},
        {4, [](ShippedWorld& w) { return w.fx.scene().findPath("/Stations/Uav2")->activeSelf() && w.count("upgradetag") >= 1; }},
        {5, [](ShippedWorld& w) { return w.fighter()->child("BlueGun")->activeSelf(); }},
        {6, [](ShippedWorld& w) { return w.count("bomber") >= 1; }},
        {7, [](ShippedWorld& w) { return !w.fx.scene().findAllWithTag("rexmermi").empty() &&
                                         std::any_of(w.fx.scene().objects().begin(), w.fx.scene().objects().end(), [](const auto& o) {
                                             // The fighter's shots carry the same tag as the
                                             // mines, so the tag alone proves nothing. The mine is
                                             // found by name, leaving out its template and objects
                                             // already destroyed.
                                             return !o->isTemplate() && !o->destroyed() && o->name() == "SupportMine";
                                         }); }},
        {8, [](ShippedWorld& w) { return w.count("upgradetag") >= 1; }},
        {9, [](ShippedWorld& w) { return w.fighter()->child("NWind")->child("Beam1")->activeSelf(); }},
    };
    for (const auto& [upgrade, running] : cases) {
        ShippedWorld w(1, upgrade);
        w.fx.run(4.1f);
        ASSERT_NE(w.fighter(), nullptr) << upgrade;
        w.holdFinger();
        // Longer than the three seconds the bomber and the beam wait, and short enough that the
        // beam is still within its first four seconds of fire.
        w.fx.run(3.5f);
        EXPECT_TRUE(running(w)) << "upgrade " << upgrade;
    }
}

// -- A shipped level, played through ------------------------------------------------------------

namespace {

// How many fighters the game offers; the tests below go through all of them, 1 to this number.
constexpr int kFighters = 9;

// The whole shipped game, started on one of its levels with fighter `fighter` chosen.
struct ShippedLevel {
    SceneFixture fx;

    ShippedLevel(int fighter, const std::string& level, int upgrade = 0) {
        // The content comes first, since the level can only be loaded once its scenes are known.
        // The store is filled next, and the level last, because it reads those choices on opening.
        if (auto err = engine::installContent(fx.rt(), engine::defaultAssetsFolder())) throw std::runtime_error(*err);
        fx.rt().store().setInt("hangioyuncu", fighter);
        if (upgrade != 0) fx.rt().store().setInt("hangiupgrade", upgrade);
        fx.rt().store().setInt("inscore", 0);
        if (auto err = fx.app.loadScene(level)) throw std::runtime_error(*err);
    }
    const std::string& current() { return fx.rt().scenes().currentName(); }
    GameObject* fighter() { return fx.scene().findWithTag("Player"); }
    LevelControl* level() {
        // A scene without a controller gives null, so tests check the result before using it.
        GameObject* g = fx.scene().findWithTag("GameControl");
        return g ? g->getComponent<LevelControl>() : nullptr;
    }
    engine::Camera& camera() {
        engine::Camera* cam = engine::Camera::main(fx.scene());
        if (!cam) throw std::runtime_error("no camera in " + current());
        return *cam;
    }
    glm::vec2 screenOf(glm::vec3 world) {
        const glm::vec3 s = camera().worldToScreen(world);
        return {s.x, s.y};
    }
    // Runs until the fighter of this level has been placed.
    GameObject* awaitFighter() {
        // Ends after 300 frames at the latest and then returns null, so a fighter that does not
        // come fails the caller's check instead of hanging the test.
        for (int i = 0; i < 300 && !fighter(); ++i) fx.step();
        return fighter();
    }
    void touch(TouchPhase phase, glm::vec2 at) { fx.rt().input().touchEvent(0, phase, at); }
};

}  // namespace

TEST(PlayerShippedTest, EveryFighterFliesThroughABlackHoleAndComesBackToItsLevelWithItsScore) {
    for (int n = 1; n <= kFighters; ++n) {
        SCOPED_TRACE("fighter " + std::to_string(n));
        ShippedLevel g(n, "2");
        Ref<GameObject> f = g.awaitFighter();
        ASSERT_TRUE(f);
        ASSERT_NE(g.level(), nullptr);
        g.level()->score = 300;
        GameObject* hole = g.fx.scene().templateNamed("ArenaBlackHole");
        ASSERT_NE(hole, nullptr);
        const glm::vec3 start = f->transform().position();
        // Four units to the side and up from the fighter, so the two do not meet before the drag
        // brings them together.
        Ref<GameObject> h = g.fx.scene().instantiate(*hole, start + glm::vec3(4, 0, 4), kIdentity);

        // The finger takes the fighter where it is drawn and flies it into the hole.
        g.touch(TouchPhase::Began, g.screenOf(start));
        g.fx.step();
        for (int i = 1; f && i <= 20; ++i) {
            ASSERT_TRUE(h);
            // The goal is read anew each frame, so the finger follows a hole that moves. It covers
            // a twentieth of the way more each time: half of it at step 10, the hole itself at
            // step 20.
            const glm::vec3 to = glm::mix(start, h->transform().position(), static_cast<float>(i) / 20.0f);
            g.touch(TouchPhase::Moved, g.screenOf(to));
            g.fx.step();
        }
        for (int i = 0; i < 5 && f; ++i) g.fx.step();
        EXPECT_FALSE(f) << "the hole swallows the fighter";
        g.touch(TouchPhase::Ended, g.screenOf(start));
        // The level gives way to the warp about a second after the fighter is lost, and the warp
        // leads back within four more.
        g.fx.run(1.1f);
        ASSERT_EQ(g.current(), "gecis");
        g.fx.run(4.0f);
        ASSERT_EQ(g.current(), "2");
        ASSERT_NE(g.level(), nullptr);
        // The 300 points set before and a bonus of 750 to 999 must have come through both scene
        // changes.
        EXPECT_GE(g.level()->score, 300 + 750);
        EXPECT_LT(g.level()->score, 300 + 1000);
        GameObject* back = g.awaitFighter();
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->name(), "Fighter" + std::to_string(n));
    }
}

namespace {

// Points of the fighter's drawn hull near its outline, in the world: in each of `count`
// directions of the play plane, the outermost vertex, pulled toward the middle until the point
// lies on one of the drawn triangles (seen from above).
std::vector<glm::vec3> hullEdgePoints(const GameObject& fighter, int count) {
    const auto* r = fighter.getComponent<engine::MeshRenderer>();
    const engine::Mesh* mesh = r ? r->resolve() : nullptr;
    if (!mesh) return {};
    // The renderer's own scale acts on the mesh before the object's transform, so the points match
    // what is drawn and not the bare object.
    const glm::mat4 m = fighter.transform().localToWorld() * glm::scale(glm::mat4(1.0f), r->scale);
    std::vector<glm::vec3> world;
    for (const glm::vec3& v : mesh->vertices) world.emplace_back(m * glm::vec4(v, 1.0f));
    const glm::vec3 middle = fighter.transform().position();
    auto onHull = [&](glm::vec3 p) {
        // The sign tells on which side of the line from a to b the point lies, seen from above;
        // height is left out.
        auto side = [](glm::vec3 a, glm::vec3 b, glm::vec3 q) { return (b.x - a.x) * (q.z - a.z) - (b.z - a.z) * (q.x - a.x); };
        return std::any_of(mesh->triangles.begin(), mesh->triangles.end(), [&](const engine::Mesh::Triangle& t) {
            const glm::vec3 a = world[t.v[0]], b = world[t.v[1]], c = world[t.v[2]];
            const float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
            // Inside means on the same side of all three edges. Both signs are accepted because
            // triangles may wind either way when seen from above.
            return (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
        });
    };
    std::vector<glm::vec3> points;
    for (int i = 0; i < count; ++i) {
        // Equal shares of a full turn: with a count of 12 the directions are 30 degrees apart.
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
        const glm::vec3 dir(std::cos(a), 0.0f, std::sin(a));
        const glm::vec3 outer = *std::max_element(world.begin(), world.end(), [&](glm::vec3 p, glm::vec3 q) {
            return glm::dot(p - middle, dir) < glm::dot(q - middle, dir);
        });
        // An outermost vertex is a corner, and the straight line in from it may cross a gap in the
        // hull. The point is drawn in by 5 percent at a time until it lies on the hull. A
        // direction that finds none by about half way adds nothing, so the result can be shorter
        // than asked for.
        for (float k = 0.95f; k >= 0.5f; k -= 0.05f) {
            const glm::vec3 p = middle + k * (outer - middle);
            if (onHull(p)) {
                points.push_back(p);
                break;
            }
        }
    }
    return points;
}

}  // namespace

TEST(PlayerShippedTest, ATouchAnywhereOnTheDrawnFighterStartsItsDrag) {
    for (int n = 1; n <= kFighters; ++n) {
        SCOPED_TRACE("fighter " + std::to_string(n));
        ShippedLevel g(n, "2");
        Ref<GameObject> f = g.awaitFighter();
        ASSERT_TRUE(f);
        const Ref<PlayerControl> pc = f->getComponent<PlayerControl>();
        constexpr int kPoints = 12;
        for (int i = 0; i < kPoints; ++i) {
            ASSERT_TRUE(f);
            // Taken afresh: the pushed-in camera may leave the fighter a little off where it was.
            const std::vector<glm::vec3> points = hullEdgePoints(*f, kPoints);
            // Confirms that no direction was dropped, so index i stands for the same direction
            // each time round.
            ASSERT_EQ(points.size(), static_cast<std::size_t>(kPoints));
            const glm::vec3 p = points[static_cast<std::size_t>(i)];
            const glm::vec3 before = f->transform().position();
            const glm::vec2 at = g.screenOf(p);
            g.touch(TouchPhase::Began, at);
            g.fx.step();
            EXPECT_TRUE(pc->dragging) << "touch at " << p.x - before.x << ", " << p.z - before.z << " from the middle";
            // A small move to the right is enough to show that the fighter follows the finger and
            // is not merely marked as dragged.
            g.touch(TouchPhase::Moved, at + glm::vec2(16, 0));
            g.fx.step();
            EXPECT_GT(f->transform().position().x, before.x + 0.1f);
            // Back to where it was pressed, so the fighter does not wander toward a bound over the
            // twelve rounds.
            g.touch(TouchPhase::Moved, at);
            g.fx.step();
            g.touch(TouchPhase::Ended, at);
            g.fx.run(0.3f);  // the camera comes back from its push
        }
    }
}

namespace {

// The screen rects of the level's own buttons, by name; a missing one fails the test that asks.
std::vector<std::pair<std::string, engine::UiRect>> levelButtons(ShippedLevel& g) {
    const char* const kNames[] = {"Artillery", "Reinforcement", "Gauss", "PauseButton"};
    std::vector<std::pair<std::string, engine::UiRect>> found;
    // Laid out for the current screen size each time, so the rects are in the same units as
    // touches and projected points.
    for (const engine::UiElement& e : engine::layoutUi(g.fx.scene(), g.fx.rt().screenSize)) {
        if (!dynamic_cast<const engine::Button*>(e.widget)) continue;
        const std::string& name = e.widget->gameObject().name();
        if (std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames)) found.emplace_back(name, e.rect);
    }
    // Only notes the failure and still returns what was found; the callers look for their button
    // in the result.
    EXPECT_EQ(found.size(), std::size(kNames));
    return found;
}

// Points on the border do not count, so a hull that just touches a button is allowed.
bool strictlyInside(const engine::UiRect& r, glm::vec2 p) { return p.x > r.min.x && p.x < r.max.x && p.y > r.min.y && p.y < r.max.y; }

}  // namespace

TEST(PlayerShippedTest, NoDragTakesTheFighterUnderAButtonOfTheLevel) {
    const char* const kTargets[] = {"Artillery", "Reinforcement", "Gauss", "PauseButton"};
    for (const int n : {1, 4, 9}) {
        for (const char* target : kTargets) {
            SCOPED_TRACE("fighter " + std::to_string(n) + " dragged toward " + target);
            // A new game for each pair of fighter and button, so an earlier drag does not decide
            // where the next one starts.
            ShippedLevel g(n, "2");
            Ref<GameObject> f = g.awaitFighter();
            ASSERT_TRUE(f);
            const auto buttons = levelButtons(g);
            const auto it = std::find_if(buttons.begin(), buttons.end(), [&](const auto& b) { return b.first == target; });
            ASSERT_NE(it, buttons.end());
            const engine::UiRect rect = it->second;
            const glm::vec2 start = g.screenOf(f->transform().position());
            // Into the button's middle, round its corners, and back to its middle.
            const glm::vec2 stops[] = {rect.center(), rect.min, {rect.max.x, rect.min.y}, rect.max, {rect.min.x, rect.max.y},
                                       rect.center()};
            g.touch(TouchPhase::Began, start);
            g.fx.step();
            // Without a running drag the fighter would stay clear of the buttons for the wrong
            // reason.
            ASSERT_TRUE(f->getComponent<PlayerControl>()->dragging);
            glm::vec2 from = start;
            float nearest = glm::distance(start, rect.center());
            for (const glm::vec2 to : stops) {
                // Twelve moves to each of the six stops, 72 frames in all. In each of them the
                // points round the hull are held against all the buttons, since keeping clear of
                // one could push the fighter under another.
                for (int i = 1; i <= 12; ++i) {
                    g.touch(TouchPhase::Moved, glm::mix(from, to, static_cast<float>(i) / 12.0f));
                    g.fx.step();
                    for (const glm::vec3& p : hullEdgePoints(*f, 24))
                        for (const auto& [name, r] : buttons) ASSERT_FALSE(strictlyInside(r, g.screenOf(p))) << "under " << name;
                    nearest = std::min(nearest, glm::distance(g.screenOf(f->transform().position()), rect.center()));
                }
                from = to;
            }
            // The closest approach must beat the start by 100 units on the screen, which rules out
            // a fighter that avoids the button by hardly moving.
            EXPECT_LT(nearest, glm::distance(start, rect.center()) - 100.0f) << "the drag went toward the button";
        }
    }
}

TEST(PlayerShippedTest, NoSupportStationStandsUnderAButtonOfTheLevel) {
    const std::pair<int, const char*> stations[] = {{2, "ParticleBomb"}, {3, "Uav1"}, {4, "Uav2"}};
    for (const auto& [upgrade, name] : stations) {
        SCOPED_TRACE(name);
        ShippedLevel g(1, "2", upgrade);
        g.fx.step();
        GameObject* station = g.fx.scene().findPath(std::string("/StationSelector/") + name);
        ASSERT_NE(station, nullptr);
        ASSERT_TRUE(station->activeInHierarchy());
        const auto* r = station->getComponent<engine::MeshRenderer>();
        const engine::Mesh* mesh = r ? r->resolve() : nullptr;
        ASSERT_NE(mesh, nullptr);
        const glm::mat4 m = station->transform().localToWorld() * glm::scale(glm::mat4(1.0f), r->scale);
        // Starts inside out, with its minimum above its maximum, so the first vertex sets both
        // corners and the others only widen it.
        engine::UiRect drawn{glm::vec2(1e9f), glm::vec2(-1e9f)};
        for (const glm::vec3& v : mesh->vertices) {
            const glm::vec2 s = g.screenOf(glm::vec3(m * glm::vec4(v, 1.0f)));
            drawn = {glm::min(drawn.min, s), glm::max(drawn.max, s)};
        }
        // The box round the drawn station is larger than its outline, so the check is stricter
        // than needed: no corner of the box may reach a button either.
        for (const auto& [button, rect] : levelButtons(g)) EXPECT_FALSE(rect.overlaps(drawn)) << "under " << button;
    }
}

TEST(PlayerShippedTest, MinesBombsAndDronesOutliveTheEnemiesThatTouchThemAndLeaveTheArenaWhole) {
    struct Craft {
        const char* name;
        const char* blast;  // the tag of what goes off at the craft when a hostile touches it
        const char* bound;  // the arena's bound it heads for
    };
    const Craft crafts[] = {{"SupportMine", "rexmermi", "/Arena/Bottom"},
                            {"SupportParticleBomb", "rexmermi", "/Arena/Top"},
                            {"SupportUav1", "patlama", "/Arena/Top"},
                            {"SupportUav2", "patlama", "/Arena/Top"}};
    // A campaign boss is no "astro": nothing goes off at it, but the craft still outlives it.
    const std::pair<const char*, bool> enemies[] = {{"Asteroid01", true}, {"Asteroid14", true}, {"EnemyDrifter", true},
                                                    {"EnemyMidBoss", true}, {"EnemyGalaga", true}, {"Boss4", false}};
    ShippedLevel g(1, "20");
    Scene& s = g.fx.scene();
    // Counts only what lies within one unit of the place, because the fighter's own shots and
    // other blasts share these tags elsewhere in the level.
    auto blastsNear = [&](const char* tag, glm::vec3 at) {
        const auto all = s.findAllWithTag(tag);
        return std::count_if(all.begin(), all.end(), [&](GameObject* o) { return glm::distance(o->transform().position(), at) < 1.0f; });
    };
    for (const Craft& c : crafts) {
        GameObject* craft = s.templateNamed(c.name);
        ASSERT_NE(craft, nullptr) << c.name;
        for (const auto& [e, hostile] : enemies) {
            SCOPED_TRACE(std::string(c.name) + " against " + e);
            GameObject* enemy = s.templateNamed(e);
            ASSERT_NE(enemy, nullptr);
            // Some stages wait hidden in the level; the copy is shown as the level shows it.
            Ref<GameObject> foe = s.instantiate(*enemy, {-3, 0, 8}, kIdentity);
            foe->setActive(true);
            // The trigger may sit on a child, away from the enemy's own position. The craft is
            // placed at the trigger's centre so that the two are certain to overlap.
            const engine::Trigger* hull = foe->getComponentInChildren<engine::Trigger>();
            ASSERT_NE(hull, nullptr);
            const glm::vec3 at = hull->worldCenter();
            const auto before = blastsNear(c.blast, at);
            Ref<GameObject> mine = s.instantiate(*craft, at, kIdentity);
            g.fx.step();  // the touch
            ASSERT_TRUE(mine) << "gone at the first touch";
            // The number from before the touch is compared, so a blast already lying there is not
            // taken for a new one. Against the boss no new one may appear.
            EXPECT_EQ(blastsNear(c.blast, mine->transform().position()) > before, hostile);
            g.fx.step(3);
            EXPECT_TRUE(mine) << "gone after the touch";
            // Both are removed and a frame is run before the next pair, since a leftover enemy at
            // the same spot would touch the next craft as well.
            if (mine) s.destroy(*mine);
            if (foe) s.destroy(*foe);
            g.fx.step();
        }
        // Just inside the bound's outer side, so the craft leaves through it within moments.
        GameObject* bound = s.findPath(c.bound);
        ASSERT_NE(bound, nullptr) << c.bound;
        const engine::Trigger* strip = bound->getComponent<engine::Trigger>();
        ASSERT_NE(strip, nullptr) << c.bound;
        const float outward = strip->worldCenter().z > 0 ? 1.0f : -1.0f;
        // Half a unit inside the strip's outer side, in the direction away from the middle. For a
        // strip centred at z 50 and reaching 5 to each side this gives 54.5; for one at -50 it
        // gives -54.5.
        const float edge = strip->worldCenter().z + outward * (strip->worldHalfExtents().z - 0.5f);
        Ref<GameObject> leaving = s.instantiate(*craft, {0, 0, edge}, kIdentity);
        g.fx.run(2.0f);
        EXPECT_FALSE(leaving) << c.name << " left the arena in parts";
    }
}

TEST(PlayerShippedTest, TheWarpFliesAShipUnderAFollowingCameraThatThePlayerSteers) {
    SceneFixture fx;
    ASSERT_EQ(engine::installContent(fx.rt(), engine::defaultAssetsFolder()), std::nullopt);
    // The level the warp leads to when it ends, which the last check finds again.
    fx.rt().store().setString("sahneismihafiza", "2");
    ASSERT_EQ(fx.app.loadScene("gecis"), std::nullopt);
    fx.step();
    Ref<GameObject> ship = fx.scene().find("Ship");
    ASSERT_TRUE(ship);
    engine::Camera* cam = engine::Camera::main(fx.scene());
    ASSERT_NE(cam, nullptr);
    auto at = [&] { return ship->transform().position(); };
    const glm::vec3 offset = cam->transform().position() - at();
    auto& in = fx.rt().input();
    // Finds the button's place in the current layout and presses and lifts in separate frames, so
    // both halves of the tap are seen. A failed ASSERT leaves only the tap, not the test.
    auto tap = [&](const std::string& path) {
        auto* button = fx.scene().findPath(path)->getComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << path;
        const auto elements = engine::layoutUi(fx.scene(), fx.rt().screenSize);
        const engine::UiElement* e = engine::findElement(elements, button);
        ASSERT_NE(e, nullptr) << path;
        in.touchEvent(0, TouchPhase::Began, e->rect.center());
        fx.step();
        in.touchEvent(0, TouchPhase::Ended, e->rect.center());
        fx.step();
    };

    // It cruises a unit a frame up the screen, and the camera keeps its place above it.
    glm::vec3 from = at();
    // Counted in frames, not seconds: ten steps give ten units.
    fx.step(10);
    EXPECT_NEAR(at().z - from.z, 10.0f, 1e-3f);
    EXPECT_NEAR(at().x, from.x, 1e-4f);
    EXPECT_LT(glm::distance(cam->transform().position() - at(), offset), 1e-3f);

    // Its buttons drift it sideways and straighten it out.
    tap("/Hud/Right");
    from = at();
    fx.run(0.5f);
    EXPECT_GT(at().x - from.x, 10.0f);
    tap("/Hud/Straight");
    from = at();
    fx.step(10);
    // Back to no sideways motion after the tap; a drift still running would show within ten
    // frames.
    EXPECT_NEAR(at().x, from.x, 1e-3f);

    // A finger on it pulls it the way the finger goes.
    const glm::vec3 s = cam->worldToScreen(at());
    // A little off the middle but still on the ship. The reference position is taken after this
    // press, so only the move of 40 to the right that follows is measured.
    in.touchEvent(0, TouchPhase::Began, {s.x + 8.0f, s.y - 6.0f});
    fx.step();
    from = at();
    in.touchEvent(0, TouchPhase::Moved, {s.x + 48.0f, s.y - 6.0f});
    fx.step();
    EXPECT_GT(at().x - from.x, 0.5f);
    EXPECT_LT(glm::distance(cam->transform().position() - at(), offset), 1e-3f);
    in.touchEvent(0, TouchPhase::Ended, {s.x + 48.0f, s.y - 6.0f});

    // Nothing is touched any more: the warp ends by itself and opens the stored level.
    fx.run(3.0f);
    EXPECT_EQ(fx.rt().scenes().currentName(), "2");
}
