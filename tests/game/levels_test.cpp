// The shipped level scenes: they load, play headless, rise in difficulty and can be won.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <glm/geometric.hpp>

#include "Assets/Scripts/Enemies/Destroy.h"
#include "Assets/Scripts/Enemies/EnemyHull.h"
#include "Assets/Scripts/Enemies/FormationSpawner.h"
#include "Assets/Scripts/Level/GameControl.h"
#include "Assets/Scripts/Enemies/bossbonus.h"
#include "Assets/Scripts/Enemies/bosscontrol.h"
#include "Assets/Scripts/Enemies/bosshareket.h"
#include "Assets/Scripts/Level/bosskod.h"
#include "Assets/Scripts/Level/bosslevel.h"
#include "Assets/Scripts/Level/bossmodegamecontrol.h"
#include "Assets/Scripts/Enemies/bosspatlama.h"
#include "Assets/Scripts/Enemies/broolustur.h"
#include "Assets/Scripts/Enemies/extra1script.h"
#include "Assets/Scripts/Enemies/yesillazerkodu.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/Body.h"
#include "engine/physics/Trigger.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Label.h"
#include "tests/support/SceneFixture.h"

using engine::GameObject;
using testing_support::SceneFixture;

namespace {

class LevelsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(engine::installContent(fx.rt(), engine::defaultAssetsFolder()), std::nullopt); }

    void load(const std::string& name) {
        auto err = fx.app.loadScene(name);
        ASSERT_EQ(err, std::nullopt) << name;
    }
    GameControl& control() {
        GameObject* o = fx.scene().findWithTag("GameControl");
        EXPECT_NE(o, nullptr);
        GameControl* gc = o ? o->getComponent<GameControl>() : nullptr;
        if (!gc) throw std::runtime_error("no GameControl in " + fx.scene().name());
        return *gc;
    }
    bool shown(const std::string& path) {
        GameObject* o = fx.scene().findPath(path);
        return o && o->activeInHierarchy();
    }

    SceneFixture fx;
};

std::vector<std::string> levelNames() {
    std::vector<std::string> names;
    for (int n = 1; n <= 60; ++n) names.push_back(std::to_string(n));
    return names;
}

// Every scene in which a level is played: the campaign, the boss mode and the endless mode.
std::vector<std::string> playedScenes() {
    std::vector<std::string> names = levelNames();
    names.insert(names.end(), {"9999", "Endless"});
    return names;
}

template <class F>
void forEachInTree(GameObject& o, const F& f) {
    f(o);
    for (GameObject* c : o.children()) forEachInTree(*c, f);
}

template <class T>
std::vector<T*> behavioursOf(engine::Scene& s) {
    std::vector<T*> out;
    for (engine::Behaviour* b : s.behaviours())
        if (auto* t = dynamic_cast<T*>(b)) out.push_back(t);
    return out;
}

// A box volume of the arena, in the play plane.
struct Line {
    std::string name;
    glm::vec3 centre, half;
};

// Every shown box volume whose tag a boss counts as a hit: the bound lines and whatever else a
// boss would destroy on touching it.
std::vector<Line> linesABossCounts(engine::Scene& s) {
    std::vector<Line> out;
    for (const auto& o : s.objects()) {
        if (o->isTemplate() || o->destroyed() || !o->activeInHierarchy()) continue;
        if (EnemyHull::ignores(EnemyHull::bossIgnores, o->tag())) continue;
        const auto* t = o->getComponent<engine::Trigger>();
        if (t && t->shape == engine::Trigger::Shape::Box) out.push_back({o->path(), t->worldCenter(), t->worldHalfExtents()});
    }
    return out;
}

// Room between a circle of radius r at p and the line, in the play plane (negative: they overlap).
float room(glm::vec3 p, float r, const Line& l) {
    const float dx = std::max(0.0f, std::abs(p.x - l.centre.x) - l.half.x);
    const float dz = std::max(0.0f, std::abs(p.z - l.centre.z) - l.half.z);
    return std::sqrt(dx * dx + dz * dz) - r;
}

