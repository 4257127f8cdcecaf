// The busy level frame at 720 x 1280 against the floor of its drawing: SDL filling the very same
// triangles, already projected, in one SDL_RenderGeometry call per blend mode (the sparks and
// glows add light, which SDL fills apart from the opaque hulls). Both are timed in turn in the
// same run, first on SDL's software renderer, then on the window's own renderer when there is a
// display.
//
// The frame: FrameRenderer::draw over the whole target (clear, starfield, 3D pass, UI). The 3D
// pass splits into projection (placing, lighting and culling the triangles), sorting, and the
// SDL calls, in which the software renderer fills the triangles. Its ratio to the floor is the
// game's own share of the drawing. On the window's renderer every timing ends with a one-pixel
// read back, so the GPU has finished what it was given.
//
// Prints "ROW<tab>figure<tab>measured<tab>goal<tab>met" lines for bench/run and detail lines.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/BusyLevel.h"
#include "bench/TableText.h"
#include "engine/app/Application.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/TriangleQueue.h"
#include "engine/render/ViewportMap.h"
#include "engine/render/WorldDrawer.h"

using bench::fmt;
using bench::option;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 720, kHeight = 1280;
constexpr double kGoal = 1.3;

double ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "draw_floor: %s\n", what.c_str());
    std::exit(1);
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};

// The frame's triangles grouped by blend mode, each group one call.
struct Floor {
    std::vector<SDL_Vertex> groups[3];
    std::size_t triangles = 0;

    static int slot(SDL_BlendMode m) { return m == SDL_BLENDMODE_NONE ? 0 : m == SDL_BLENDMODE_BLEND ? 1 : 2; }
    static SDL_BlendMode mode(int slot) { return slot == 0 ? SDL_BLENDMODE_NONE : slot == 1 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_ADD; }

    void take(const engine::TriangleQueue& q) {
        for (const engine::TriangleQueue::Run& r : q.runs()) {
            const SDL_Vertex* v = &q.ordered()[static_cast<std::size_t>(r.first) * 3];
            auto& g = groups[slot(r.mode)];
            g.insert(g.end(), v, v + static_cast<std::size_t>(r.count) * 3);
            triangles += r.count;
        }
    }
    void draw(SDL_Renderer* renderer) const {
        for (int k = 0; k < 3; ++k) {
            if (groups[k].empty()) continue;
            SDL_SetRenderDrawBlendMode(renderer, mode(k));
            SDL_RenderGeometry(renderer, nullptr, groups[k].data(), static_cast<int>(groups[k].size()), nullptr, 0);
        }
    }
};

struct Result {
    double frame = 0, pass = 0, project = 0, sort = 0, floor = 0;
    std::size_t floorTriangles = 0, calls = 0, meshes = 0, sparks = 0;
    double ratio() const { return floor > 0 ? pass / floor : 0.0; }
};

// Times `frames` whole frames, 3D passes and floors, in turn, on one renderer. Every timing
// starts and ends with the renderer's work finished.
Result measure(engine::Runtime& rt, SDL_Renderer* renderer, bool readBack, int frames) {
    int w = kWidth, h = kHeight;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    const SDL_Rect viewport{0, 0, w, h};
    const engine::ViewportMap map{viewport, rt.screenSize};
    const engine::Camera* camera = engine::Camera::main(rt.scene());
    if (!camera) fail("the busy level has no camera");
    engine::FrameRenderer drawer(renderer);
    engine::WorldDrawer world;
    auto finish = [&] {
        SDL_RenderFlush(renderer);
        if (!readBack) return;
        Uint32 pixel = 0;
        const SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    };
    auto pass = [&] { world.draw(renderer, rt.scene(), *camera, map, rt.time.unscaledTime); };
    // A frame first: the backdrop is baked and the text rendered once, then reused.
    drawer.draw(rt, viewport);
    pass();
    finish();
    Floor floor;
    floor.take(world.meshTriangles());
    floor.take(world.sparkTriangles());

    std::vector<double> frame, whole, project, sort, floors;
    for (int i = 0; i < frames; ++i) {
        const auto t0 = Clock::now();
        drawer.draw(rt, viewport);
        finish();
        frame.push_back(ms(t0, Clock::now()));
        SDL_RenderPresent(renderer);

        const auto p0 = Clock::now();
        pass();
        finish();
        whole.push_back(ms(p0, Clock::now()));
        project.push_back(world.stats().projectSeconds * 1e3);
        sort.push_back(world.stats().sortSeconds * 1e3);

        const auto f0 = Clock::now();
        floor.draw(renderer);
        finish();
        floors.push_back(ms(f0, Clock::now()));
        SDL_RenderPresent(renderer);
    }
    const engine::WorldDrawer::Stats& s = world.stats();
    Result r;
    r.frame = median(frame);
    r.pass = median(whole);
    r.project = median(project);
    r.sort = median(sort);
    r.floor = median(floors);
    r.floorTriangles = floor.triangles;
    r.calls = s.calls;
    r.meshes = s.meshes;
    r.sparks = s.particles;
    return r;
}

