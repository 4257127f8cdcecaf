/*
 * Checks option parsing and the replay of written input by direct calls, then starts the game with
 * a command line and judges it by its exit code, its printed lines and the JSON it dumps. Headless
 * runs are expected to repeat, which is what lets the tests compare exact positions and summaries.
 * Tests that write files name them in a TempFiles first, so the clean-up is tied to the test's
 * scope.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/app/InputReplay.h"
#include "engine/input/Input.h"
#include "tests/support/GameProcess.h"

namespace {

using testing_support::GameRun;
using testing_support::runGame;
using testing_support::tempPath;
using testing_support::TempFiles;

TEST(CommandLineTest, OptionsAndTheirFaults) {
    engine::RunOptions o;
    const char* good[] = {"game", "--headless", "--scene", "demo", "--seconds", "2.5", "--seed", "9", "--fps", "30"};
    // The count includes the program name: ten entries are the name, one flag and four options
    // with their values.
    ASSERT_EQ(engine::parseCommandLine(10, good, o), std::nullopt);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.scene, "demo");
    EXPECT_DOUBLE_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.seed, 9u);
    EXPECT_EQ(o.fps, 30);
    const char* levels[] = {"game", "--campaign", "--levels", "59-60"};
    // Parsed into the same options; 60 is also the highest level accepted, as 1-61 is refused
    // below.
    ASSERT_EQ(engine::parseCommandLine(4, levels, o), std::nullopt);
    EXPECT_EQ(o.firstLevel, 59);
    EXPECT_EQ(o.lastLevel, 60);
    struct Bad {
        std::vector<const char*> argv;
        const char* expect;
    };
    // Each entry must be refused with a message holding the given text. The level ranges probe the
    // ends: below 1, reversed, past 60, the largest 32-bit int, a number too big for one, a
    // leading minus that is not the separator, and a missing end.
    const Bad bad[] = {
        {{"game", "--sceen", "x"}, "unknown option"},
        {{"game", "--seconds"}, "needs a value"},
        {{"game", "--seconds", "-1"}, "--seconds"},
        {{"game", "--seconds", "nan"}, "--seconds"},
        {{"game", "--seed", "12x"}, "--seed"},
        {{"game", "--fps", "0"}, "--fps"},
        {{"game", "--levels", "0-5"}, "--levels"},
        {{"game", "--levels", "5-3"}, "--levels"},
        {{"game", "--levels", "1-61"}, "--levels"},
        {{"game", "--levels", "1-2147483647"}, "--levels"},
        {{"game", "--levels", "2147483647-2147483647"}, "--levels"},
        {{"game", "--levels", "1-99999999999"}, "--levels"},
        {{"game", "--levels", "-1-5"}, "--levels"},
        {{"game", "--levels", "1-"}, "--levels"},
    };
    for (const Bad& b : bad) {
        engine::RunOptions r;
        auto err = engine::parseCommandLine(static_cast<int>(b.argv.size()), b.argv.data(), r);
        ASSERT_TRUE(err) << b.expect;
        EXPECT_NE(err->find(b.expect), std::string::npos) << *err;
    }
}

TEST(InputReplayTest, FeedsTimedEventsAndNamesTheBadLine) {
    engine::InputReplay replay;
    // The key line comes last in the text but is due at 0.2, before the touch ends at 0.30, so
    // feeding must go by time and not by line.
    ASSERT_EQ(replay.parse("# a tap and a key\n0.10 touch began 100 200\n0.30 touch ended 110 200\n0.2 key down escape\n", "taps.txt"),
              std::nullopt);
    engine::Input input;
    input.mouseAsTouch = false;
    replay.feed(0.05, input);
    input.beginFrame();
    EXPECT_EQ(input.touchCount(), 0);
    replay.feed(0.15, input);
    input.beginFrame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touch(0).phase, engine::TouchPhase::Began);
    replay.feed(0.25, input);
    input.beginFrame();
    EXPECT_TRUE(input.keyDown(engine::Key::Escape));
    // No touch event was due between 0.15 and 0.25, so the finger is still down but no longer
    // Began.
    EXPECT_EQ(input.touch(0).phase, engine::TouchPhase::Stationary);
    replay.feed(0.35, input);
    input.beginFrame();
    EXPECT_EQ(input.touch(0).phase, engine::TouchPhase::Ended);
    // The end carries its own position: 110, not the 100 the touch began at.
    EXPECT_EQ(input.touch(0).position, glm::vec2(110, 200));

    const std::pair<const char*, const char*> bad[] = {
        {"0.1 touch began 1\n", "taps.txt:1:"},
        {"\n\nabc touch began 1 2\n", "taps.txt:3: bad time"},
        {"0.1 finger began 1 2\n", "unknown kind"},
        {"0.1 key down f13\n", "unknown key"},
        {"0.1 touch began 1 2 3\n", "unexpected"},
        // What the line holds comes back escaped, so that it cannot move the terminal's cursor.
        {"0.1 touch \x1b[2Jbegan 1 2\n", "not \"\\x1b[2Jbegan\""},
        {"0.1 key down \x01\x7f\n", "unknown key \"\\x01\\x7f\""},
        {"\x1b 0.1 touch began 1 2\n", "bad time \"\\x1b\""},
    };
    for (auto [text, expect] : bad) {
        auto err = replay.parse(text, "taps.txt");
        ASSERT_TRUE(err) << text;
        EXPECT_NE(err->find(expect), std::string::npos) << *err;
        // A message must hold no control byte at all, line breaks included, whatever the faulty
        // line held.
        EXPECT_TRUE(std::none_of(err->begin(), err->end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; })) << *err;
    }
}

TEST(HeadlessRunTest, DemoRunsAndPrintsItsSummaryAndDump) {
    const auto store = tempPath("demo.db"), dump = tempPath("dump.json");
    // The second run gets a store of its own, the same path with an x added, so it can't start
    // from what the first one saved.
    const TempFiles cleanUp{store, dump, store.string() + "x"};
    const GameRun r = runGame("--headless --scene demo --seconds 3 --seed 4 --store " + store.string() + " --dump " + dump.string());
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("scene=demo time=3.00 score="), std::string::npos) << r.out;
    std::ifstream in(dump);
    const auto j = nlohmann::json::parse(in);
    EXPECT_EQ(j["scene"], "demo");
    EXPECT_GT(j["objects"].size(), 10u);
    EXPECT_TRUE(j["store"].contains("inscore"));
    // The same seed gives the same run.
    const GameRun again = runGame("--headless --scene demo --seconds 3 --seed 4 --store " + store.string() + "x");
    // Only the text before the balance is compared; what follows is not held to be equal.
    EXPECT_EQ(again.out.substr(0, again.out.find(" balance")), r.out.substr(0, r.out.find(" balance")));
}

TEST(HeadlessRunTest, ReplayedMouseDragMovesTheFighterWithTheFinger) {
    // The demo's camera shows 40 pixels a unit; the fighter starts under pixel (360, 320).
    const auto input = tempPath("drag.txt"), dump = tempPath("drag.json");
    const TempFiles cleanUp{input, dump};
    std::ofstream(input) << "0.5 mouse began 360 320\n0.6 mouse moved 420 320\n0.7 mouse moved 500 330\n1.0 mouse ended 500 330\n";
    const GameRun r = runGame("--headless --scene demo --seconds 1.5 --input " + input.string() + " --dump " + dump.string());
    ASSERT_EQ(r.code, 0) << r.out;
    std::ifstream in(dump);
    const auto j = nlohmann::json::parse(in);
    bool found = false;
    for (const auto& o : j["objects"]) {
        if (o["name"] != "Fighter") continue;
        found = true;
        // The finger goes 140 pixels right and 10 up; at 40 a unit that is 3.5 along x and 0.25
        // along z, taking the fighter from -9 to -8.75.
        EXPECT_NEAR(o["position"][0].get<double>(), 3.5, 1e-3);
        EXPECT_NEAR(o["position"][2].get<double>(), -8.75, 1e-3);
    }
    // Without this a dump that lacks the fighter would pass with nothing compared.
    EXPECT_TRUE(found);
}

TEST(HeadlessRunTest, BadContentOrSceneExitsWithOneLine) {
    const auto assets = tempPath("assets");
    const TempFiles cleanUp{assets};
    std::filesystem::create_directories(assets / "Scenes");
    std::ofstream(assets / "Scenes" / "broken.json") << "{\"objects\": [";
    GameRun r = runGame("--headless --assets " + assets.string() + " --seconds 1");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("broken.json:1:"), std::string::npos) << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    r = runGame("--headless --scene nosuchscene --seconds 1");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("nosuchscene"), std::string::npos) << r.out;
}

TEST(HeadlessRunTest, AWindowDrawsAFreshSeedPerLaunchAndSaysWhichWhileHeadlessRunsRepeat) {
    const auto store = tempPath("seed.db"), log = tempPath("seed.log");
    const TempFiles cleanUp{store, log};
    // Configures an application without running it. The check is an EXPECT because an ASSERT can't
    // be used in a function that returns a value.
    auto seedOf = [&](const engine::RunOptions& o) {
        engine::Application app;
        EXPECT_EQ(app.configure(o), std::nullopt);
        return app.seed();
    };
    engine::RunOptions window;
    window.store = store.string();
    window.log = log.string();
    const std::uint64_t first = seedOf(window);
    EXPECT_NE(seedOf(window), first) << "two launches in a window play the same game";
    std::ifstream in(log);
    std::string line;
    // Only the first line is read, so the seed has to be written before anything else.
    std::getline(in, line);
    EXPECT_NE(line.find("seed "), std::string::npos) << "a window's seed is not in its log: " << line;

    engine::RunOptions headless;
    headless.headless = true;
    // Without a given seed a headless run takes 1, which keeps its runs alike; a given seed wins
    // in both modes.
    EXPECT_EQ(seedOf(headless), 1u);
    headless.seed = 77;
    EXPECT_EQ(seedOf(headless), 77u);
    window.seed = 78;
    EXPECT_EQ(seedOf(window), 78u);

    // The windowed game itself prints the seed it drew, so a player's run can be played again.
    // Without EGL: the offscreen driver would load the system's GL driver, whose allocations the
    // leak checker reports once SDL has unloaded it.
    const GameRun r = runGame("--scene demo --seconds 0.5 --store " + store.string(),
                              "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SDL_VIDEO_EGL_DRIVER=none");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("seed "), std::string::npos) << r.out;
}

}  // namespace