// The least room along the straight way from a to b; the distance to a box is convex along a
// segment, so a ternary search finds its minimum.
float roomAlong(glm::vec3 a, glm::vec3 b, float r, const Line& l) {
    float lo = 0.0f, hi = 1.0f;
    for (int i = 0; i < 60; ++i) {
        const float m1 = lo + (hi - lo) / 3.0f, m2 = hi - (hi - lo) / 3.0f;
        if (room(glm::mix(a, b, m1), r, l) < room(glm::mix(a, b, m2), r, l)) hi = m2;
        else lo = m1;
    }
    return std::min({room(a, r, l), room(b, r, l), room(glm::mix(a, b, lo), r, l)});
}

// A boss's wandering: where it appears, its waypoints and the radius of its volume.
struct BossPath {
    std::string what;
    glm::vec3 start;
    std::vector<glm::vec3> points;
    float radius;
};

void addPaths(GameObject& root, const std::string& what, std::vector<BossPath>& out) {
    forEachInTree(root, [&](GameObject& o) {
        const auto* m = o.getComponent<bosshareket>();
        const auto* t = o.getComponent<engine::Trigger>();
        if (!m || !t) return;
        BossPath p{what + " " + o.name(), o.transform().position(), {}, t->worldRadius()};
        for (const auto& w : m->movePoints)
            if (w) p.points.push_back(w->transform().position());
        out.push_back(std::move(p));
    });
}

// What a drawn part of an object covers: its centre and the radius of its mesh (halo included)
// or of its volume, whichever is larger.
struct Part {
    glm::vec3 at;
    float radius;
};

std::vector<Part> drawnParts(GameObject& root) {
    std::vector<Part> out;
    forEachInTree(root, [&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        const auto* r = o.getComponent<engine::MeshRenderer>();
        const engine::Mesh* mesh = r ? r->resolve() : nullptr;
        if (!mesh) return;
        const glm::vec3 s = glm::abs(o.transform().lossyScale() * r->scale);
        float radius = std::max(mesh->radius, mesh->halo) * std::max({s.x, s.y, s.z});
        if (const auto* t = o.getComponent<engine::Trigger>(); t && t->shape == engine::Trigger::Shape::Sphere)
            radius = std::max(radius, t->worldRadius());
        out.push_back({o.transform().position(), radius});
    });
    return out;
}

// Where a part lies on a screen of the given size, seen through the scene's camera.
enum class Side { Inside, Above, Left, Other };

Side sideOf(engine::Runtime& rt, const Part& p, glm::vec2 screen) {
    engine::Camera* cam = engine::Camera::main(rt.scene());
    if (!cam) return Side::Other;
    const glm::vec2 kept = rt.screenSize;
    rt.screenSize = screen;
    const engine::CameraView v = cam->view();
    rt.screenSize = kept;
    const glm::vec3 q = v.project(p.at);
    const float r = p.radius * v.pixelsPerUnit(q.z);
    if (q.y - r > screen.y) return Side::Above;
    if (q.x + r < 0.0f) return Side::Left;
    if (q.y + r < 0.0f || q.x - r > screen.x) return Side::Other;
    return Side::Inside;
}

// The game's portrait screen, and a window wider than that (the desktop window letterboxes its
// picture to the portrait shape, so this is the harder case, not one a player sees).
constexpr glm::vec2 kScreens[] = {{720.0f, 1280.0f}, {1280.0f, 720.0f}};

// Brings every spawner of a freshly loaded level scene to its first spawn within a few seconds.
void hurry(engine::Scene& s) {
    for (auto* gc : behavioursOf<GameControl>(s)) {
        gc->asteroidset = 1;
        gc->olusturmasuresi = 0.5f;
        gc->bonusset = gc->arabosset = gc->galagaset = 0.0f;
        for (float* clock : {&gc->kankanbonussure, &gc->surebonussure, &gc->lasersilahsure, &gc->simsekbonussure,
                             &gc->alevbonussure, &gc->jammerbonussure, &gc->roketbonussure, &gc->buzbonussure,
                             &gc->karadeliksure})
            *clock = 0.5f;
    }
    for (auto* gc : behavioursOf<bossmodegamecontrol>(s)) {
        gc->olusturmasuresi = 0.5f;
        gc->bonusset = 0.0f;
        gc->kankanbonussure = 0.5f;
    }
    for (auto* k : behavioursOf<bosskod>(s)) k->bossolustur();
    for (auto* f : behavioursOf<FormationSpawner>(s)) f->sayac = 0.0f;
    for (auto* b : behavioursOf<broolustur>(s)) b->olusturmasuresi = 0.0f;
    for (auto* e : behavioursOf<extra1script>(s)) {
        e->sayac = 0.0f;
        for (auto* gc : behavioursOf<LevelControl>(s)) gc->score = 6000;
    }
}

