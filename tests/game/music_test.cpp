#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Assets/Scripts/Level/GameControl.h"
#include "Assets/Scripts/Level/LevelControl.h"
#include "Assets/Scripts/Menus/muzikayar.h"
#include "Assets/Scripts/Shared/Soundtrack.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MusicTrack.h"
#include "engine/content/Content.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Slider.h"
#include "tests/support/SceneFixture.h"

namespace {

// Takes the tracks a device would play, by name ("" for silence), in the order handed over.
class HeardTracks : public engine::AudioBackend {
public:
    explicit HeardTracks(std::vector<std::string>& heard) : heard_(heard) {}
    void play(const engine::AudioClip&, float) override {}
    void setMasterVolume(float) override {}
    // The track is dropped when the call returns, so only its name is kept. A change of layers on
    // a running track adds no entry, because no new track is handed over for it.
    void playMusic(std::unique_ptr<engine::MusicTrack> track) override { heard_.push_back(track ? track->score().name : ""); }

private:
    std::vector<std::string>& heard_;
};

struct ShippedMusic {
    testing_support::SceneFixture fx;
    std::vector<std::string> heard;

    ShippedMusic() {
        // A constructor cannot use the ASSERT macros, which return from the function they stand
        // in, so a failed install is thrown and fails the test before any scene opens.
        if (auto err = engine::installContent(fx.rt(), engine::defaultAssetsFolder())) throw std::runtime_error(*err);
        fx.rt().audio().setBackend(std::make_unique<HeardTracks>(heard));
    }
    engine::AudioSystem& audio() { return fx.rt().audio(); }
    void open(const std::string& scene) {
        // The ASSERT leaves only this helper: a test goes on after a failed load, and its own
        // checks then fail too. The frame that follows lets the scene's components run once before
        // anything is read.
        ASSERT_EQ(fx.app.loadScene(scene), std::nullopt);
        fx.step();
    }
    LevelControl& level() { return *LevelControl::findController(fx.scene()); }
    void kills(int n) {
        // One kill is one call worth 10 points. The kills go in one by one, so a threshold is met
        // at the kill that reaches it and not jumped over by one large sum.
        for (int i = 0; i < n; ++i) level().ScoreUp(10);
    }
};

// A player's way through the shipped game, one step a row: what the scene holds picks the track,
// the waves add its layers, and a track asked for again plays on instead of starting over.
TEST(ShippedMusicTest, EachSceneAndEachTurnOfALevelPlaysItsTrack) {
    // One row of a journey: what is done, and the track and layer count expected right after it.
    // The rows share one running game, so a row's result depends on the rows before it and their
    // order matters.
    struct Step {
        const char* what;
        std::function<void(ShippedMusic&)> act;
        const char* track;
        int layers;
    };
    const auto open = [](const char* scene) { return [scene](ShippedMusic& m) { m.open(scene); }; };
    const auto kills = [](int n) { return [n](ShippedMusic& m) { m.kills(n); }; };
    // From a score of 0, as the panels' buttons leave it.
    const auto fresh = [](const char* scene) {
        return [scene](ShippedMusic& m) {
            // A level opened without this takes up the stored score again, which the row coming
            // back from the black hole relies on: there Endless opens with all four layers instead
            // of one.
            m.fx.rt().store().setInt("inscore", 0);
            m.open(scene);
        };
    };
    // Kills add up over the rows. In level 1 they reach 8, 16, 23 and 30, and with the boss due at
    // 30 the first three are the first whole kills past a quarter (7.5), a half (15) and three
    // quarters (22.5).
    const Step journey[] = {
        {"the intro", open("intro"), "menu", 1},
        {"the menu", open("Menu"), "menu", 1},
        {"the credits", open("Credits"), "menu", 1},
        {"a hangar", open("1pre"), "menu", 1},
        {"level 1 opens on its base", open("1"), "level", 1},
        {"a quarter of the way to the boss: drums", kills(8), "level", 2},
        {"half of it: the arpeggio", kills(8), "level", 3},
        {"three quarters: the lead", kills(7), "level", 4},
        {"the boss is called", kills(7), "boss", 1},
        {"more kills while the boss is out", kills(3), "boss", 1},
        {"the boss falls", [](ShippedMusic& m) { m.level().zafer(); }, "victory", 1},
        {"the victory panel", [](ShippedMusic& m) { m.fx.run(6.0f); }, "victory", 1},
        {"the next hangar", open("2pre"), "menu", 1},
        {"endless mode", fresh("Endless"), "level", 1},
        {"no boss to come: 13 kills reach stage 2", kills(13), "level", 2},
        {"stage 3", kills(13), "level", 3},
        {"stage 4", kills(5), "level", 4},
        {"stage 6: all of it still", kills(50), "level", 4},
        {"through a black hole", open("gecis"), "level", 4},
        {"and back with its score: the theme as it was", open("Endless"), "level", 4},
        {"the fighter is hit", [](ShippedMusic& m) { m.level().GameOver(); }, "gameover", 1},
        {"a second hit", [](ShippedMusic& m) { m.level().GameOver(); }, "gameover", 1},
        {"the game-over panel", [](ShippedMusic& m) { m.fx.run(3.0f); }, "gameover", 1},
        {"restart", fresh("Endless"), "level", 1},
        {"boss mode", open("9999"), "boss", 1},
        {"its victory", [](ShippedMusic& m) { m.level().zafer(); }, "victory", 1},
        {"boss mode again", open("9999"), "boss", 1},
        {"its defeat", [](ShippedMusic& m) { m.level().GameOver(); }, "gameover", 1},
        {"home", open("Menu"), "menu", 1},
    };
    ShippedMusic m;
    for (const Step& s : journey) {
        // The checks are EXPECTs and the trace names the row, so one wrong row is reported by its
        // words and the rest of the journey still runs.
        SCOPED_TRACE(s.what);
        s.act(m);
        EXPECT_EQ(m.audio().music(), s.track);
        EXPECT_EQ(m.audio().musicLayers(), s.layers);
    }
    // The 29 rows make 13 changes. The first four rows all ask for the menu track and leave one
    // entry, and the trip through the black hole leaves none, since the level track plays on
    // across three scenes.
    const std::vector<std::string> heard = {"menu", "level", "boss", "victory", "menu", "level", "gameover", "level",
                                            "boss", "victory", "boss", "gameover", "menu"};
    EXPECT_EQ(m.heard, heard) << "each change is handed to the device once, and a track asked for again plays on";
}

// Every level opens on the theme's base, however late a stage it opens on, and builds kill by
// kill, never dropping a layer, to the whole theme before its boss comes.
TEST(ShippedMusicTest, EveryLevelBuildsItsWholeThemeBeforeItsBoss) {
    for (const char* scene : {"1", "10", "20", "40", "60"}) {
        SCOPED_TRACE(scene);
        ShippedMusic m;
        m.open(scene);
        EXPECT_EQ(m.audio().music(), "level");
        EXPECT_EQ(m.audio().musicLayers(), 1);
        int layers = 1;
        // Indexed by the layer count itself, 1 to 4, so slot 0 stays unused. Kills are numbered
        // from 1, which leaves 0 to mean that this count has not been heard.
        std::vector<int> kills(5, 0);  // kill at which each count of layers came in
        // The bound of 1000 ends the loop for a level that calls no boss; the track is then still
        // the level's and the last check fails instead of the test hanging.
        for (int k = 1; m.audio().music() == "level" && k < 1000; ++k) {
            m.kills(1);
            // The boss track has a single layer, so reading the count after the change would look
            // like a dropped layer.
            if (m.audio().music() != "level") break;
            ASSERT_GE(m.audio().musicLayers(), layers);
            layers = m.audio().musicLayers();
            if (kills[static_cast<std::size_t>(layers)] == 0) kills[static_cast<std::size_t>(layers)] = k;
        }
        EXPECT_EQ(layers, 4);
        // A jump from one layer straight to three would leave slot 2 at 0 and fail here; two
        // layers coming in at the same kill cannot pass the comparisons below either.
        EXPECT_GT(kills[2], 0);
        EXPECT_GT(kills[3], kills[2]) << "one layer at a time";
        EXPECT_GT(kills[4], kills[3]);
        EXPECT_EQ(m.audio().music(), "boss");
    }
}

TEST(ShippedMusicTest, TheMusicSliderSetsTheMusicAloneAndTheNextLaunchStartsWithIt) {
    ShippedMusic m;
    m.open("Menu");
    engine::ProgressStore& store = m.fx.rt().store();
    EXPECT_FLOAT_EQ(m.audio().musicVolume(), muzikayar::kDefault);
    auto* slider = m.fx.scene().findPath("/MenuCanvas/Settings/Panel/Music")->getComponent<engine::Slider>();
    ASSERT_NE(slider, nullptr);
    EXPECT_FLOAT_EQ(slider->value, muzikayar::kDefault);
    const float master = m.audio().masterVolume();
    // Going through the notifying setter matters: the listeners carry the value on to the audio
    // system and into the store, and both are read back below.
    slider->setValueNotify(0.3f);  // as a drag does
    EXPECT_FLOAT_EQ(m.audio().musicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(store.getFloat(muzikayar::kKey), 0.3f);
    EXPECT_FLOAT_EQ(m.audio().masterVolume(), master) << "the effects keep their volume";
    EXPECT_FLOAT_EQ(store.getFloat("sesseviye"), master);
    m.fx.step();
    // The next launch: a device that starts loud, then the build's first scene.
    m.audio().setMusicVolume(1.0f);
    // The volume was just forced to 1, so reading 0.3 afterwards shows that the first scene of the
    // build order took the stored value; otherwise the 1 would still stand.
    m.open(m.fx.rt().scenes().catalog().buildOrder().front());
    EXPECT_FLOAT_EQ(m.audio().musicVolume(), 0.3f);
}

TEST(ShippedMusicTest, ASceneAskingForATrackTheSoundtrackHasNotIsRefusedNamingIt) {
    testing_support::SceneFixture fx;
    // The valid name runs through the same text as the other two, which shows that the scene
    // itself builds and that the track name alone causes the refusal. The other two are a
    // misspelling and an empty name.
    for (const char* track : {"level", "lvel", ""}) {
        SCOPED_TRACE(track);
        const std::string json = std::string(R"({"objects": [{"name": "Music", "components": {"Soundtrack": {"track": ")") + track + R"("}}}]})";
        // The scene is entered in the catalogue under the track's own name. The builder runs
        // later, inside loadScene, so it keeps its own copy of the text.
        fx.rt().scenes().catalog().add(track, [json](engine::Scene& s) { return engine::ContentLibrary::buildFromText(json, "music.json", s, nullptr); });
        const std::optional<std::string> err = fx.app.loadScene(track);
        if (std::string(track) == "level") {
            EXPECT_EQ(err, std::nullopt);
            continue;
        }
        ASSERT_NE(err, std::nullopt);
        EXPECT_NE(err->find("music.json"), std::string::npos) << *err;
        EXPECT_NE(err->find("Soundtrack: track \"" + std::string(track) + "\" is not one of"), std::string::npos) << *err;
    }
}

}  // namespace
