// The browser's twin of main.cc: the page owns the loop, so the game hands its frame step to it.
#include <emscripten.h>

#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/app/SdlWindow.h"
#include "engine/app/WindowGame.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/Widget.h"

namespace {

struct WebGame {
    engine::Application app;
    std::unique_ptr<engine::SdlWindow> window;
    bool drawn = false;
};

// Lives as long as the page: main returns to the browser, which keeps calling frame.
WebGame& game() {
    static const std::unique_ptr<WebGame> g = std::make_unique<WebGame>();
    return *g;
}

void frame(void* game) {
    WebGame& g = *static_cast<WebGame*>(game);
    const engine::SdlWindow::Step step = g.window->step(g.app);
    if (!g.drawn) {
        // For the page's checks: how long the first picture took, from the navigation on.
        g.drawn = true;
        EM_ASM(Module.firstFrameAt = performance.now());
    }
    if (step != engine::SdlWindow::Step::Stop) return;
    g.window->finish(g.app);
    g.app.runtime().store().flush();
    g.app.runtime().store().checkpoint();
    emscripten_cancel_main_loop();
}

}  // namespace

// The live objects and the store as JSON, as --dump writes them: what the page's checks read.
extern "C" EMSCRIPTEN_KEEPALIVE const char* shooter_dump() {
    static std::string text;
    text = game().app.dumpJson();
    return text.c_str();
}

// Where the first shown object with TAG is on the page, as fractions of the canvas from its top
// left ("x y"), or "" when there is none: for the checks' taps and drags.
extern "C" EMSCRIPTEN_KEEPALIVE const char* shooter_on_screen(const char* tag) {
    static std::string text;
    text.clear();
    engine::Runtime& rt = game().app.runtime();
    engine::Scene* scene = rt.scenes().hasCurrent() ? &rt.scenes().current() : nullptr;
    engine::Camera* cam = scene ? engine::Camera::main(*scene) : nullptr;
    engine::GameObject* o = scene ? scene->findWithTag(tag) : nullptr;
    if (!cam || !o) return text.c_str();
    const glm::vec3 p = cam->worldToScreen(o->transform().position());
    const glm::vec2 size = cam->screenSize();
    text = std::to_string(p.x / size.x) + " " + std::to_string(1.0f - p.y / size.y);
    return text.c_str();
}

// The path of the widget drawn with the focus ring, or "" when none is: for the checks of the
// keys and the pad.
extern "C" EMSCRIPTEN_KEEPALIVE const char* shooter_focus() {
    static std::string text;
    text.clear();
    engine::Runtime& rt = game().app.runtime();
    if (!rt.scenes().hasCurrent()) return text.c_str();
    for (const engine::UiElement& e : engine::layoutUi(rt.scenes().current(), rt.screenSize))
        if (e.widget->focusRing()) {
            text = e.widget->gameObject().path();
            break;
        }
    return text.c_str();
}

// The page is being hidden or left (web/pre.js), after which it may be stopped without another
// frame: what is written goes to lasting storage now. HIDDEN: a level pauses, as when the window
// loses the focus (the page's next frame may come only when it is shown again).
extern "C" EMSCRIPTEN_KEEPALIVE void shooter_leave(int hidden) {
    engine::Runtime& rt = game().app.runtime();
    if (hidden) {
        rt.input().releaseAll();
        rt.input().focusLostEvent();
    }
    rt.store().leave();
}

// An entry as the store last reported it durable: for the checks.
extern "C" EMSCRIPTEN_KEEPALIVE int shooter_saved_int(const char* key) { return game().app.runtime().store().savedInt(key); }
// Writes an entry as the game does, saved with the frame's other changes: for the checks.
extern "C" EMSCRIPTEN_KEEPALIVE void shooter_store_int(const char* key, int value) {
    game().app.runtime().store().setInt(key, value);
}

int main() {
    // The page's scripts mounted the persistent folder and read the progress into it (web/pre.js).
    engine::RunOptions options;
    options.assets = "/Assets";
    options.store = "/progress/progress.db";
    WebGame& g = game();
    g.app.runtime().canQuit = false;  // a page cannot close its tab; stopping would freeze it
    int code = 0;
    g.window = engine::startWindowGame(g.app, options, code);
    if (!g.window) return code;
    g.window->start(g.app);
    emscripten_set_main_loop_arg(frame, &g, 0, 1);
    return 0;
}
