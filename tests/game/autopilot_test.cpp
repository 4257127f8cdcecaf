// The autopilot plays real levels built from the shipped templates, through real touches.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "Assets/Autopilot/Autopilot.h"
#include "Assets/Autopilot/CampaignRun.h"
#include "Assets/Scripts/Player/PlayerControl.h"
#include "engine/content/Content.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiLayout.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using testing_support::SceneFixture;

namespace {

// A short level: the level templates, a low boss threshold and the first boss.
const char* kShortLevel = R"({
 "objects": [
  {"prefab": "PlayerCamera", "name": "Main Camera"},
  {"prefab": "LevelGameControl", "components": {"GameControl": {"asteroid": "@Asteroid01", "setdeger": 60,
    "olusturmasuresi": 1.5, "randomPos": [7, 0, 18]}},
   "children": [{"name": "Hud", "children": [
    {"name": "Victory", "children": [{"name": "Next", "components": {"Button": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
      "pivot": [0.5, 0], "position": [0, 40], "size": [260, 80], "target": "/PauseCanvas", "operation": "nextbutton"}}}]},
    {"name": "GameOver", "children": [{"name": "Again", "components": {"Button": {"position": [0, -100], "size": [260, 80],
      "target": "/PauseCanvas", "operation": "restartbuton"}}}]}]}]},
  {"prefab": "LevelHomePlanet"},
  {"prefab": "LevelBossSpawner", "components": {"bosskod": {"boss": "@Boss1"}}},
  {"prefab": "PlayerSpawn", "position": [0, 0, -10]},
  {"prefab": "MenuPauseCanvas"}
 ]
})";

// An assets folder of its own: every shipped template and the short level as "1".
struct AutopilotFiles {
    testing_support::TempDir folder{"autopilot"};
    fs::path root = folder.path();
    AutopilotFiles() {
        fs::create_directories(root / "Scenes");
        const fs::path shipped = engine::defaultAssetsFolder();
        fs::copy(shipped / "Prefabs", root / "Prefabs", fs::copy_options::recursive);
        write("Scenes/1.json", kShortLevel);
        write("Scenes/build.json", R"({"scenes": ["1"]})");
    }
    void write(const std::string& rel, const std::string& text) const { std::ofstream(root / rel) << text; }
};

class AutopilotTest : public ::testing::Test {
protected:
    SceneFixture fx;
};

// The short level of its own folder, for the checks that need no real campaign.
class ShortLevelTest : public AutopilotTest {
protected:
    void SetUp() override { ASSERT_EQ(engine::installContent(fx.rt(), files.root), std::nullopt); }
    AutopilotFiles files;
};

constexpr float kDt = 1.0f / 60.0f;

// Where the drag puts the fighter for the finger it reads now.
glm::vec3 dragPoint(engine::Scene& s, const PlayerControl& pc, const engine::Touch& t) {
    engine::Camera* cam = engine::Camera::main(s);
    glm::vec3 p = cam->screenToWorld(t.position.x, t.position.y, pc.dist) + pc.fark;
    p.x = std::clamp(p.x, pc.minX, pc.maxX);
    p.z = std::clamp(p.z, pc.minZ, pc.maxZ);
    return {p.x, 0.0f, p.z};
}

// Whether a fighter whose middle is at `p` could reach under a shown button: there the drag
// moves it out from under the button, off the finger's point.
bool besideAButton(engine::Scene& s, glm::vec2 screen, glm::vec3 p) {
    constexpr float kReach = 80.0f;  // more than any fighter's drawn half-size, in pixels
    const glm::vec3 at = engine::Camera::main(s)->worldToScreen(p);
    for (const engine::UiElement& e : engine::layoutUi(s, screen)) {
        if (!dynamic_cast<const engine::Button*>(e.widget)) continue;
        const glm::vec2 gap = glm::max(glm::max(e.rect.min - glm::vec2(at), glm::vec2(at) - e.rect.max), glm::vec2(0.0f));
        if (gap.x < kReach && gap.y < kReach) return true;
    }
    return false;
}