TEST_F(LevelsTest, EveryLevelSceneLoadsWithItsControllerBossAndArena) {
    std::vector<std::string> names = levelNames();
    names.insert(names.end(), {"9999", "gecis", "Endless"});
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        load(name);
        if (name == "gecis") {
            EXPECT_NE(fx.scene().find("Warp"), nullptr);
            continue;
        }
        EXPECT_NE(fx.scene().findWithTag("GameControl"), nullptr);
        EXPECT_NE(fx.scene().find("dunya"), nullptr);
        for (const char* tag : {"Limit", "saglimit", "sollimit", "tavanlimittag", "hizlimittag", "ScreenShake"}) {
            EXPECT_NE(fx.scene().findWithTag(tag), nullptr) << tag;
        }
        EXPECT_EQ(fx.scene().findWithTag("bossolusturtag") != nullptr, name != "Endless");
    }
}

// Game seconds until the wave schedule has sent enough hostiles for the boss threshold, if every
// one is shot down: 7 s before the first wave, one copy a cycle per shown stage (one until the
// stage window passes 120, two after), about 12.7 s between waves, seven more cycles each wave.
double secondsToBoss(const GameControl& gc) {
    constexpr double kFirstWave = 7.0, kBetweenWaves = 3 + 2 + 1 + 9 * 0.3 + 3 + 1;
    double t = kFirstWave;
    int score = 0;
    for (int cycles = gc.asteroidset; t < 3600.0; cycles += 7) {
        for (int c = 0; c < cycles; ++c) {
            score += 10 * (score + gc.stageHead > 120 ? 2 : 1);
            if (score >= gc.setdeger) return t;
            t += gc.olusturmasuresi;
        }
        t += kBetweenWaves;
    }
    return t;
}

TEST_F(LevelsTest, DifficultyRisesFromLevelToLevelWithinAFewMinutes) {
    int lastThreshold = 0, lastHead = 0;
    float lastPace = 1e9f;
    for (const std::string& name : levelNames()) {
        SCOPED_TRACE(name);
        load(name);
        const GameControl& gc = control();
        EXPECT_GT(gc.setdeger, lastThreshold);
        EXPECT_LT(gc.olusturmasuresi, lastPace);
        EXPECT_GE(gc.stageHead, lastHead);
        // The threshold is within reach of the level's own schedule well inside four minutes,
        // leaving time for rocks that are missed or take long to break.
        EXPECT_LT(secondsToBoss(gc), 150.0);
        lastThreshold = gc.setdeger;
        lastPace = gc.olusturmasuresi;
        lastHead = gc.stageHead;
    }
    // The last levels reach the late stages before their boss.
    EXPECT_GT(lastThreshold + lastHead, 4500);
}

TEST_F(LevelsTest, ALevelPlaysWavesDropsAndHudHeadless) {
    load("12");
    std::set<std::string> seen;
    const double end = fx.rt().time.time + 36.0;
    while (fx.rt().time.time < end) {
        fx.step();
        for (const char* tag : {"astro", "Player", "kalkanbonustag"}) {
            if (fx.scene().findWithTag(tag)) seen.insert(tag);
        }
    }
    EXPECT_TRUE(seen.count("astro"));
    EXPECT_TRUE(seen.count("Player"));
    EXPECT_TRUE(seen.count("kalkanbonustag"));   // level 12 gets the shield drop at 30 s
    EXPECT_TRUE(shown("/GameControl/Hud/Score"));
    EXPECT_FALSE(shown("/GameControl/Hud/Victory"));
    const engine::Label* score = fx.scene().findPath("/GameControl/Hud/Score")->getComponent<engine::Label>();
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->text.rfind("Score: ", 0), 0u);
}

