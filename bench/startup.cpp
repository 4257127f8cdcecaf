// Start-up and scene loads against parsing their JSON files alone with nlohmann.
//
// Start-up: this program starts itself again as a child, which does what the game does before
// its first picture (content install: every scene and template file is read and checked; the
// store; loading "Menu"; one frame; one drawing with SDL's software renderer at 720 x 1280) and
// reports the system clock at each step. Measured from just before the spawn, so the exec, the
// dynamic loader and the static initialisers count. Its yardstick: reading and parsing the same
// files (every file of Scenes/ and Prefabs/, and settings.json) and nothing else.
//
// Level load: Application::loadScene of a level in a configured runtime, against reading and
// parsing the files that load draws on: its scene file, the bases it extends, and every
// template file it builds into its pool (the library has them parsed since start-up, so a load
// itself reads no file).
//
// Prints "ROW<tab>figure<tab>measured<tab>goal<tab>met" lines for bench/run and detail lines.
#include <SDL.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/TableText.h"
#include "engine/app/Application.h"
#include "engine/content/Content.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/FrameRenderer.h"

extern char** environ;

using bench::fmt;
using bench::option;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The monotonic clock in milliseconds; steady_clock reads it, so parent and child agree.
double nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "startup: %s\n", what.c_str());
    std::exit(1);
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) fail("cannot read " + p.string());
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Reads and parses each file once; returns milliseconds.
double parseAll(const std::vector<fs::path>& files) {
    const double t0 = nowMs();
    std::size_t values = 0;
    for (const fs::path& p : files) values += nlohmann::json::parse(slurp(p)).size();
    const double t = nowMs() - t0;
    if (values == 0 && !files.empty()) fail("the files parsed to nothing");
    return t;
}

double medianParse(const std::vector<fs::path>& files, int times) {
    std::vector<double> v;
    for (int i = 0; i < times; ++i) v.push_back(parseAll(files));
    return median(v);
}

std::vector<fs::path> jsonFiles(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ".json") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// What install reads: every scene and template file, and the settings.
std::vector<fs::path> startupFiles(const fs::path& assets) {
    std::vector<fs::path> files = jsonFiles(assets / "Scenes");
    const std::vector<fs::path> prefabs = jsonFiles(assets / "Prefabs");
    files.insert(files.end(), prefabs.begin(), prefabs.end());
    if (fs::exists(assets / "settings.json")) files.push_back(assets / "settings.json");
    return files;
}

std::uintmax_t bytes(const std::vector<fs::path>& files) {
    std::uintmax_t n = 0;
    for (const auto& p : files) n += fs::file_size(p);
    return n;
}

struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

// The child: the way to the first picture of "Menu", printing the clock after each step.
int child(const fs::path& store) {
    const double entered = nowMs();
    engine::Application app;
    const double made = nowMs();
    engine::Runtime& rt = app.runtime();
    rt.screenSize = {720.0f, 1280.0f};
    engine::RunOptions o;
    o.headless = true;
    o.store = store.string();
    if (auto err = app.configure(o)) fail(*err);
    const double configured = nowMs();
    if (auto err = app.loadScene("Menu")) fail(*err);
    const double loaded = nowMs();
    app.frame(1.0f / 60.0f);
    const double stepped = nowMs();
    std::unique_ptr<SDL_Surface, SurfaceDeleter> surface(SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_RGB888));
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer(surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr);
    if (!renderer) fail(SDL_GetError());
    engine::FrameRenderer drawer(renderer.get());
    drawer.draw(rt, SDL_Rect{0, 0, 720, 1280});
    const double drawn = nowMs();
    // Not part of the way: the same frame again, to tell the first drawing's one-off work.
    drawer.draw(rt, SDL_Rect{0, 0, 720, 1280});
    const double again = nowMs();
    std::printf("%.4f %.4f %.4f %.4f %.4f %.4f %.4f\n", entered, made, configured, loaded, stepped, drawn, again);
    return 0;
}

struct StartupRun {
    double toMain, make, configure, menu, frame, draw, total, redraw;
};

