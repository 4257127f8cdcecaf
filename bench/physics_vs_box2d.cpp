// The same crowd through the engine's physics and through Box2D 2.4, in one run: N bodies with
// circle sensors drifting in an arena, ten long static sensor boxes at its edges, 1/60 s steps.
// Both sides start from the same positions and velocities and bounce by the same rule before
// every step, so they follow the same paths and must count the same entries and exits.
//
// Timed: the engine's PhysicsWorld::step + dispatchEvents (every contact told to both sides'
// behaviours); Box2D's b2World::Step(dt, 8, 3) with a contact listener that counts. The bounce
// rule and everything else run outside the clock.
//
// Prints "ROW<tab>figure<tab>measured<tab>goal<tab>met" lines for bench/run and a detail table.
// --smoke: a tiny crowd for a few steps, to show that it builds and runs; --profile=N runs the
// engine side alone for 20 million body-steps, for perf or callgrind.
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bench/TableText.h"
#include "engine/app/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/Body.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Trigger.h"

using bench::fmt;
using bench::grouped;
using bench::option;
using bench::row;
using bench::verdict;

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kDt = 1.0f / 60.0f;
constexpr float kRadius = 0.5f;
constexpr float kSpeed = 3.0f;  // each velocity component is uniform in [-kSpeed, kSpeed]

struct Arena {
    float halfWidth = 20.0f, halfLength = 40.0f;  // 40 x 80
};

// On the play plane: engine x and z are Box2D's x and y.
struct Wall {
    float x, z, sizeX, sizeZ;
};

// The ten edge sensors of the frame benchmark's arena, scaled with the arena as a whole: a wider
// arena keeps the same share of its floor under sensors, so a body meets them as often.
std::vector<Wall> walls(Arena a) {
    const float w = a.halfWidth, l = a.halfLength;
    const float k = w / Arena{}.halfWidth;
    std::vector<Wall> out;
    for (float side : {-1.0f, 1.0f}) {
        out.push_back({side * w, 0, k, 2 * l});
        out.push_back({0, side * l, 2 * w, k});
        out.push_back({side * (w - k), l / 2, 2 * k, l});
        out.push_back({side * (w - k), -l / 2, 2 * k, l});
        out.push_back({0, side * (l - 2 * k), 2 * w, 2 * k});
    }
    return out;
}

struct Crowd {
    std::vector<float> x, z, vx, vz;
};

Crowd scatter(int n, Arena a, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> px(-a.halfWidth, a.halfWidth), pz(-a.halfLength, a.halfLength),
        v(-kSpeed, kSpeed);
    Crowd c;
    for (int i = 0; i < n; ++i) {
        c.x.push_back(px(gen));
        c.z.push_back(pz(gen));
        c.vx.push_back(v(gen));
        c.vz.push_back(v(gen));
    }
    return c;
}

// The one bounce rule both sides apply before each step.
bool bounce(float p, float& v, float half) {
    if ((p > half && v > 0.0f) || (p < -half && v < 0.0f)) {
        v = -v;
        return true;
    }
    return false;
}

struct Tally {
    long long entries = 0, exits = 0;
};

// Every contact is told to both sides, so the engine hears each pair twice.
Tally heard;

class Counter : public engine::Behaviour {
public:
    ENGINE_COMPONENT(Counter)
    void onTriggerEnter(engine::Trigger&) override { ++heard.entries; }
    void onTriggerExit(engine::Trigger&) override { ++heard.exits; }
};

class EngineSide {
public:
    EngineSide(const Crowd& c, Arena a) : arena_(a) {
        auto& rt = app_.runtime();
        rt.scenes().catalog().add("arena", [&](engine::Scene& s) -> std::optional<std::string> {
            for (std::size_t i = 0; i < c.x.size(); ++i) {
                engine::GameObject& o = s.create("rock");
                o.transform().setPosition({c.x[i], 0.0f, c.z[i]});
                auto& b = o.addComponent<engine::Body>();
                b.velocity = {c.vx[i], 0.0f, c.vz[i]};
                o.addComponent<engine::Trigger>().radius = kRadius;
                o.addComponent<Counter>();
                bodies_.emplace_back(b);
            }
            for (const Wall& w : walls(a)) {
                engine::GameObject& o = s.create("wall");
                o.transform().setPosition({w.x, 0.0f, w.z});
                auto& t = o.addComponent<engine::Trigger>();
                t.shape = engine::Trigger::Shape::Box;
                t.size = {w.sizeX, 1.0f, w.sizeZ};
                o.addComponent<Counter>();
            }
            return std::nullopt;
        });
        if (auto err = app_.loadScene("arena")) throw std::runtime_error(*err);
    }

