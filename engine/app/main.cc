#include <csignal>
#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/app/Application.h"
#include "engine/app/GameHooks.h"
#include "engine/app/Screenshot.h"
#include "engine/app/SdlWindow.h"
#include "engine/app/WindowGame.h"
#include "engine/app/StopSignal.h"
#include "engine/core/OneLine.h"
#include "engine/core/Scene.h"
#include "engine/store/ProgressStore.h"

namespace {

// Draws the first frame at or after `at` seconds of the run (unscaled, as --seconds counts)
// into `file`, with the software renderer.
// `failed` is set when the picture could not be written, so that the run ends on a failure.
void hookScreenshot(engine::Application& app, const std::string& file, double at, bool& failed) {
    app.afterFrame = [file, at, &failed, taken = false](engine::Application& a) mutable {
        engine::Runtime& rt = a.runtime();
        if (taken || rt.time.unscaledTime < at - 1e-9) return;
        taken = true;
        engine::Screenshot shot(static_cast<int>(rt.screenSize.x), static_cast<int>(rt.screenSize.y));
        shot.draw(rt);
        if (auto err = shot.savePng(file)) {
            std::fprintf(stderr, "%s\n", err->c_str());
            failed = true;
        }
    };
}

int runWindow(engine::Application& app, const engine::RunOptions& o) {
    int started = 0;
    auto window = engine::startWindowGame(app, o, started);
    if (!window) return started;
    engine::Runtime& rt = app.runtime();
    const int code = window->run(app, o.seconds);
    rt.store().flush();
    rt.store().checkpoint();
    if (const int signal = engine::StopSignal::received())
        std::fprintf(stderr, "stopped by %s\n", engine::StopSignal::name(signal));
    std::printf("%s\n", app.summaryLine().c_str());
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    // A full disk under a file-size limit must be a failed write the store reports, not a kill.
    std::signal(SIGXFSZ, SIG_IGN);
    engine::StopSignal::install();
    engine::RunOptions options;
    if (auto err = engine::parseCommandLine(argc, argv, options)) {
        std::fprintf(stderr, "%s\n%s", engine::oneLine(*err).c_str(), engine::commandLineHelp().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(engine::commandLineHelp().c_str(), stdout);
        return 0;
    }
    const engine::GameHooks game = engine::gameHooks();
    if (options.campaign) {
        if (!options.headless) {
            std::fprintf(stderr, "--campaign needs --headless\n");
            return 2;
        }
        return game.runCampaign(options, stdout);
    }
    engine::Application app;
    if (options.autopilot) game.attachAutopilot(app, options.pilot);
    if (!options.headless) return runWindow(app, options);
    bool shotFailed = false;
    if (!options.screenshot.empty()) {
        // Without --at the picture is of the last frame; a run always lasts until the picture.
        if (options.screenshotAt < 0) options.screenshotAt = options.seconds;
        options.seconds = std::max(options.seconds, options.screenshotAt);
        hookScreenshot(app, options.screenshot, options.screenshotAt, shotFailed);
    }
    const int code = app.runHeadless(options);
    return code == 0 && shotFailed ? 1 : code;
}
