/*
 * Brings a windowed game up to the point where its frame loop can start. The steps run in a fixed
 * order, and the first that fails sets the exit code and returns null, which also closes a window
 * already opened: 1 for the window, 2 for the configuration or the first scene.
 */
#include "engine/app/WindowGame.h"

#include <cstdio>
#include <string>

#include "engine/app/Application.h"
#include "engine/app/PlayerNotice.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioBackend.h"

namespace engine {

std::unique_ptr<SdlWindow> startWindowGame(Application& app, const RunOptions& o, int& code) {
    std::string why;
    auto window = SdlWindow::open({}, why);
    if (!window) {
        std::fprintf(stderr, "%s\n", why.c_str());
        code = 1;
        return nullptr;
    }
    if (!o.screenshot.empty()) window->captureAt(o.screenshotAt, o.screenshot);
    Runtime& rt = app.runtime();
    if (auto err = app.configure(o)) {
        std::fprintf(stderr, "%s\n", err->c_str());
        // A player who started the game from a menu sees no terminal.
        showPlayerNotice(*err, true);
        code = 2;
        return nullptr;
    }
    const auto& order = rt.scenes().catalog().buildOrder();
    // A scene named in the options wins over the build order; with neither, loadScene gets an
    // empty name.
    const std::string first = !o.scene.empty() ? o.scene : (order.empty() ? std::string() : order.front());
    if (auto err = app.loadScene(first)) {
        std::fprintf(stderr, "%s\n", err->c_str());
        code = 2;
        return nullptr;
    }
    std::printf("seed %llu (--seed %llu repeats its random draws)\n", static_cast<unsigned long long>(app.seed()),
                static_cast<unsigned long long>(app.seed()));
    // Flushed now, so that the seed is out even if the run later dies with stdout buffered.
    std::fflush(stdout);
    // Music the first scene has already asked for starts here, in setBackend.
    rt.audio().setBackend(SdlAudioBackend::open());
    code = 0;
    return window;
}

}  // namespace engine