// The shipped level "1", its victory panel, the shipped hangar "2pre" and level "2".
TEST_F(AutopilotTest, WinsLevelOneByDraggingThenTheHangarStartsTheNextLevelWithTheChosenFighter) {
    ASSERT_EQ(engine::installContent(fx.rt(), engine::defaultAssetsFolder()), std::nullopt);
    fx.rt().store().setInt("hangioyuncu", 3);
    ASSERT_EQ(fx.app.loadScene("1"), std::nullopt);
    Autopilot::attach(fx.app);

    int movedFrames = 0;
    engine::ObjectHandle fighter;
    glm::vec3 before{0.0f};
    while (fx.rt().result != "won" && fx.rt().time.time < 240.0) {
        fx.step(1, kDt);
        engine::Scene& s = fx.scene();
        engine::GameObject* f = s.findWithTag("Player");
        if (!f) continue;
        const glm::vec3 at = f->transform().position();
        if (f->handle() == fighter && at != before) {
            // Every move is the drag's: one finger down on this fighter and it sits under it.
            auto* pc = f->getComponent<PlayerControl>();
            ASSERT_TRUE(pc->dragging);
            ASSERT_EQ(fx.rt().input().touchCount(), 1);
            const glm::vec3 want = dragPoint(s, *pc, fx.rt().input().touch(0));
            if (!besideAButton(s, fx.rt().screenSize, want)) {
                ASSERT_NEAR(at.x, want.x, 1e-3f);
                ASSERT_NEAR(at.z, want.z, 1e-3f);
            }
            ++movedFrames;
        }
        fighter = f->handle();
        before = at;
    }
    ASSERT_EQ(fx.rt().result, "won") << "score " << fx.rt().store().getInt("inscore") << " at " << fx.rt().time.time;
    EXPECT_GT(movedFrames, 60);
    EXPECT_EQ(fx.rt().store().getInt("2"), 1);

    // The victory panel's next button, the hangar's Play, then level 2 with the same fighter.
    const double wonAt = fx.rt().time.time;
    while (fx.rt().scenes().currentName() != "2" && fx.rt().time.time < wonAt + 20.0) fx.step(1, kDt);
    ASSERT_EQ(fx.rt().scenes().currentName(), "2");
    fx.run(5.0f, kDt);
    engine::GameObject* placed = fx.scene().findWithTag("Player");
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->name(), "Fighter3");
}

TEST_F(ShortLevelTest, CampaignOfOneLevelPrintsItsRow) {
    engine::RunOptions o;
    o.headless = true;
    o.assets = files.root.string();
    CampaignRun::Limits limits;
    limits.first = limits.last = 1;
    std::FILE* out = std::tmpfile();
    CampaignRun run(o, limits);
    EXPECT_EQ(run.run(out), 0);
    std::rewind(out);
    std::string text(4096, '\0');
    text.resize(std::fread(text.data(), 1, text.size(), out));
    std::fclose(out);
    EXPECT_NE(text.find("    1  won      1"), std::string::npos) << text;
    EXPECT_NE(text.find("total  won 1/1"), std::string::npos) << text;
}

TEST_F(AutopilotTest, FocusLossPausesALevelUntilResumeIsPressed) {
    ASSERT_EQ(engine::installContent(fx.rt(), engine::defaultAssetsFolder()), std::nullopt);
    ASSERT_EQ(fx.app.loadScene("1"), std::nullopt);
    Autopilot::attach(fx.app);
    fx.run(5.0f, kDt);
    ASSERT_EQ(fx.rt().time.timeScale, 1.0f);
    fx.rt().input().focusLostEvent();
    fx.step(1, kDt);
    EXPECT_EQ(fx.rt().time.timeScale, 0.0f);
    // The autopilot does not resume by itself.
    fx.step(120, kDt);
    EXPECT_EQ(fx.rt().time.timeScale, 0.0f);

    engine::GameObject* resume = fx.scene().findPath("/PauseCanvas/PausePanel/Resume");
    ASSERT_NE(resume, nullptr);
    const auto ui = engine::layoutUi(fx.scene(), fx.rt().screenSize);
    const engine::UiElement* e = engine::findElement(ui, resume->getComponent<engine::Button>());
    ASSERT_NE(e, nullptr);
    fx.app.beforeFrame = nullptr;
    fx.rt().input().touchEvent(3, engine::TouchPhase::Began, e->rect.center());
    fx.step(1, kDt);
    fx.rt().input().touchEvent(3, engine::TouchPhase::Ended, e->rect.center());
    fx.step(1, kDt);
    EXPECT_EQ(fx.rt().time.timeScale, 1.0f);
}

}  // namespace
