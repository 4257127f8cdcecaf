// Resident memory over an hour of game time: the game's headless loop with the autopilot, as
// `spaceshooter --headless --autopilot --scene 1 --seconds 3600` runs it, in this process, so
// that VmRSS is read at exactly 1, 10 and 60 game minutes (and at every minute for the detail).
// The autopilot plays on from level 1 through the levels it wins; a lost level loads again.
//
// Prints "ROW<tab>figure<tab>measured<tab>goal<tab>met" lines for bench/run and detail lines.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "Assets/Autopilot/Autopilot.h"
#include "bench/TableText.h"
#include "engine/app/Application.h"
#include "engine/core/Runtime.h"

using bench::fmt;
using bench::option;

namespace {

namespace fs = std::filesystem;
constexpr double kGrowthGoal = 5.0;  // per cent over the first minute

// Walks the status file key by key and returns the VmRSS figure in kB, or -1 if the file can't be
// opened or has no such key.
long residentKb() {
    std::ifstream in("/proc/self/status");
    std::string key;
    long kb = -1;
    while (in >> key) {
        if (key == "VmRSS:") {
            in >> kb;
            break;
        }
        // Drops the rest of the line, so that the next read starts at the following line's key and
        // not at this one's value.
        in.ignore(1 << 12, '\n');
    }
    return kb;
}

// std::exit runs no destructors for main's locals, so a failed run leaves its work directory
// behind.
[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "memory_soak: %s\n", what.c_str());
    std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    int minutes = 60;
    double smokeSeconds = 0.0;
    std::string scene = "1";
    for (int i = 1; i < argc; ++i) {
        std::string v;
        if (std::strcmp(argv[i], "--smoke") == 0) {
            smokeSeconds = 5.0;
        } else if (option(argv[i], "--minutes=", v)) {
            // At least one minute, so that a full run always has a sample for the figures at the
            // end.
            minutes = std::max(1, std::stoi(v));
        } else if (option(argv[i], "--scene=", v)) {
            scene = v;
        } else {
            std::fprintf(stderr, "usage: %s [--smoke] [--minutes=N] [--scene=NAME]\n", argv[0]);
            return 2;
        }
    }
    // The process id keeps runs going at the same time from sharing a store.
    const fs::path work = fs::temp_directory_path() / ("memory_soak-" + std::to_string(::getpid()));
    fs::create_directories(work);

    std::vector<long> perMinute;  // VmRSS at the end of each game minute
    std::string summary;
    {
        engine::Application app;
        Autopilot::attach(app);
        engine::Runtime& rt = app.runtime();
        engine::RunOptions o;
        o.headless = true;
        o.autopilot = true;
        o.scene = scene;
        o.store = (work / "progress.db").string();
        if (auto err = app.configure(o)) fail(*err);
        if (auto err = app.loadScene(scene)) fail(*err);
        const double seconds = smokeSeconds > 0 ? smokeSeconds : 60.0 * minutes;
        const float dt = 1.0f / 60.0f;
        double nextMinute = 60.0;
        // The 1e-9 margin counts a clock that rounding left just short of the mark as having
        // reached it. The sampling test below uses the same margin, so the frame that reaches 3600
        // s still records minute 60 before the loop ends.
        while (rt.time.time < seconds - 1e-9 && !rt.quitRequested) {
            app.frame(dt);
            if (rt.time.time >= nextMinute - 1e-9) {
                perMinute.push_back(residentKb());
                std::printf("game minute %3zu  VmRSS %ld kB  scene %s\n", perMinute.size(), perMinute.back(),
                            rt.scenes().currentName().c_str());
                // Advances from the previous mark, not from the current time, so a late sample
                // doesn't shift the later ones.
                nextMinute += 60.0;
            }
        }
        // A quit before the full time would leave minutes unsampled, so it ends the run as a
        // failure.
        if (rt.quitRequested) fail("the game quit after " + fmt("%.0f", rt.time.time) + " s");
        summary = app.summaryLine();
    }
    // The application went out of scope with the block above, so its store is no longer in use
    // when the directory goes.
    fs::remove_all(work);
    std::printf("%s\n", summary.c_str());
    // Five seconds never reach the first minute mark, so perMinute is empty here and the smoke run
    // has to return before the figures below.
    if (smokeSeconds > 0) {
        std::printf("smoke: %.0f game seconds, VmRSS %ld kB\n", smokeSeconds, residentKb());
        return 0;
    }

    // Minutes count from 1, the vector from 0; a minute without a sample gives -1.
    auto at = [&](int minute) { return minute <= static_cast<int>(perMinute.size()) ? perMinute[static_cast<std::size_t>(minute - 1)] : -1; };
    // In a run shorter than ten minutes the middle figure is the last one: with --minutes=3 both
    // are minute 3.
    const long first = at(1), tenth = at(std::min(10, minutes)), last = at(minutes);
    const long peak = *std::max_element(perMinute.begin(), perMinute.end());
    // Takes the worse of the two later samples: 100,000 kB, then 104,000 and 103,000, gives 4.0 %.
    // The peak is printed but doesn't count here.
    const double growth = first > 0 ? 100.0 * static_cast<double>(std::max(tenth, last) - first) / static_cast<double>(first) : 0.0;
    std::printf("VmRSS after 1 game minute %ld kB, after %d %ld kB, after %d %ld kB; highest minute %ld kB; growth after the "
                "first minute %+.1f %%\n",
                first, std::min(10, minutes), tenth, minutes, last, peak, growth);
    std::printf("ROW\tresident memory after 1, 10 and %d game minutes (autopilot, headless)\t%s / %s / %s MiB (%s %%)\t"
                "growth within 5 %%\t%s\n",
                minutes, fmt("%.1f", static_cast<double>(first) / 1024.0).c_str(), fmt("%.1f", static_cast<double>(tenth) / 1024.0).c_str(),
                fmt("%.1f", static_cast<double>(last) / 1024.0).c_str(), fmt("%+.1f", growth).c_str(), growth <= kGrowthGoal ? "yes" : "NO");
    // A missed goal shows only as NO in the ROW line; the exit code stays 0.
    return 0;
}
