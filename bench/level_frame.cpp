// Whole frames of a real level: a level scene loaded from its file, headless, held at a busy
// moment. The store gives the fighter its full weapon level and a finger rests on the screen,
// so all its guns fire; the wave schedule runs. The live objects counted are those the frame
// simulates: every object with behaviours, a body and a trigger (hostiles, their shots, the
// fighter's bullets, pick-ups). Before every frame the level's own enemy and asteroid templates
// top them up to N; the level's own arena and the shots fired in the frame come on top, so the
// figures per object divide by the mean count actually live.
//
// Where the hostiles go: into copies of the level's arena set beside it, one copy per thousand
// live objects (its limits, bottom sweep, side and speed lines, copied from the level's own),
// spread anywhere over each, a crowd some hundred times what the levels show at their busiest.
// The level's own arena keeps its waves, its fighter and its planet: the fighter's guns thin out
// whatever crowd they reach, so a crowd kept there would be thinner than in the copies, and the
// growth figure must compare the same density. One arena's crowd at 3,000 and 10,000 is timed
// beside it for the record, where the overlapping pairs grow with the square of the count, and
// 1,000 spread over ten arenas, to show what the density of the crowd costs.
//
// The hold, outside the timed frame: the fighter's own volume is switched off so that nothing
// can kill it (pick-ups pass through it too), the home planet is given hit points it cannot
// run out of, and the score that calls the boss is put out of reach, so the level neither ends
// nor leaves its wave schedule. Everything else is the level as shipped.
//
// Timed: Application::frame(1/60 s) alone. Prints "ROW<tab>figure<tab>measured<tab>goal<tab>met"
// lines for bench/run and a detail table. --smoke: a few frames with a small crowd;
// --profile=N: N live objects for a fixed count of frames, for callgrind or perf.
#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "Assets/Scripts/Level/GameControl.h"
#include "Assets/Scripts/Player/PlayerControl.h"
#include "Assets/Scripts/Level/dunyakod.h"
#include "bench/TableText.h"
#include "engine/app/Application.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Trigger.h"
#include "engine/store/ProgressStore.h"

using bench::fmt;
using bench::grouped;
using bench::option;
using bench::row;
using bench::verdict;
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kDt = 1.0f / 60.0f;
constexpr const char* kLevel = "30";
constexpr int kFullWeaponLevel = 10;
// Inside the arena's limit volume, above the home planet's volume.
constexpr float kMinX = -22.0f, kMaxX = 22.0f, kMinZ = -22.0f, kMaxZ = 50.0f;
// The crowd whose density larger ones keep, one arena per kArenaCrowd.
constexpr int kArenaCrowd = 1000;
constexpr int kSparseCrowd = 100;
// The copied arenas' spacing across the screen: wider than an arena, so that none touch.
constexpr float kArenaSpacing = 60.0f;
// What makes an arena: the sensors that bound, sweep and steer the crowd.
constexpr const char* kArenaParts[] = {"Arena", "BottomSweep", "LeftBound", "RightBound", "Ceiling", "SpeedLine", "CrossingEnd"};
// Where the finger rests: clear of the HUD's buttons.
constexpr glm::vec2 kFinger{360.0f, 900.0f};

struct Stats {
    int n = 0;
    int frames = 0;
    double median = 0, p99 = 0;  // seconds
    engine::Application::FrameParts parts;  // summed over the timed frames
    double total = 0;
    int perArena = 0;  // live objects per copy of the arena; 0: all in one
    int arenas = 1;  // the hostiles are shared among
    double live = 0;          // live objects with a body, the mean after the timed frames
    std::size_t objects = 0;  // everything live at the end, the level's own scenery included
    std::size_t hostiles = 0;
    std::size_t overlaps = 0;
    std::size_t bullets = 0;
    long long kills = 0;
    bool held = false;
};

double quantile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
    return v[i];
}