    double step() {
        for (const engine::Ref<engine::Body>& b : bodies_) {
            const glm::vec3 p = b->position();
            bounce(p.x, b->velocity.x, arena_.halfWidth);
            bounce(p.z, b->velocity.z, arena_.halfLength);
        }
        engine::PhysicsWorld& world = app_.runtime().scene().physics();
        const auto t0 = Clock::now();
        world.step(kDt);
        world.dispatchEvents();
        return std::chrono::duration<double>(Clock::now() - t0).count();
    }

    Tally tally() const { return {heard.entries / 2, heard.exits / 2}; }
    void resetTally() { heard = {}; }

private:
    Arena arena_;
    engine::Application app_;
    std::vector<engine::Ref<engine::Body>> bodies_;
};

class Box2DSide : public b2ContactListener {
public:
    Box2DSide(const Crowd& c, Arena a) : arena_(a), world_(b2Vec2(0.0f, 0.0f)) {
        // The engine never rests a body; none would rest here at these speeds anyway.
        world_.SetAllowSleeping(false);
        world_.SetContactListener(this);
        b2CircleShape circle;
        circle.m_radius = kRadius;
        b2FixtureDef fd;
        fd.shape = &circle;
        fd.isSensor = true;
        fd.density = 1.0f;
        for (std::size_t i = 0; i < c.x.size(); ++i) {
            b2BodyDef bd;
            bd.type = b2_dynamicBody;
            bd.position.Set(c.x[i], c.z[i]);
            bd.linearVelocity.Set(c.vx[i], c.vz[i]);
            b2Body* b = world_.CreateBody(&bd);
            b->CreateFixture(&fd);
            bodies_.push_back(b);
        }
        // Box2D pads polygons with a skin of b2_polygonRadius; shrink by it so the surfaces match.
        for (const Wall& w : walls(a)) {
            b2BodyDef bd;
            bd.position.Set(w.x, w.z);
            b2Body* b = world_.CreateBody(&bd);
            b2PolygonShape box;
            box.SetAsBox(0.5f * w.sizeX - b2_polygonRadius, 0.5f * w.sizeZ - b2_polygonRadius);
            b2FixtureDef wd;
            wd.shape = &box;
            wd.isSensor = true;
            b->CreateFixture(&wd);
        }
    }

    double step() {
        for (b2Body* b : bodies_) {
            const b2Vec2 p = b->GetPosition();
            b2Vec2 v = b->GetLinearVelocity();
            const bool flipX = bounce(p.x, v.x, arena_.halfWidth);
            const bool flipZ = bounce(p.y, v.y, arena_.halfLength);
            if (flipX || flipZ) b->SetLinearVelocity(v);
        }
        const auto t0 = Clock::now();
        world_.Step(kDt, 8, 3);
        return std::chrono::duration<double>(Clock::now() - t0).count();
    }

    void BeginContact(b2Contact*) override { ++tally_.entries; }
    void EndContact(b2Contact*) override { ++tally_.exits; }
    Tally tally() const { return tally_; }
    void resetTally() { tally_ = {}; }

private:
    Arena arena_;
    b2World world_;
    std::vector<b2Body*> bodies_;  // owned by the world
    Tally tally_;
};

double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

struct Result {
    int n = 0;
    Arena arena;
    int steps = 0;
    double engine = 0.0, box2d = 0.0;  // median seconds per step
    Tally engineEvents, box2dEvents;
};

struct Pace {
    int warmup = 10;
    int minSteps = 20;
    int maxSteps = 600;
    double seconds = 2.0;  // per row, once minSteps are done
};

