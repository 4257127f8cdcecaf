/*
 * Puts a run together and drives it. The constructor fills a Runtime with working defaults,
 * configure() swaps in the log, seed, store, content and replay that the options ask for, and
 * frame() then moves the game on one step at a time. Each frame ends in endOfFrame(), where
 * destructions, a requested scene load and the store flush happen, so the scene stays the same
 * while its physics, routing, behaviours and sequences run. runHeadless() chains these steps for a
 * windowless run and turns the outcome into an exit code.
 */
#include "engine/app/Application.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <variant>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <random>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/app/InputReplay.h"
#include "engine/app/InputRouting.h"
#include "engine/app/StopSignal.h"
#include "engine/app/UserData.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SynthesizedClips.h"
#include "engine/content/Builtins.h"
#include "engine/content/Content.h"
#include "engine/core/OneLine.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/store/ProgressStore.h"

namespace engine {

namespace {
nlohmann::json storeJson(const ProgressStore& store) {
    // Starts as an object, so an empty store dumps as {} and not as null.
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [key, value] : store.entries()) {
        // The visit keeps each value's own type in the JSON. The key is captured under a new name
        // because C++17 lambdas cannot capture a structured binding directly.
        std::visit([&, &k = key](const auto& v) { j[k] = v; }, value);
    }
    return j;
}

// One 32-bit draw fills the high half and the other the low half: 1 and 2 give 4294967296 + 2 =
// 4294967298.
std::uint64_t freshSeed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}
}  // namespace

// The composition of a run: core's runtime with the input, store and sound it knows by name only.
Application::Application() : runtime_(std::make_unique<Runtime>()), router_(std::make_unique<InputRouter>()) {
    registerEngineComponents();
    runtime_->setInput(std::make_unique<Input>());
    // This store stays in place unless configure() opens a file, so a headless run without --store
    // leaves the player's progress alone.
    runtime_->setStore(ProgressStore::inMemory());
    runtime_->setAudio(std::make_unique<AudioSystem>());
    addSynthesizedClips(runtime_->audio());
    runtime_->equipScene = [](Scene& scene) { scene.setPhysics(std::make_unique<PhysicsWorld>(scene)); };
}
// Defined here because the header only forward-declares InputReplay and InputRouter, and
// unique_ptr needs the complete types to delete them.
Application::~Application() = default;

void Application::frame(float dt) {
    Runtime& rt = *runtime_;
    rt.time.advance(dt);
    // Fed after the clock has moved, so the replay sees this frame's time, and before
    // beginFrame(), like the touches of the beforeFrame hook.
    if (replay_) replay_->feed(rt.time.unscaledTime, rt.input());
    if (beforeFrame) beforeFrame(*this);
    rt.input().beginFrame();
    if (!rt.scenes().hasCurrent()) {
        // Clears the timings of the frame before. endOfFrame() still runs without a scene, since a
        // requested load is applied there.
        parts_ = {};
        endOfFrame();
        parts_.endOfFrame = parts_.store;
        if (afterFrame) afterFrame(*this);
        return;
    }
    // A clock read costs tens of nanoseconds; six of them are noise beside a frame.
    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); };
    // Use this reference only up to endOfFrame(), which may replace the scene.
    Scene& scene = rt.scene();
    const auto t0 = Clock::now();
    // While this is set, loadScene() refuses, as a load would pull the scene out from under the
    // steps below. The two hooks run outside it.
    inFrame_ = true;
    scene.physics().step(rt.time.deltaTime);
    scene.physics().dispatchEvents();
    const auto t1 = Clock::now();
    router_->route(rt);
    const auto t2 = Clock::now();
    scene.updateBehaviours();
    const auto t3 = Clock::now();
    scene.runSequences();
    inFrame_ = false;
    const auto t4 = Clock::now();
    endOfFrame();
    const auto t5 = Clock::now();
    parts_.physics = seconds(t0, t1);
    parts_.routing = seconds(t1, t2);
    parts_.steps = seconds(t2, t3);
    parts_.sequences = seconds(t3, t4);
    parts_.endOfFrame = seconds(t4, t5);
    if (afterFrame) afterFrame(*this);
}

void Application::endOfFrame() {
    Runtime& rt = *runtime_;
    // Logged once the writer reports the commit: the store may be newer than the last line, never older.
    parts_.store = 0.0;
    const auto flush = [this, &rt] {
        const auto t0 = std::chrono::steady_clock::now();
        const std::uint64_t before = rt.store().flushCount();
        rt.store().flush();
        // Added up, not assigned, because a frame with a scene load flushes twice. The clock stops
        // before the log line is written, so logging is not counted.
        parts_.store += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (rt.log.enabled() && rt.store().flushCount() != before)
            rt.log.write("flush ", rt.store().flushCount(), " unlock ", rt.store().savedInt("unlock"));
    };
    // Runs on the outgoing scene, before the flush, so that whatever the destructions write to the
    // store is part of it.
    if (rt.scenes().hasCurrent()) rt.scene().destroyDue();
    if (rt.scenes().loadPending()) {
        // Everything written before the load is on disk before the next scene reads it.
        flush();
        rt.scenes().applyPending();
        rt.store().checkpoint();
    }
    // The only flush of an ordinary frame; after a load it picks up what the new scene wrote while
    // starting.
    flush();
}

std::optional<std::string> Application::loadScene(const std::string& name) {
    if (inFrame_) return "scene \"" + name + "\" asked to load inside a frame; a frame asks with scenes().load()";
    return runtime_->scenes().loadNow(name);
}