class Level {
public:
    // perArena: the crowd each copy of the arena gets; 0 puts it all in one.
    Level(int live, int perArena, const fs::path& dir)
        : n_(live),
          arenas_(perArena > 0 ? std::max(1, (live + perArena - 1) / perArena) : 1),
          store_(dir / ("level_frame-" + std::to_string(::getpid()) + ".db")) {
        fs::remove(store_);
        engine::RunOptions o;
        o.headless = true;
        o.store = store_.string();
        o.seed = 7;
        if (auto err = app_.configure(o)) throw std::runtime_error(*err);
        auto& store = rt().store();
        store.setInt("bonussayisi", kFullWeaponLevel);
        store.setInt("hangioyuncu", 1);
        store.flush();
        if (auto err = app_.loadScene(kLevel)) throw std::runtime_error(*err);
        engine::GameObject* gc = scene().findWithTag("GameControl");
        control_ = gc ? gc->getComponent<GameControl>() : nullptr;
        engine::GameObject* planet = scene().find("dunya");
        planet_ = planet ? planet->getComponent<dunyakod>() : nullptr;
        if (!control_ || !planet_) throw std::runtime_error("level has no GameControl or planet");
        control_->setdeger = INT_MAX;
        for (int i = 1; i <= GameControl::kStageCount; ++i)
            if (control_->stage(i)) kinds_.push_back(control_->stage(i).get());
        rt().input().touchEvent(0, engine::TouchPhase::Began, kFinger);
        for (const char* name : kArenaParts) {
            engine::GameObject* part = scene().find(name);
            if (!part) throw std::runtime_error(std::string("level has no ") + name);
            const glm::vec3 at = part->transform().position();
            for (int k = 1; k <= arenas_; ++k)
                scene().instantiate(*part, at + glm::vec3(kArenaSpacing * static_cast<float>(k), 0.0f, 0.0f),
                                    part->transform().rotation());
        }
    }
    ~Level() {
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(store_.string() + suffix, ec);
    }

    // Up to the wave schedule's first cycle with the fighter in place, then a second of the hold.
    void warmUp() {
        while (rt().time.time < 8.0) step();
        for (int i = 0; i < 60; ++i) step();
    }

    double timedFrame() {
        hold();
        const auto t0 = Clock::now();
        app_.frame(kDt);
        return std::chrono::duration<double>(Clock::now() - t0).count();
    }
    const engine::Application::FrameParts& parts() const { return app_.lastFrameParts(); }
    void step() {
        hold();
        app_.frame(kDt);
    }

    bool held() {
        return rt().scenes().currentName() == kLevel && rt().result == "running" && fighter() && !control_->boss &&
               control_->oyundevam && scene().countWithTag("astro") > 0;
    }
    std::size_t bullets() { return scene().countWithTag("rexmermi"); }
    std::size_t hostiles() { return scene().countWithTag("astro"); }
    std::size_t live() { return scene().physics().bodyCount(); }
    int arenas() const { return arenas_; }
    engine::Runtime& rt() { return app_.runtime(); }
    engine::Scene& scene() { return rt().scene(); }
    long long spawned() const { return spawned_; }

private:
    engine::GameObject* fighter() { return scene().findWithTag("Player"); }

    void hold() {
        if (engine::GameObject* f = fighter())
            if (auto* t = f->getComponent<engine::Trigger>(); t && t->enabled()) t->setEnabled(false);
        planet_->can = INT_MAX / 2;
        // Each copy is topped up to its share of N with hostiles; its hostiles' shots count as
        // its own. What the level's own arena holds comes on top, the same at every N.
        auto& r = rt().random;
        const int share = n_ / arenas_;
        std::vector<int> crowd(static_cast<std::size_t>(arenas_), 0);  // by copy, the first at 0
        for (const char* tag : {"astro", "yesillazer"}) {
            for (engine::GameObject* o : scene().findAllWithTag(tag)) {
                const int at = static_cast<int>(std::round(o->transform().position().x / kArenaSpacing)) - 1;
                if (at >= 0 && at < arenas_) ++crowd[static_cast<std::size_t>(at)];
            }
        }
        for (int k = 0; k < arenas_; ++k) {
            const float lane = kArenaSpacing * static_cast<float>(k + 1);
            for (int i = crowd[static_cast<std::size_t>(k)]; i < share; ++i) {
                engine::GameObject& kind = *kinds_[static_cast<std::size_t>(spawned_) % kinds_.size()];
                // A hidden stage makes hidden, inert copies: show it for the copy only.
                const bool shown = kind.activeSelf();
                if (!shown) kind.setActive(true);
                scene().instantiate(kind, {lane + r.range(kMinX, kMaxX), 0.0f, r.range(kMinZ, kMaxZ)}, glm::quat(1, 0, 0, 0));
                if (!shown) kind.setActive(false);
                ++spawned_;
            }
        }
    }

