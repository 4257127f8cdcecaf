// Time to draw one busy level frame with the software renderer at 720 x 1280: 300 meshes,
// 500 sparks, a starfield and a few widgets. The GPU path runs the same code to the same
// SDL_RenderGeometry calls, so this is the slowest case of the drawing.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "bench/BusyLevel.h"
#include "engine/app/Application.h"
#include "engine/app/Screenshot.h"
#include "engine/core/Scene.h"

namespace {

using engine::Scene;

void BM_DrawBusyLevelFrame(benchmark::State& state) {
    engine::Application app;
    engine::Runtime& rt = app.runtime();
    rt.screenSize = {720.0f, 1280.0f};
    rt.scenes().catalog().add("busy", [](Scene& s) -> std::optional<std::string> {
        bench::buildBusyLevel(s);
        return std::nullopt;
    });
    if (auto err = app.loadScene("busy")) {
        state.SkipWithError(err->c_str());
        return;
    }
    app.frame(0.02f);
    engine::Screenshot shot(720, 1280);
    if (!shot.error().empty()) {
        state.SkipWithError(shot.error().c_str());
        return;
    }
    for (auto _ : state) {
        shot.draw(rt);
        benchmark::ClobberMemory();
    }
    state.counters["meshes"] = static_cast<double>(shot.meshesDrawn());
    state.counters["triangles"] = static_cast<double>(shot.trianglesDrawn());
    state.counters["sparks"] = static_cast<double>(shot.particlesDrawn());
}
BENCHMARK(BM_DrawBusyLevelFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
