// The shipped level scenes: they load, play headless, rise in difficulty and can be won.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Assets/Scripts/GameControl.h"
#include "Assets/Scripts/bosspatlama.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/Trigger.h"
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
        auto err = fx.rt().scenes().loadNow(name);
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

TEST_F(LevelsTest, DifficultyRisesFromLevelToLevel) {
    int lastThreshold = 0;
    float lastPace = 1e9f;
    for (const std::string& name : levelNames()) {
        SCOPED_TRACE(name);
        load(name);
        const GameControl& gc = control();
        EXPECT_GT(gc.setdeger, lastThreshold);
        EXPECT_LT(gc.olusturmasuresi, lastPace);
        lastThreshold = gc.setdeger;
        lastPace = gc.olusturmasuresi;
    }
    // The last levels reach the late stages before their boss.
    EXPECT_GT(lastThreshold, 4500);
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

}  // namespace
