// Whole frames of a crowded arena: every object has a body and a sphere volume, drifts a few
// units a second and bounces off the edges, where ten long static sensors lie.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/Body.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Trigger.h"

namespace {

// Half extents on x and z: rocks start within -20..20 by -40..40 and turn back once past those
// limits.
constexpr float kHalfWidth = 20.0f, kHalfLength = 40.0f;

class Bouncer : public engine::Behaviour {
public:
    ENGINE_COMPONENT(Bouncer)
    engine::Ref<engine::Body> body;
    int contacts = 0;

    // Needs a Body already on the same object, since the velocity is written through the reference
    // without a check; arena() adds the Bouncer last.
    void onCreate() override {
        body = gameObject().getComponent<engine::Body>();
        auto& r = runtime().random;
        body->velocity = {r.range(-3.0f, 3.0f), 0.0f, r.range(-3.0f, 3.0f)};
    }
    void onUpdate() override {
        if (!body) return;
        const glm::vec3 p = transform().position();
        glm::vec3& v = body->velocity;
        // Velocity flips only while it points outward, because a rock can need more than one frame
        // to get back inside. At x = 20.04 with v.x = 2 it turns to -2; a frame later x is about
        // 20.007, still outside but heading in, so it is left alone.
        if ((p.x > kHalfWidth && v.x > 0) || (p.x < -kHalfWidth && v.x < 0)) v.x = -v.x;
        if ((p.z > kHalfLength && v.z > 0) || (p.z < -kHalfLength && v.z < 0)) v.z = -v.z;
    }
    void onTriggerEnter(engine::Trigger&) override { ++contacts; }
};

void sensor(engine::Scene& s, glm::vec3 pos, glm::vec3 size) {
    engine::GameObject& o = s.create("sensor");
    o.transform().setPosition(pos);
    auto& t = o.addComponent<engine::Trigger>();
    t.shape = engine::Trigger::Shape::Box;
    t.size = size;
}

std::unique_ptr<engine::Application> arena(int objects) {
    auto app = std::make_unique<engine::Application>();
    auto& rt = app->runtime();
    // Has to come before loadScene(), whose builder draws the positions from this generator, so
    // that equal counts start from the same crowd.
    rt.random.reseed(42);
    rt.scenes().catalog().add("arena", [objects](engine::Scene& s) -> std::optional<std::string> {
        auto& r = s.runtime().random;
        for (int i = 0; i < objects; ++i) {
            engine::GameObject& o = s.create("rock");
            o.transform().setPosition({r.range(-kHalfWidth, kHalfWidth), 0.0f, r.range(-kHalfLength, kHalfLength)});
            o.addComponent<engine::Body>();
            o.addComponent<engine::Trigger>().radius = 0.5f;
            o.addComponent<Bouncer>();
        }
        // Five sensors per side make the ten. At side = 1 the strips along z sit at x = 20, 1
        // wide, and x = 19, 2 wide, so a rock near the edge can be in several at once.
        for (float side : {-1.0f, 1.0f}) {
            sensor(s, {side * kHalfWidth, 0, 0}, {1, 1, 2 * kHalfLength});
            sensor(s, {0, 0, side * kHalfLength}, {2 * kHalfWidth, 1, 1});
            sensor(s, {side * (kHalfWidth - 1), 0, kHalfLength / 2}, {2, 1, kHalfLength});
            sensor(s, {side * (kHalfWidth - 1), 0, -kHalfLength / 2}, {2, 1, kHalfLength});
            sensor(s, {0, 0, side * (kHalfLength - 2)}, {2 * kHalfWidth, 1, 2});
        }
        return std::nullopt;
    });
    if (auto err = app->loadScene("arena")) throw std::runtime_error(*err);
    for (int i = 0; i < 10; ++i) app->frame(1.0f / 60.0f);  // past the first crowd of entries
    return app;
}

void BM_Frame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto app = arena(n);
    auto& physics = app->runtime().scene().physics();
    for (auto _ : state) app->frame(1.0f / 60.0f);
    // Counts object-frames: 50 iterations with 1,000 rocks are 50,000 items.
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["objects"] = n;
    // A snapshot after the last iteration, not a mean over the run.
    state.counters["overlaps"] = static_cast<double>(physics.overlapCount());
}
BENCHMARK(BM_Frame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Pointer picking scans every volume; this is what one ray costs in a crowded scene.
void BM_Raycast(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto app = arena(n);
    auto& physics = app->runtime().scene().physics();
    float x = -kHalfWidth;
    for (auto _ : state) {
        benchmark::DoNotOptimize(physics.raycast({x, 30.0f, 0.0f}, {0.0f, -1.0f, 0.0f}));
        // Moves the ray from -20 in steps of 0.37 to about 20.33, the first value past 20, then
        // back to -20. No frame runs in this loop, so the rocks stay put.
        x = x > kHalfWidth ? -kHalfWidth : x + 0.37f;
    }
    state.counters["objects"] = n;
}
BENCHMARK(BM_Raycast)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