TEST_F(LevelsTest, LevelOneIsWonByBeatingTheBossItsScoreCalls) {
    fx.rt().store().deleteAll();
    load("1");
    fx.run(5.0f);
    GameControl& gc = control();
    while (gc.score < gc.setdeger) gc.ScoreUp(10);
    fx.run(5.0f);   // the boss comes 4 s after the alert

    GameObject* ship = fx.scene().findWithTag("boss");
    ASSERT_NE(ship, nullptr);
    auto* boss = ship->getComponent<bosspatlama>();
    ASSERT_NE(boss, nullptr);
    GameObject& shot = fx.scene().create("shot");
    shot.setTag("mermi");
    auto& volume = shot.addComponent<engine::Trigger>();
    boss->can = 1;
    boss->onTriggerEnter(volume);
    fx.run(4.5f);

    EXPECT_EQ(fx.rt().store().getInt("2"), 1);
    EXPECT_TRUE(gc.zaferkontrol);
    EXPECT_TRUE(shown("/GameControl/Hud/Victory"));
    EXPECT_TRUE(shown("/GameControl/Hud/Victory/Next"));
}

TEST_F(LevelsTest, TheWarpSceneReturnsToTheLevelTheBlackHoleTookTheFighterFrom) {
    fx.rt().store().setString("sahneismihafiza", "7");
    load("gecis");
    fx.run(3.5f);
    EXPECT_EQ(fx.rt().scenes().currentName(), "gecis");
    fx.run(1.0f);
    EXPECT_EQ(fx.rt().scenes().currentName(), "7");
}

TEST_F(LevelsTest, BossModeShowsTheExtraTargetsOfItsDifficulty) {
    struct Case {
        int level;
        bool left, right;
    };
    for (const Case c : {Case{1, false, false}, Case{2, true, false}, Case{3, true, true}}) {
        SCOPED_TRACE(c.level);
        fx.rt().store().setInt("bosslevel", c.level);
        load("9999");
        fx.step();
        EXPECT_EQ(shown("/ExtraTargetLeft"), c.left);
        EXPECT_EQ(shown("/ExtraTargetRight"), c.right);
    }
}


// Steps the level for `seconds`, keeping the fighter out of it, so that nothing the test
// watches is shot down or ends the game.
void runWithoutFighter(SceneFixture& fx, float seconds) {
    const double end = fx.rt().time.time + seconds - 1e-6;
    while (fx.rt().time.time < end) {
        for (GameObject* p : fx.scene().findAllWithTag("Player")) fx.scene().destroy(*p);
        fx.step();
    }
}

TEST_F(LevelsTest, EveryBossKeepsItsPathAndVolumeClearOfTheArenaLines) {
    // A boss counts a bound line as a hit and destroys it, so its whole wandering (from where it
    // appears to any waypoint and between any two) must keep its volume off every line.
    constexpr float kRoom = 0.25f;
    for (const std::string& name : playedScenes()) {
        SCOPED_TRACE(name);
        load(name);
        engine::Scene& s = fx.scene();
        const std::vector<Line> lines = linesABossCounts(s);
        EXPECT_GE(lines.size(), 4u);

        std::vector<std::pair<engine::Template, glm::vec3>> spawned;
        std::vector<GameObject*> placed;
        for (const auto& o : s.objects()) {
            if (o->isTemplate() || o->destroyed()) continue;
            const glm::vec3 at = o->transform().position();
            if (auto* k = o->getComponent<bosskod>()) spawned.push_back({k->boss, at});
            if (auto* c = o->getComponent<bosscontrol>())
                for (const engine::Template* t : {&c->boss1, &c->boss2, &c->boss3, &c->boss4, &c->boss5, &c->boss6,
                                                  &c->boss7, &c->boss8, &c->boss9, &c->boss10})
                    spawned.push_back({*t, at});
            if (auto* l = o->getComponent<bosslevel>()) spawned.push_back({l->sonsuzboss, at});
            if (!o->parent()) placed.push_back(o.get());
        }
        std::vector<BossPath> paths;
        for (GameObject* o : placed) addPaths(*o, o->name(), paths);
        for (auto& [tpl, at] : spawned) {
            ASSERT_TRUE(tpl);
            GameObject* copy = s.instantiate(*tpl, at, glm::quat(1, 0, 0, 0));
            ASSERT_NE(copy, nullptr);
            addPaths(*copy, tpl->name(), paths);
        }
        EXPECT_FALSE(paths.empty());
        for (const BossPath& p : paths) {
            SCOPED_TRACE(p.what);
            ASSERT_FALSE(p.points.empty());
            std::vector<std::pair<glm::vec3, glm::vec3>> ways;
            for (glm::vec3 a : p.points) {
                ways.push_back({p.start, a});
                for (glm::vec3 b : p.points) ways.push_back({a, b});
            }
            for (const Line& l : lines) {
                float least = 1e9f;
                glm::vec3 from{0.0f}, to{0.0f};
                for (const auto& [a, b] : ways) {
                    const float r = roomAlong(a, b, p.radius, l);
                    if (r < least) std::tie(least, from, to) = std::tuple(r, a, b);
                }
                EXPECT_GT(least, kRoom) << l.name << " on the way from (" << from.x << ", " << from.z << ") to ("
                                        << to.x << ", " << to.z << ")";
            }
            // It comes in from above the screen.
            for (glm::vec2 screen : kScreens)
                EXPECT_EQ(sideOf(fx.rt(), {p.start, p.radius}, screen), Side::Above) << screen.x << "x" << screen.y;
        }
    }
}