StartupRun spawnChild(const fs::path& store) {
    const char* self = "/proc/self/exe";
    int out[2];
    if (pipe(out) != 0) fail("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string storeArg = "--child-store=" + store.string();
    const char* args[] = {self, storeArg.c_str(), nullptr};
    pid_t pid = 0;
    const double start = nowMs();
    if (posix_spawn(&pid, self, &actions, nullptr, const_cast<char* const*>(args), environ) != 0) fail("cannot start " + std::string(self));
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buf[256];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) fail("the child failed");
    double t[7] = {};
    std::istringstream in(text);
    for (double& v : t) in >> v;
    if (!in) fail("the child printed \"" + text + "\"");
    return {t[0] - start, t[1] - t[0], t[2] - t[1], t[3] - t[2], t[4] - t[3], t[5] - t[4], t[5] - start, t[6] - t[5]};
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 15;
    std::string level = "1";
    for (int i = 1; i < argc; ++i) {
        std::string v;
        if (option(argv[i], "--child-store=", v)) return child(v);
        if (std::strcmp(argv[i], "--smoke") == 0) {
            runs = 1;
        } else if (option(argv[i], "--runs=", v)) {
            runs = std::max(1, std::stoi(v));
        } else if (option(argv[i], "--level=", v)) {
            level = v;
        } else {
            std::fprintf(stderr, "usage: %s [--smoke] [--runs=N] [--level=SCENE]\n", argv[0]);
            return 2;
        }
    }
    const fs::path assets = engine::defaultAssetsFolder();
    const fs::path work = fs::temp_directory_path() / ("startup-" + std::to_string(::getpid()));
    fs::create_directories(work);

    // Start-up, a fresh process each time; the files are in the page cache after the first.
    std::vector<StartupRun> starts;
    for (int i = 0; i < runs + 1; ++i) {
        fs::remove_all(work / "menu");
        fs::create_directories(work / "menu");
        const StartupRun r = spawnChild(work / "menu" / "progress.db");
        if (i > 0 || runs == 1) starts.push_back(r);
    }
    auto med = [&](double StartupRun::*field) {
        std::vector<double> v;
        for (const auto& r : starts) v.push_back(r.*field);
        return median(v);
    };
    const std::vector<fs::path> all = startupFiles(assets);
    const double allParse = medianParse(all, std::max(3, runs));
    const double total = med(&StartupRun::total);
    std::printf("start-up to the first drawn \"Menu\" frame, median of %zu: %.1f ms (exec to main %.1f, the application "
                "%.1f (its sounds are made by a worker), configuring: store and content install %.1f, loading Menu %.1f, "
                "first frame %.1f, "
                "first drawing %.1f, where drawing it again takes %.1f)\n",
                starts.size(), total, med(&StartupRun::toMain), med(&StartupRun::make), med(&StartupRun::configure),
                med(&StartupRun::menu), med(&StartupRun::frame), med(&StartupRun::draw), med(&StartupRun::redraw));
    std::printf("reading and parsing the %zu files install reads (%.0f KiB) with nlohmann alone: %.1f ms\n", all.size(),
                static_cast<double>(bytes(all)) / 1024.0, allParse);

    // The content install's own share: the library scan alone.
    std::vector<double> scans;
    for (int i = 0; i < std::max(3, runs); ++i) {
        engine::ContentLibrary fresh(assets);
        const double t0 = nowMs();
        if (auto err = fresh.scan()) fail(*err);
        scans.push_back(nowMs() - t0);
    }
    std::printf("of which the content library's scan of those files: %.1f ms\n", median(scans));

    // A level load in a configured runtime, after the menu, as a player gets there.
    double load = 0.0, levelParse = 0.0;
    {
        engine::Application app;
        engine::Runtime& rt = app.runtime();
        engine::RunOptions o;
        o.headless = true;
        o.store = (work / "level.db").string();
        if (auto err = app.configure(o)) fail(*err);
        engine::ContentLibrary lib(assets);
        if (auto err = lib.scan()) fail(*err);
        if (!lib.hasScene(level)) fail("no scene " + level);
        std::vector<double> loads;
        for (int i = 0; i < std::max(3, runs); ++i) {
            if (auto err = app.loadScene("Menu")) fail(*err);
            const double t0 = nowMs();
            if (auto err = app.loadScene(level)) fail(*err);
            loads.push_back(nowMs() - t0);
        }
        // The files behind the load: the scene, its bases, and the templates it built.
        std::vector<fs::path> used;
        std::string chain;
        for (std::string name = level;;) {
            used.push_back(assets / "Scenes" / (name + ".json"));
            chain += (chain.empty() ? "" : " < ") + name;
            const auto* f = lib.sceneFile(name);
            if (!f || !f->json.contains("extends")) break;
            name = f->json["extends"].get<std::string>();
        }
        std::size_t templates = 0;
        for (const fs::path& p : jsonFiles(assets / "Prefabs")) {
            if (!rt.scene().templateNamed(p.stem().string())) continue;
            used.push_back(p);
            ++templates;
        }
        levelParse = medianParse(used, std::max(3, runs));
        load = median(loads);
        std::printf("loading scene \"%s\" (%s, %zu templates), median of %zu: %.1f ms; reading and parsing its %zu files "
                    "(%.0f KiB) alone: %.1f ms\n",
                    level.c_str(), chain.c_str(), templates, loads.size(), load, used.size(),
                    static_cast<double>(bytes(used)) / 1024.0, levelParse);
    }
    // A level of many objects added to the shipped base: its scan and build, at two sizes.
    auto bigLevel = [&](int objects) {
        const fs::path big = work / ("big" + std::to_string(objects));
        for (const char* sub : {"Scenes", "Prefabs"}) {
            fs::create_directories(big / sub);
            for (const fs::path& p : jsonFiles(assets / sub)) fs::create_symlink(p, big / sub / p.filename());
        }
        std::string text = R"({"extends": "level_base", "objects": [)";
        for (int i = 0; i < objects; ++i) text += (i ? ",\n" : "") + std::string(R"({"name": "o)") + std::to_string(i) + "\"}";
        std::ofstream(big / "Scenes" / "big.json") << text << "]}";
        std::vector<double> times;
        for (int i = 0; i < std::max(3, runs / 3); ++i) {
            engine::Application app;
            const double t0 = nowMs();
            if (auto err = engine::installContent(app.runtime(), big)) fail(*err);
            if (auto err = app.loadScene("big")) fail(*err);
            times.push_back(nowMs() - t0);
        }
        return median(times);
    };
    const int bigObjects = runs == 1 ? 4000 : 40000;
    const double bigNone = bigLevel(0), bigSmall = bigLevel(bigObjects / 10), bigLarge = bigLevel(bigObjects);
    std::printf("content install and load of a level with no objects added to its base: %.1f ms; with %d: %.1f ms; "
                "with %d: %.1f ms\n", bigNone, bigObjects / 10, bigSmall, bigObjects, bigLarge);
    fs::remove_all(work);

    const double startRatio = allParse > 0 ? total / allParse : 0.0;
    const double loadRatio = levelParse > 0 ? load / levelParse : 0.0;
    std::printf("ROW\tstart-up to first drawn Menu frame, over parsing its files\t%s (%s / %s ms)\t(ratio)\t-\n",
                fmt("%.1f", startRatio).c_str(), fmt("%.0f", total).c_str(), fmt("%.1f", allParse).c_str());
    std::printf("ROW\tlevel scene load (\"%s\"), over parsing its files\t%s (%s / %s ms)\t(ratio)\t-\n", level.c_str(),
                fmt("%.1f", loadRatio).c_str(), fmt("%.1f", load).c_str(), fmt("%.1f", levelParse).c_str());
    // The base's own share taken off both: what the added objects cost.
    const double bigGrowth = bigSmall > bigNone ? (bigLarge - bigNone) / (bigSmall - bigNone) : 0.0;
    std::printf("ROW\tinstall and load of a level with %d added objects: growth over a tenth of them\t%s (%s ms)\t"
                "< 15 (linear: about 10)\t%s\n",
                bigObjects, fmt("%.1f", bigGrowth).c_str(), fmt("%.0f", bigLarge).c_str(), bigGrowth < 15.0 ? "yes" : "no");
    return 0;
}