    int n_;
    int arenas_;
    fs::path store_;
    engine::Application app_;
    GameControl* control_ = nullptr;
    dunyakod* planet_ = nullptr;
    std::vector<engine::GameObject*> kinds_;
    long long spawned_ = 0;
};

Stats measure(int n, int perArena, int frames, const fs::path& dir) {
    Level level(n, perArena, dir);
    level.warmUp();
    const long long before = level.spawned();
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(frames));
    Stats s;
    for (int i = 0; i < frames; ++i) {
        times.push_back(level.timedFrame());
        const auto& p = level.parts();
        s.parts.physics += p.physics;
        s.parts.routing += p.routing;
        s.parts.steps += p.steps;
        s.parts.sequences += p.sequences;
        s.parts.endOfFrame += p.endOfFrame;
        s.parts.store += p.store;
        s.total += times.back();
        s.live += static_cast<double>(level.live());
    }
    s.live /= frames;
    s.n = n;
    s.perArena = perArena;
    s.arenas = level.arenas();
    s.frames = frames;
    s.median = quantile(times, 0.5);
    s.p99 = quantile(times, 0.99);
    s.objects = level.scene().liveCount();
    s.hostiles = level.hostiles();
    s.overlaps = level.scene().physics().overlapCount();
    s.bullets = level.bullets();
    s.kills = level.spawned() - before;
    s.held = level.held();
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    bool smoke = false;
    int profile = 0;
    int perArena = kArenaCrowd;
    fs::path dir = fs::temp_directory_path();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        std::string v;
        if (arg == "--smoke") {
            smoke = true;
        } else if (option(arg, "--profile=", v)) {
            profile = std::stoi(v);
        } else if (option(arg, "--per-arena=", v)) {
            perArena = std::stoi(v);
        } else if (option(arg, "--dir=", v)) {
            dir = v;
        } else {
            std::fprintf(stderr,
                         "usage: %s [--smoke | --profile=N [--per-arena=K]] [--dir=PATH]\n"
                         "  --profile=N  level %s held at N live objects for 300 frames, for a profiler\n"
                         "  --per-arena=K  K of them per copy of the arena (default %d)\n"
                         "  --dir=PATH   where the run's store file goes (default: the temporary directory)\n",
                         argv[0], kLevel, kArenaCrowd);
            return 2;
        }
    }
    if (profile > 0) {
        const Stats s = measure(profile, perArena, 300, dir);
        std::printf("level %s, %d live objects: median %.4f ms over %d frames, held: %s; %.0f live, %zu hostiles, %zu overlaps\n",
                    kLevel, profile, s.median * 1e3, s.frames, s.held ? "yes" : "no", s.live, s.hostiles, s.overlaps);
        return s.held ? 0 : 1;
    }
    struct Plan {
        int n;
        int perArena;
        int frames;
    };
    // Beside the goal's crowds: 1,000 at a tenth of their density, ten arenas of 100, still some
    // ten times the busiest level, where a hostile overlaps a few others instead of some thirty.
    std::vector<Plan> plans{{300, kArenaCrowd, 1200}, {1000, kArenaCrowd, 1200}, {3000, kArenaCrowd, 600},
                            {10000, kArenaCrowd, 300}, {1000, kSparseCrowd, 1200}, {3000, 0, 300}, {10000, 0, 120}};
    if (smoke) plans = {{50, kArenaCrowd, 20}};

    std::printf("level %s, 1/60 s frames; live objects: those with a body (each has behaviours and a trigger);\n"
                "hostiles spread over x %.0f..%.0f, z %.0f..%.0f of copies of its arena, one per %d live objects\n",
                kLevel, kMinX, kMaxX, kMinZ, kMaxZ, kArenaCrowd);
    std::printf("%8s %8s %8s %7s %11s %11s %14s %8s %9s %9s %8s %11s %5s   %s\n", "target", "live", "arenas", "frames", "median ms",
                "p99 ms", "us per object", "hostiles", "objects", "overlaps", "bullets", "top-ups/s", "held",
                "share of frame time: physics / steps / routing+sequences / destructions / store flush");
    std::vector<Stats> results;
    bool allHeld = true;
    for (const Plan& p : plans) {
        const Stats s = measure(p.n, p.perArena, p.frames, dir);
        const auto pct = [&](double part) { return 100.0 * part / s.total; };
        std::printf("%8s %8s %8s %7d %11.4f %11.4f %14.4f %8zu %9s %9s %8zu %11.0f %5s   %.1f / %.1f / %.1f / %.1f / %.1f %%\n",
                    grouped(s.n).c_str(), grouped(std::llround(s.live)).c_str(),
                    (std::to_string(s.arenas) + (s.perArena == 0 ? "*" : s.perArena == kArenaCrowd ? "" : "+")).c_str(),
                    s.frames, s.median * 1e3, s.p99 * 1e3,
                    s.median / s.live * 1e6, s.hostiles,
                    grouped(static_cast<long long>(s.objects)).c_str(), grouped(static_cast<long long>(s.overlaps)).c_str(),
                    s.bullets, static_cast<double>(s.kills) / (s.frames * kDt), s.held ? "yes" : "NO", pct(s.parts.physics),
                    pct(s.parts.steps), pct(s.parts.routing + s.parts.sequences), pct(s.parts.endOfFrame - s.parts.store),
                    pct(s.parts.store));
        std::fflush(stdout);
        allHeld = allHeld && s.held;
        results.push_back(s);
    }
    if (!smoke) {
        std::printf("+: %d per arena, for the record: the same count at a tenth of the density\n", kSparseCrowd);
        std::printf("*: all in the one arena, for the record; the pairs grow with the square of the crowd\n");
    }
    if (!allHeld) std::printf("the hold broke: the level ended or left its waves\n");
    const auto at = [&](int n) -> const Stats* {
        for (const Stats& s : results)
            if (s.n == n && s.perArena == kArenaCrowd) return &s;
        return nullptr;
    };
    if (const Stats* s = at(1000)) {
        row("whole frame, 1,000 live objects: median (p99)",
            fmt("%.3f", s->median * 1e3) + " (" + fmt("%.3f", s->p99 * 1e3) + ") ms at " + grouped(std::llround(s->live)) +
                " live",
            "<= 0.28 ms",
            verdict(allHeld && s->median * 1e3 <= 0.28));
    } else {
        row("whole frame, 1,000 live objects: median (p99)", "smoke run", "<= 0.28 ms", "-");
    }
    if (const Stats* s = at(1000)) {
        row("whole frame, 1,000 live objects: physics share (step and contact events)",
            fmt("%.0f", 100.0 * s->parts.physics / s->total) + " %", "-", "-");
    }
    for (const Stats& s : results) {
        if (s.n != 1000 || s.perArena != kSparseCrowd) continue;
        row("whole frame, 1,000 live objects at " + grouped(kSparseCrowd) + " per arena: median (p99)",
            fmt("%.3f", s.median * 1e3) + " (" + fmt("%.3f", s.p99 * 1e3) + ") ms, " + grouped(static_cast<long long>(s.overlaps)) +
                " overlaps",
            "-", "-");
    }
    const Stats* small = at(1000);
    const Stats* big = at(10000);
    if (small && big) {
        const double growth = (big->median / big->live) / (small->median / small->live);
        row("whole frame: time per object, 10,000 over 1,000 at the same density",
            fmt("%.2f", growth) + " (" + fmt("%.3f", small->median / small->live * 1e6) + " -> " +
                fmt("%.3f", big->median / big->live * 1e6) + " us)",
            "< 1.3", verdict(allHeld && growth < 1.3));
    } else {
        row("whole frame: time per object, 10,000 over 1,000 at the same density", "smoke run", "< 1.3", "-");
    }
    return allHeld ? 0 : 1;
}