TEST_F(LevelsTest, HostilesPickUpsAndFormationsComeInFromBeyondTheScreen) {
    // Everything a level sends in appears wholly outside the screen: from above its top edge, or,
    // for the crossing craft, whose spawner fixes a point to the left, beyond its left edge.
    const std::set<std::string> arrivals{"astro",         "boss",         "plantag",        "bro",
                                         "karadelik",     "bonus",        "kalkanbonustag", "surebonustag",
                                         "laserbonustag", "simsekbonustag", "alevbonustag", "jammertag",
                                         "rokettag",      "buzbonustag"};
    std::set<std::string> seenKinds;
    for (const std::string& name : playedScenes()) {
        SCOPED_TRACE(name);
        load(name);
        engine::Scene& s = fx.scene();
        std::set<std::pair<std::uint32_t, std::uint32_t>> known;
        for (const auto& o : s.objects()) known.insert({o->handle().slot, o->handle().serial});
        hurry(s);
        std::set<std::string> kinds, names;
        const double end = fx.rt().time.time + 15.0;
        while (fx.rt().time.time < end) {
            runWithoutFighter(fx, 0.02f);   // a lost level would stop the waves
            for (const auto& o : s.objects()) {
                if (o->parent() || o->isTemplate() || o->destroyed() || !o->activeInHierarchy()) continue;
                if (!known.insert({o->handle().slot, o->handle().serial}).second) continue;
                std::set<std::string> tags;
                forEachInTree(*o, [&](GameObject& x) {
                    if (arrivals.count(x.tag())) tags.insert(x.tag());
                });
                if (tags.empty()) continue;
                kinds.insert(tags.begin(), tags.end());
                names.insert(o->name());
                const bool crossing = tags.count("bro") > 0;
                for (const Part& part : drawnParts(*o)) {
                    const glm::vec2 portrait = kScreens[0];
                    if (crossing) {
                        EXPECT_EQ(sideOf(fx.rt(), part, portrait), Side::Left) << o->name() << " at x " << part.at.x;
                        continue;
                    }
                    for (glm::vec2 screen : kScreens)
                        EXPECT_EQ(sideOf(fx.rt(), part, screen), Side::Above)
                            << o->name() << " at (" << part.at.x << ", " << part.at.z << ") radius " << part.radius
                            << " on " << screen.x << "x" << screen.y;
                }
            }
        }
        for (const char* k : {"astro", "bonus", "plantag"}) EXPECT_TRUE(kinds.count(k)) << k;
        if (name != "9999" && name != "Endless") {
            // The mid-boss and the hovering formation are the ones the level names: their calm
            // kinds in the first levels.
            const GameControl& gc = control();
            ASSERT_TRUE(gc.galaga1);
            ASSERT_TRUE(gc.arabosobjesi);
            for (const std::string& n : {gc.arabosobjesi->name(), gc.galaga1->name()}) EXPECT_TRUE(names.count(n)) << n;
        }
        seenKinds.insert(kinds.begin(), kinds.end());
    }
    EXPECT_EQ(seenKinds, arrivals);
}