Result measure(int n, Arena arena, const Pace& pace) {
    const Crowd crowd = scatter(n, arena, 7u + static_cast<unsigned>(n));
    EngineSide engine(crowd, arena);
    Box2DSide box2d(crowd, arena);
    // Box2D reports in step k what the positions after step k-1 show, the engine in step k what
    // its own step produced: Box2D runs one step ahead so that both count the same moments.
    for (int i = 0; i < pace.warmup; ++i) engine.step();
    for (int i = 0; i <= pace.warmup; ++i) box2d.step();
    engine.resetTally();
    box2d.resetTally();

    std::vector<double> te, tb;
    // Alternating blocks, so that a busy moment of the machine falls on both sides alike.
    constexpr int kBlock = 10;
    const auto start = Clock::now();
    while (static_cast<int>(te.size()) < pace.maxSteps) {
        for (int i = 0; i < kBlock; ++i) te.push_back(engine.step());
        for (int i = 0; i < kBlock; ++i) tb.push_back(box2d.step());
        const double spent = std::chrono::duration<double>(Clock::now() - start).count();
        if (static_cast<int>(te.size()) >= pace.minSteps && spent > pace.seconds) break;
    }
    Result r;
    r.n = n;
    r.arena = arena;
    r.steps = static_cast<int>(te.size());
    r.engine = median(te);
    r.box2d = median(tb);
    r.engineEvents = engine.tally();
    r.box2dEvents = box2d.tally();
    return r;
}

// The engine's median step at two sizes, measured in alternating blocks of about the same
// time, so that a busy moment of the machine falls on both sizes alike: their ratio is what the
// per-body row reports, and minutes apart the two medians can swing by a third each.
std::pair<double, double> alternating(int small, Arena smallArena, int big, Arena bigArena, const Pace& pace) {
    EngineSide a(scatter(small, smallArena, 7u + static_cast<unsigned>(small)), smallArena);
    EngineSide b(scatter(big, bigArena, 7u + static_cast<unsigned>(big)), bigArena);
    for (int i = 0; i < pace.warmup; ++i) {
        a.step();
        b.step();
    }
    const int blockBig = 2;
    const int blockSmall = std::max(1, blockBig * big / std::max(small, 1));
    std::vector<double> ta, tb;
    const auto start = Clock::now();
    while (static_cast<int>(tb.size()) < pace.maxSteps) {
        for (int i = 0; i < blockSmall; ++i) ta.push_back(a.step());
        for (int i = 0; i < blockBig; ++i) tb.push_back(b.step());
        const double spent = std::chrono::duration<double>(Clock::now() - start).count();
        if (static_cast<int>(tb.size()) >= pace.minSteps && spent > 2.0 * pace.seconds) break;
    }
    return {median(ta), median(tb)};
}

double gap(long long a, long long b) {
    const long long m = std::max(a, b);
    return m == 0 ? 0.0 : 100.0 * static_cast<double>(std::llabs(a - b)) / static_cast<double>(m);
}

}  // namespace