void report(const char* name, const Result& r) {
    const double fill = r.pass - r.project - r.sort;
    auto share = [&](double v) { return r.frame > 0 ? 100.0 * v / r.frame : 0.0; };
    std::printf("%s: frame median %.2f ms; 3D pass %.2f ms: projection and shading %.2f ms (%.0f %% of the frame), "
                "sorting %.2f ms (%.0f %%), rasterising (SDL calls to finished pixels) %.2f ms (%.0f %%); the rest "
                "(clear, starfield, UI) about %.2f ms\n",
                name, r.frame, r.pass, r.project, share(r.project), r.sort, share(r.sort), fill, share(fill), r.frame - r.pass);
    std::printf("%s: %zu meshes, %zu sparks, %zu triangles handed over in %zu SDL_RenderGeometry calls; floor %.2f ms "
                "for the same triangles in one call per blend mode; 3D pass / floor %.2f\n",
                name, r.meshes, r.sparks, r.floorTriangles, r.calls, r.floor, r.ratio());
}

std::string row(const Result& r) {
    return fmt("%.2f", r.ratio()) + " (" + fmt("%.1f", r.pass) + " / " + fmt("%.1f", r.floor) + " ms; frame " +
           fmt("%.1f", r.frame) + " ms)\t<= 1.3\t" + (r.ratio() <= kGoal ? "yes" : "NO");
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 60;
    bool smoke = false;
    std::string png;
    for (int i = 1; i < argc; ++i) {
        std::string v;
        if (std::strcmp(argv[i], "--smoke") == 0) {
            frames = 2;
            smoke = true;
        } else if (option(argv[i], "--frames=", v)) {
            frames = std::max(1, std::stoi(v));
        } else if (option(argv[i], "--png=", v)) {
            png = v;
        } else {
            std::fprintf(stderr, "usage: %s [--smoke] [--frames=N] [--png=PATH]\n"
                                 "  --png writes the software frame, to compare pictures across changes\n", argv[0]);
            return 2;
        }
    }

    engine::Application app;
    engine::Runtime& rt = app.runtime();
    rt.screenSize = {static_cast<float>(kWidth), static_cast<float>(kHeight)};
    rt.scenes().catalog().add("busy", [](engine::Scene& s) -> std::optional<std::string> {
        bench::buildBusyLevel(s);
        return std::nullopt;
    });
    if (auto err = app.loadScene("busy")) fail(*err);
    app.frame(0.02f);

    {
        std::unique_ptr<SDL_Surface, SurfaceDeleter> surface(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888));
        if (!surface) fail(SDL_GetError());
        std::unique_ptr<SDL_Renderer, RendererDeleter> renderer(SDL_CreateSoftwareRenderer(surface.get()));
        if (!renderer) fail(SDL_GetError());
        const Result r = measure(rt, renderer.get(), false, frames);
        report("software", r);
        if (!png.empty()) {
            engine::FrameRenderer(renderer.get()).draw(rt, SDL_Rect{0, 0, kWidth, kHeight});
            if (IMG_SavePNG(surface.get(), png.c_str()) != 0) fail(IMG_GetError());
        }
        std::printf("ROW\tdrawing 720x1280, software: 3D pass over the RenderGeometry floor\t%s\n", row(r).c_str());
    }

    // The window's renderer, where a display lets SDL open one.
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    std::string why;
    if (smoke) {
        why = "not in a smoke run";  // no window flashing up in ./test
    } else if ((!display || !*display) && (!wayland || !*wayland)) {
        why = "no display";
    } else if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = std::string("no display (") + SDL_GetError() + ")";
    } else {
        std::unique_ptr<SDL_Window, WindowDeleter> window(
            SDL_CreateWindow("draw_floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight, SDL_WINDOW_SHOWN));
        std::unique_ptr<SDL_Renderer, RendererDeleter> renderer(window ? SDL_CreateRenderer(window.get(), -1, 0) : nullptr);
        if (!renderer) {
            why = std::string("no window renderer (") + SDL_GetError() + ")";
        } else {
            SDL_RendererInfo info{};
            SDL_GetRendererInfo(renderer.get(), &info);
            const Result r = measure(rt, renderer.get(), true, frames);
            const std::string name = std::string("window (") + info.name + ")";
            report(name.c_str(), r);
            std::printf("ROW\tdrawing 720x1280, window renderer (%s): 3D pass over the floor\t%s\n", info.name, row(r).c_str());
        }
        renderer.reset();
        window.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    if (!why.empty()) {
        std::printf("window renderer: %s\n", why.c_str());
        std::printf("ROW\tdrawing 720x1280, window renderer: 3D pass over the floor\t%s\t<= 1.3\t-\n", why.c_str());
    }
    return 0;
}