TEST_F(LevelsTest, TheGreenLaserOfTheLevel7BossSpeedsUpDownTheScreenUntilTheArenaTakesIt) {
    load("7");
    for (auto* k : behavioursOf<bosskod>(fx.scene())) k->bossolustur();
    engine::Ref<GameObject> laser;
    const double give = fx.rt().time.time + 12.0;
    while (!laser && fx.rt().time.time < give) {
        runWithoutFighter(fx, 0.02f);
        for (GameObject* o : fx.scene().findAllWithTag("yesillazer"))
            if (o->getComponent<yesillazerkodu>()) laser = o;
    }
    ASSERT_TRUE(laser) << "the boss fired no green laser";
    const float startZ = laser->transform().position().z;
    runWithoutFighter(fx, 0.5f);
    ASSERT_TRUE(laser) << "gone at once";
    const float early = laser->getComponent<engine::Body>()->velocity.z;
    runWithoutFighter(fx, 0.5f);
    ASSERT_TRUE(laser);
    const float later = laser->getComponent<engine::Body>()->velocity.z;
    EXPECT_LT(early, 0.0f);
    EXPECT_LT(later, early - 2.0f);   // it accelerates down the screen
    EXPECT_LT(laser->transform().position().z, startZ);
    // Drawn lying in the play plane, as a streak and not end-on.
    const GameObject* look = laser->child("look");
    ASSERT_NE(look, nullptr);
    EXPECT_NEAR(look->transform().forward().y, 0.0f, 1e-3f);
    runWithoutFighter(fx, 6.0f);
    EXPECT_FALSE(laser);
}

TEST_F(LevelsTest, TheLevel13BossesEscortDronesFallToTheirFirstHit) {
    load("13");
    GameControl& gc = control();
    for (auto* k : behavioursOf<bosskod>(fx.scene())) k->bossolustur();
    runWithoutFighter(fx, 9.0f);   // the boss comes at 4 s; its escorts then fly onto the screen
    const std::vector<Destroy*> drones = behavioursOf<Destroy>(fx.scene());
    ASSERT_EQ(drones.size(), 2u);
    GameObject* boss = fx.scene().findWithTag("boss");
    ASSERT_NE(boss, nullptr);
    GameObject* bulletTemplate = fx.scene().templateNamed("ArmBullet");
    ASSERT_NE(bulletTemplate, nullptr);
    std::vector<engine::Ref<GameObject>> targets;
    for (GameObject* o : {&drones[0]->gameObject(), &drones[1]->gameObject(), boss}) {
        EXPECT_EQ(sideOf(fx.rt(), {o->transform().position(), 0.0f}, kScreens[0]), Side::Inside) << o->name();
        fx.scene().instantiate(*bulletTemplate, o->transform().position() - glm::vec3(0, 0, 1.5f), glm::quat(1, 0, 0, 0));
        targets.push_back(o);
    }
    const int score = gc.score;
    runWithoutFighter(fx, 0.2f);
    EXPECT_FALSE(targets[0]);
    EXPECT_FALSE(targets[1]);
    EXPECT_TRUE(targets[2]) << "the boss takes many hits";
    EXPECT_EQ(gc.score, score + 20);
}

TEST_F(LevelsTest, TheBossDropsAPickUpFiveSecondsIntoItsFight) {
    load("1");
    GameControl& gc = control();
    gc.bonusset = 1e6f;   // no weapon-level drop of the wave schedule
    for (auto* k : behavioursOf<bosskod>(fx.scene())) k->bossolustur();
    runWithoutFighter(fx, 4.1f);
    ASSERT_EQ(behavioursOf<bossbonus>(fx.scene()).size(), 1u);
    runWithoutFighter(fx, 4.8f);
    EXPECT_EQ(fx.scene().countWithTag("bonus"), 0u);
    runWithoutFighter(fx, 0.3f);
    const std::vector<GameObject*> drops = fx.scene().findAllWithTag("bonus");
    ASSERT_EQ(drops.size(), 1u);
    const glm::vec3 at = drops[0]->transform().position();
    EXPECT_GE(at.z, 33.0f);
    EXPECT_LE(std::abs(at.x), 7.0f);
}

}  // namespace
