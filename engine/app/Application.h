#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"

namespace engine {

class InputReplay;
class InputRouter;

// What the command line asks for.
struct RunOptions {
    bool headless = false;
    bool help = false;
    std::string scene;          // empty: the first scene of the build
    std::string store;          // empty: the user's data directory
    std::optional<std::uint64_t> seed;  // none: 1 headless, a fresh draw per launch in a window
    double seconds = 0.0;       // headless: game seconds to run; window: 0 runs until closed
    int fps = 60;
    std::string log;
    std::string input;
    std::string dump;
    std::string screenshot;
    double screenshotAt = -1.0;
    bool autopilot = false;
    std::string pilot = "strong";  // which autopilot plays: "strong" or "casual"
    bool campaign = false;      // headless: play the levels first..last with the autopilot
    static constexpr int kLevels = 60;  // the campaign's levels, "1" to "60"
    int firstLevel = 1;
    int lastLevel = kLevels;
    std::string assets;         // folder holding Scenes/, Prefabs/ and settings.json
};

// Parses argv; on a bad option returns the error text.
std::optional<std::string> parseCommandLine(int argc, const char* const* argv, RunOptions& out);
std::string commandLineHelp();

// The frame loop. Backends (headless, window) call frame() and then draw.
class Application {
public:
    Application();
    ~Application();

    Runtime& runtime() { return *runtime_; }

    // One frame of dt real seconds, in the fixed order: clocks, input, physics and contacts,
    // UI and pointer routing, per-frame steps, sequences, end of frame (destructions, scene
    // load, store flush).
    void frame(float dt);
    void endOfFrame();
    // Loads a scene at once, replacing the current one; returns an error text on failure. Only
    // between frames: inside one, behaviours and handlers ask with scenes().load() and the load
    // happens at the end of the frame.
    std::optional<std::string> loadScene(const std::string& name);

    // Seconds (steady clock) that the parts of the last frame() took, for the timing programs.
    struct FrameParts {
        double physics = 0.0;    // physics step and contact events
        double routing = 0.0;    // UI and pointer routing
        double steps = 0.0;      // per-frame steps of the behaviours
        double sequences = 0.0;
        double endOfFrame = 0.0; // destructions, scene load, store flush
        double store = 0.0;      // the store flush alone (part of endOfFrame)
    };
    const FrameParts& lastFrameParts() const { return parts_; }

    // Configures the runtime from options: assets catalog, store, seed, log. Returns an error
    // text for content or option faults.
    std::optional<std::string> configure(const RunOptions& options);
    // Runs without a window for options.seconds of game time; returns the exit code.
    int runHeadless(const RunOptions& options);
    std::string summaryLine() const;
    // The seed configure() chose: the given one, or the draw of this launch.
    std::uint64_t seed() const { return seed_; }
    std::string dumpJson() const;

    // Called before input is read; the autopilot feeds its touches here.
    std::function<void(Application&)> beforeFrame;
    // Called after the end of each frame; drawing and screenshots hang here.
    std::function<void(Application&)> afterFrame;

private:
    std::unique_ptr<Runtime> runtime_;
    std::unique_ptr<InputReplay> replay_;
    std::unique_ptr<InputRouter> router_;
    FrameParts parts_;
    std::uint64_t seed_ = 1;
    bool inFrame_ = false;
};

}  // namespace engine
