/*
 * Turns the argument list into a RunOptions in a single pass from left to right. Plain switches
 * are handled first; other names must be in a table of options that take a value, and a chain of
 * branches then checks and stores that value. The first bad argument ends the pass with an error
 * text, and options stored before it stay in the result. A repeated option overwrites its earlier
 * value.
 */
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/app/Application.h"

namespace engine {

namespace {
// Shared by --autopilot and --pilot, so both accept the same names.
bool isPilot(std::string_view name) { return name == "strong" || name == "casual"; }
}  // namespace

// The level range is spelled out in this text and not taken from RunOptions::kLevels, so a change
// there needs one here too.
std::string commandLineHelp() {
    return "usage: spaceshooter [options]\n"
           "  --headless          run without a window, display or sound device\n"
           "  --scene NAME        start scene (default: the first scene of the build)\n"
           "  --store PATH        progress store file (default: the user's data directory)\n"
           "  --seed N            seed of the random draws (default: 1 headless, a fresh one per window launch)\n"
           "  --seconds T         seconds to run, counted in frames (a pause does not hold them)\n"
           "  --fps N             headless: frames per second of game time (default 60)\n"
           "  --log FILE          write the debug log to FILE\n"
           "  --input FILE        replay timed touches, keys and gamepad from FILE (at most 8 MiB)\n"
           "  --dump FILE         at the end, write the live objects and the store as JSON\n"
           "  --screenshot FILE   draw the frame at game time --at T into a PNG\n"
           "  --at T              time of the screenshot, counted as --seconds\n"
           "  --autopilot [casual] play by itself, like a finger on the screen; casual plays as a person\n"
           "                      would: late reactions, a thumb's speed, a short look along shots\n"
           "  --campaign          headless: play levels 1 to 60 with the autopilot, one row per level\n"
           "  --pilot NAME        with --campaign: strong (the default) or casual\n"
           "  --levels A-B        with --campaign: only levels A to B, within 1-60 (the default)\n"
           "  --assets DIR        folder with Scenes/ and Prefabs/\n"
           "  --help              this list\n";
}

std::optional<std::string> parseCommandLine(int argc, const char* const* argv, RunOptions& out) {
    // The whole text must be a number: "12x" fails because stod uses 2 of its 3 characters.
    // Infinity, NaN and negatives are thrown into the same catch as stod's own errors, so they
    // share one message.
    auto number = [](std::string_view opt, std::string_view text, double& v) -> std::optional<std::string> {
        try {
            std::size_t used = 0;
            v = std::stod(std::string(text), &used);
            if (used != text.size() || !std::isfinite(v) || v < 0) throw std::invalid_argument("");
        } catch (const std::exception&) {
            return std::string(opt) + ": expected a number not below 0, got \"" + std::string(text) + "\"";
        }
        return std::nullopt;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // Moves i past the value so that the loop does not read it as an option. The next argument
        // is taken whatever it looks like: "--scene --log" names a scene "--log".
        auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string_view(argv[++i]);
        };
        if (a == "--headless") { out.headless = true; continue; }
        if (a == "--autopilot") {
            out.autopilot = true;
            // The name is optional, so the next argument is consumed only if it is a pilot. In
            // "--autopilot --headless" the second word is left for the next round, and the pilot
            // stays as it was.
            if (i + 1 < argc && isPilot(argv[i + 1])) out.pilot = argv[++i];
            continue;
        }
        if (a == "--campaign") { out.campaign = true; continue; }
        if (a == "--help" || a == "-h") { out.help = true; continue; }
        // Keep this table in step with the branches below: a name missing here is reported as
        // unknown before its branch is reached, and one without a branch would have its value
        // dropped silently.
        static const std::string_view withValue[] = {"--scene", "--store", "--seed", "--seconds", "--fps", "--log", "--input",
                                                     "--dump", "--screenshot", "--at", "--assets", "--levels", "--pilot"};
        bool known = false;
        for (auto w : withValue) known = known || a == w;
        // Checked before the value is fetched, so a misspelled last option is called unknown and
        // not short of a value.
        if (!known) return "unknown option \"" + std::string(a) + "\"";
        auto v = value();
        if (!v) return std::string(a) + " needs a value";
        double d = 0;
        if (a == "--scene") out.scene = *v;
        else if (a == "--store") out.store = *v;
        else if (a == "--log") out.log = *v;
        else if (a == "--input") out.input = *v;
        else if (a == "--dump") out.dump = *v;
        else if (a == "--screenshot") out.screenshot = *v;
        else if (a == "--assets") out.assets = *v;
        else if (a == "--pilot") {
            if (!isPilot(*v)) return "--pilot: expected strong or casual, got \"" + std::string(*v) + "\"";
            out.pilot = *v;
        }
        else if (a == "--levels") {
            const std::string_view t = *v;
            const std::size_t dash = t.find('-');
            int first = 0, last = 0;
            // from_chars stops at the first character that does not fit, so the end pointer must
            // reach the end of the text. Empty text and numbers too large for an int give an error
            // code.
            auto whole = [](std::string_view text, int& n) {
                auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
                return ec == std::errc() && p == text.data() + text.size();
            };
            // The dash test comes first because the substr calls rely on it. "3-7" gives 3 and 7,
            // "-5" fails on its empty first half, and "3--7" reads -7 as the last level, which the
            // order check below refuses.
            const bool ok = dash != std::string_view::npos && whole(t.substr(0, dash), first) && whole(t.substr(dash + 1), last);
            if (!ok || first < 1 || last < first || last > RunOptions::kLevels)
                return "--levels: expected FIRST-LAST, from 1 to " + std::to_string(RunOptions::kLevels) + ", got \"" + std::string(t) + "\"";
            out.firstLevel = first;
            out.lastLevel = last;
        } else if (a == "--seed") {
            // Parsed as an integer because a double cannot hold every 64-bit seed exactly. A minus
            // sign is refused, since s is unsigned.
            std::uint64_t s = 0;
            auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), s);
            if (ec != std::errc() || p != v->data() + v->size()) return "--seed: expected a whole number, got \"" + std::string(*v) + "\"";
            out.seed = s;
        } else if (a == "--fps") {
            if (auto e = number(a, *v, d)) return e;
            // The range is tested before the cast, which then drops any fraction: 59.9 becomes 59,
            // while 0.5 is refused and cannot turn into 0.
            if (d < 1 || d > 1000) return "--fps: expected 1 to 1000";
            out.fps = static_cast<int>(d);
        } else if (a == "--seconds") {
            if (auto e = number(a, *v, d)) return e;
            out.seconds = d;
        } else if (a == "--at") {
            if (auto e = number(a, *v, d)) return e;
            // Negatives are refused above, so the default of -1 remains distinct from a requested
            // time of 0.
            out.screenshotAt = d;
        }
    }
    // Options are checked one by one, not against each other: --levels without --campaign passes
    // here.
    return std::nullopt;
}

}  // namespace engine