int main(int argc, char** argv) {
    bool smoke = false;
    int profile = 0;
    bool wideProfile = false;
    int profileSteps = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        std::string v;
        if (arg == "--smoke") {
            smoke = true;
        } else if (option(arg, "--profile=", v)) {
            profile = std::stoi(v);
        } else if (option(arg, "--steps=", v)) {
            profileSteps = std::stoi(v);
        } else if (option(arg, "--profile-wide=", v)) {
            profile = std::stoi(v);
            wideProfile = true;
        } else {
            std::fprintf(stderr,
                         "usage: %s [--smoke | --profile=N | --profile-wide=N] [--steps=K]\n"
                         "  --profile=N       the engine side alone, N bodies in 40x80, for a profiler\n"
                         "  --profile-wide=N  the same at the density of 1,000 bodies in 40x80\n"
                         "  --steps=K         profiled steps (default: 20 million body-steps)\n",
                         argv[0]);
            return 2;
        }
    }
    if (profile > 0) {
        const float stretch = wideProfile ? std::sqrt(static_cast<float>(profile) / 1000.0f) : 1.0f;
        const Arena arena{20.0f * stretch, 40.0f * stretch};
        EngineSide engine(scatter(profile, arena, 7u + static_cast<unsigned>(profile)), arena);
        std::vector<double> times;
        for (int i = 0; i < 30; ++i) engine.step();
        // A fixed count, so that runs compare under perf stat too.
        const int steps = profileSteps > 0 ? profileSteps : std::max(100, 20000000 / profile);
        for (int i = 0; i < steps; ++i) times.push_back(engine.step());
        std::printf("engine alone, %d bodies in %.0fx%.0f: median %.4f ms over %zu steps\n", profile,
                    2 * arena.halfWidth, 2 * arena.halfLength, median(times) * 1e3, times.size());
        return 0;
    }
    Pace pace;
    std::vector<int> counts{100, 1000, 5000, 10000, 20000};
    int base = 1000, scaled = 20000;
    if (smoke) {
        pace = {2, 10, 10, 0.0};  // one block
        counts = {100};
        base = 100;
        scaled = 200;
    }

    constexpr double kEventTolerance = 3.0;  // per cent
    std::printf("%8s %10s %10s %10s %8s %7s %24s %24s\n", "bodies", "arena", "engine ms", "Box2D ms", "ratio", "steps",
                "entries engine/Box2D", "exits engine/Box2D");
    auto show = [](const Result& r) {
        std::printf("%8d %4.0fx%-5.0f %10.4f %10.4f %8.3f %7d %11lld/%-12lld %11lld/%-12lld\n", r.n, 2 * r.arena.halfWidth,
                    2 * r.arena.halfLength, r.engine * 1e3, r.box2d * 1e3, r.engine / r.box2d, r.steps,
                    r.engineEvents.entries, r.box2dEvents.entries, r.engineEvents.exits, r.box2dEvents.exits);
        std::fflush(stdout);
    };
    auto eventsRow = [&](const Result& r, const std::string& label) {
        const double worst = std::max(gap(r.engineEvents.entries, r.box2dEvents.entries),
                                      gap(r.engineEvents.exits, r.box2dEvents.exits));
        row("physics " + label + ": entries / exits, engine vs Box2D",
            grouped(r.engineEvents.entries) + "/" + grouped(r.box2dEvents.entries) + ", " + grouped(r.engineEvents.exits) +
                "/" + grouped(r.box2dEvents.exits) + " (" + fmt("%.2f", worst) + " %)",
            "agree within " + fmt("%.0f", kEventTolerance) + " %", verdict(worst <= kEventTolerance));
    };

    std::vector<Result> results;
    for (int n : counts) {
        results.push_back(measure(n, Arena{}, pace));
        show(results.back());
    }
    // Same density as the base row: the arena and its sensors grow with N, its shape stays 1:2.
    const float stretch = std::sqrt(static_cast<float>(scaled) / static_cast<float>(base));
    const Result wide = measure(scaled, Arena{20.0f * stretch, 40.0f * stretch}, pace);
    show(wide);

    for (const Result& r : results) {
        const std::string label = "N=" + grouped(r.n);
        std::string goal = "-";
        const char* met = "-";
        const double ratio = r.engine / r.box2d;
        if (!smoke && r.n == 1000) {
            goal = "<= 0.15";
            met = verdict(ratio <= 0.15);
        } else if (!smoke && r.n == 10000) {
            goal = "<= 0.06";
            met = verdict(ratio <= 0.06);
        }
        row("physics " + label + ": engine/Box2D step time",
            fmt("%.3f", ratio) + " (" + fmt("%.3f", r.engine * 1e3) + " / " + fmt("%.3f", r.box2d * 1e3) + " ms)", goal, met);
        eventsRow(r, label);
    }
    const Result* small = nullptr;
    for (const Result& r : results)
        if (r.n == base) small = &r;
    const std::string wideLabel = "N=" + grouped(scaled) + " in " + fmt("%.0f", 2 * wide.arena.halfWidth) + "x" +
                                  fmt("%.0f", 2 * wide.arena.halfLength);
    row("physics " + wideLabel + ": engine/Box2D step time",
        fmt("%.3f", wide.engine / wide.box2d) + " (" + fmt("%.3f", wide.engine * 1e3) + " / " +
            fmt("%.3f", wide.box2d * 1e3) + " ms)",
        "-", "-");
    eventsRow(wide, wideLabel);
    if (small) {
        const auto [perSmall, perBig] = alternating(base, Arena{}, scaled, wide.arena, pace);
        const double growth = (perBig / scaled) / (perSmall / base);
        const double growthBox2d = (wide.box2d / scaled) / (small->box2d / base);
        row("physics: engine cost per body, N=" + grouped(scaled) + " over N=" + grouped(base) + " (same density)",
            fmt("%.2f", growth) + " (" + fmt("%.3f", perSmall / base * 1e6) + " -> " + fmt("%.3f", perBig / scaled * 1e6) +
                " us, timed in alternating blocks; Box2D " + fmt("%.2f", growthBox2d) + ")",
            "<= 1.3", smoke ? "-" : verdict(growth <= 1.3));
    }
    return 0;
}