// Stops at the first fault and returns its text; settings made before that point stay in the
// runtime.
std::optional<std::string> Application::configure(const RunOptions& o) {
    Runtime& rt = *runtime_;
    // The log opens first so that the seed line below lands in it.
    if (!o.log.empty() && !rt.log.open(o.log)) return "cannot open log file " + o.log;
    // Headless runs are replays and checks, so they repeat; a player's launches should not.
    seed_ = o.seed ? *o.seed : (o.headless ? 1 : freshSeed());
    rt.random.reseed(seed_);
    rt.log.write("seed ", seed_);
    // A given path wins in both modes. In a window run with no default path, the in-memory store
    // stays and progress is not kept in a file.
    if (!o.store.empty()) {
        rt.setStore(ProgressStore::open(o.store));
    } else if (!o.headless) {
        // A window run is a player's run: progress goes to their data directory.
        if (auto path = defaultStorePath(); !path.empty()) rt.setStore(ProgressStore::open(path));
    }
    if (!rt.store().refusal().empty()) return rt.store().refusal();
    const std::filesystem::path assets = o.assets.empty() ? defaultAssetsFolder() : std::filesystem::path(o.assets);
    if (auto err = installContent(rt, assets)) return err;
    if (!o.input.empty()) {
        // Handed to replay_ only once it has loaded, so frame() never feeds from a half-read file.
        auto replay = std::make_unique<InputReplay>();
        if (auto err = replay->load(o.input)) return err;
        replay_ = std::move(replay);
    }
    return std::nullopt;
}

// Returns 2 when the run cannot start, 1 when the dump could not be written in full, and otherwise
// 0, also after a stop signal.
int Application::runHeadless(const RunOptions& o) {
    if (auto err = configure(o)) {
        std::fprintf(stderr, "%s\n", err->c_str());
        return 2;
    }
    // Opened before the run, so that a path that cannot be written costs no run.
    std::ofstream dump;
    if (!o.dump.empty()) {
        // A stream may fail without setting errno. Clearing it keeps an older error out of the
        // message, and EIO stands in when none was set.
        errno = 0;
        dump.open(o.dump, std::ios::binary | std::ios::trunc);
        if (!dump) {
            std::fprintf(stderr, "%s\n", oneLine("--dump " + o.dump + ": cannot be written: " + std::strerror(errno ? errno : EIO)).c_str());
            return 2;
        }
    }
    Runtime& rt = *runtime_;
    const auto& order = rt.scenes().catalog().buildOrder();
    const std::string first = !o.scene.empty() ? o.scene : (order.empty() ? std::string() : order.front());
    if (auto err = loadScene(first)) {
        std::fprintf(stderr, "%s\n", err->c_str());
        return 2;
    }
    // A count of 0 or less falls back to 60, which avoids a division by zero for options not
    // filled by the parser.
    const float dt = 1.0f / static_cast<float>(o.fps > 0 ? o.fps : 60);
    // Counted in unscaled frame time: a paused game's clock stands still, the run's does not.
    while (rt.time.unscaledTime < o.seconds - 1e-9 && !rt.quitRequested && !StopSignal::received()) frame(dt);
    // Needed even though frames flush themselves: the scene load above may have written to the
    // store and the loop may not have run at all.
    rt.store().flush();
    rt.store().checkpoint();
    if (const int signal = StopSignal::received()) std::fprintf(stderr, "stopped by %s\n", StopSignal::name(signal));
    int code = 0;
    if (dump.is_open()) {
        dump << dumpJson();
        // Closed before the check because buffered bytes may reach the disk only now, so a full
        // disk can first show here.
        dump.close();
        if (dump.fail()) {
            std::fprintf(stderr, "%s\n", oneLine("--dump " + o.dump + ": cannot be written in full").c_str());
            code = 1;
        }
    }
    std::printf("%s\n", summaryLine().c_str());
    return code;
}

std::string Application::summaryLine() const {
    Runtime& rt = *runtime_;
    std::ostringstream s;
    // This is the game's clock, which a pause holds, so it can be less than the seconds asked for.
    // The balance is the store's "unlock" entry.
    s << "scene=" << rt.scenes().currentName() << " time=" << std::fixed << std::setprecision(2) << rt.time.time
      << " score=" << rt.store().getInt("inscore") << " balance=" << rt.store().getInt("unlock") << " result=" << rt.result;
    return s.str();
}

std::string Application::dumpJson() const {
    Runtime& rt = *runtime_;
    nlohmann::json j;
    j["scene"] = rt.scenes().currentName();
    j["time"] = rt.time.time;
    // Created before the scene check, so a dump without a scene has an empty list and not a
    // missing key.
    auto& objs = j["objects"] = nlohmann::json::array();
    if (rt.scenes().hasCurrent()) {
        for (auto& o : rt.scene().objects()) {
            // Templates and objects already destroyed are left out; inactive ones are listed with
            // "shown" false.
            if (o->isTemplate() || o->destroyed()) continue;
            const glm::vec3 p = o->transform().position();
            objs.push_back({{"name", o->name()}, {"tag", o->tag()}, {"shown", o->activeInHierarchy()}, {"position", {p.x, p.y, p.z}}});
        }
    }
    j["store"] = storeJson(rt.store());
    // Store texts are whatever was written; invalid UTF-8 must not stop the dump.
    return j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace engine
