/*
 * Plays a range of levels with the autopilot attached and prints a row for each finished level,
 * then totals. run() advances the application one frame at a time and reads progress from three
 * signals: the scene load count, the current scene's name and rt.result. One Level record follows
 * the level in hand: startTry() opens each try, finish() writes the row, and moveOn() loads the
 * way to the next level. The points baseline must be read before a level is played, since finish()
 * reports the difference.
 */
#include "Assets/Autopilot/CampaignRun.h"

#include <chrono>
#include <utility>

#include "Assets/Autopilot/Autopilot.h"
#include "Assets/Scripts/Level/LevelControl.h"
#include "engine/app/StopSignal.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/store/ProgressStore.h"

CampaignRun::CampaignRun(engine::RunOptions options, Limits limits) : options_(std::move(options)), limits_(limits) {}

void CampaignRun::startTry(Level& level) {
    engine::Runtime& rt = app_.runtime();
    ++level.tries;
    ++triesTotal_;
    // The clock runs on real frames, so a pause cannot hold a try open for ever.
    level.startedAt = rt.time.unscaledTime;
    level.gameStartedAt = rt.time.time;
    level.bossAfter = -1.0;
    // Clears the last try's "won" or "lost", which the loop would otherwise take as this try's
    // outcome.
    rt.result = "running";
}

void CampaignRun::finish(std::FILE* out, Level& level, const char* note) {
    engine::Runtime& rt = app_.runtime();
    // Points are what the level added to the stored total: 500 before and 620 now give 120.
    const long long points = rt.store().getInt("unlock") - level.pointsBefore;
    pointsTotal_ += points;
    if (level.won) ++won_;
    tries_.push_back(level.tries);
    char boss[32] = "-";
    // A negative bossAfter means no boss was seen in the last try, and the row shows "-".
    if (level.bossAfter >= 0) std::snprintf(boss, sizeof boss, "%.1f", level.bossAfter);
    std::fprintf(out, "%5d  %-4s %5d  %7s  %7d  %7lld  %s\n", level.number, level.won ? "won" : "lost", level.tries, boss,
                 level.score, points, note);
    std::fflush(out);
}

void CampaignRun::moveOn(int next) {
    // Past the last level nothing is loaded; the caller's level number already ends the loop.
    if (next > limits_.last) return;
    engine::Runtime& rt = app_.runtime();
    // As the next-level button leaves the store: no score or weapon level carried over.
    rt.store().setInt("inscore", 0);
    rt.store().setInt("bonussayisi", 0);
    engine::SceneManager& scenes = rt.scenes();
    const std::string hangar = std::to_string(next) + "pre";
    // The hangar is preferred: for 8 this loads "8pre" if the catalog has it, else "8".
    scenes.load(scenes.catalog().contains(hangar) ? hangar : std::to_string(next));
}

int CampaignRun::run(std::FILE* out) {
    const auto realStart = std::chrono::steady_clock::now();
    if (auto err = app_.configure(options_)) {
        std::fprintf(stderr, "%s\n", err->c_str());
        return 2;
    }
    engine::Runtime& rt = app_.runtime();
    for (int n = limits_.first; n <= limits_.last; ++n) {
        if (rt.scenes().catalog().contains(std::to_string(n))) continue;
        std::fprintf(out, "no level \"%d\" in the catalog: playing up to %d\n", n, n - 1);
        // Cuts the range at the first gap, which also ends this loop: 1 to 10 without an 8 becomes
        // 1 to 7. If the first level is missing, the range is empty and the run ends with 2.
        limits_.last = n - 1;
    }
    if (limits_.last < limits_.first) return 2;
    const std::optional<AutopilotSkill> skill = AutopilotSkill::named(limits_.pilot);
    if (!skill) {
        std::fprintf(stderr, "no pilot \"%s\"\n", limits_.pilot.c_str());
        return 2;
    }
    Autopilot::attach(app_, *skill);
    if (auto err = app_.loadScene(std::to_string(limits_.first))) {
        std::fprintf(stderr, "%s\n", err->c_str());
        return 2;
    }
    std::fprintf(out, "pilot %s, up to %d tries a level\n", limits_.pilot.c_str(), limits_.tries);
    std::fprintf(out, "level  result tries  boss_s    score   points\n");
    const float dt = 1.0f / static_cast<float>(options_.fps > 0 ? options_.fps : 60);
    Level level{limits_.first};
    level.pointsBefore = rt.store().getInt("unlock");
    startTry(level);
    // Baseline taken after the first load, whose try is opened by hand above; later changes of the
    // count mark new loads.
    long long loads = rt.scenes().loadCount();
    std::string previous = rt.scenes().currentName();
    // Negative means no wait outside a level is being timed.
    double outsideSince = -1.0;
    const char* note = "";

    while (level.number <= limits_.last && !rt.quitRequested && !engine::StopSignal::received()) {
        app_.frame(dt);
        const std::string& name = rt.scenes().currentName();
        const bool inLevel = name == std::to_string(level.number);
        const double now = rt.time.unscaledTime;
        // The count is compared, not the name, because a restart loads a scene of the same name.
        if (rt.scenes().loadCount() != loads) {
            loads = rt.scenes().loadCount();
            // Back from a black hole's "gecis" is the same try.
            if (inLevel && !level.won && previous != "gecis") startTry(level);
            previous = name;
            // Time in "gecis" is not measured, so the direct entry below cannot cut a black hole
            // detour short.
            outsideSince = inLevel || name == "gecis" ? -1.0 : now;
            // A won level gets its row only once its scene is left. If a hangar comes next, the
            // new level's try waits until the level itself loads.
            if (!inLevel && level.won) {
                finish(out, level, note);
                const int next = level.number + 1;
                level = Level{next};
                level.pointsBefore = rt.store().getInt("unlock");
                note = "";
                if (name == std::to_string(next)) startTry(level);
                continue;
            }
            if (inLevel) continue;
        }
        if (!inLevel) {
            if (outsideSince >= 0 && now - outsideSince > limits_.hangarSeconds) {
                // The scene between levels did not lead on: go straight into the level.
                note = "(entered directly)";
                rt.scenes().load(std::to_string(level.number));
                // Restarts the wait, so the load is not asked for again on each frame until it
                // happens.
                outsideSince = now;
            }
            continue;
        }
        if (level.won) {
            if (now - level.wonAt > limits_.hangarSeconds) {
                // The victory panel did not lead on.
                note = "(no way on from the victory panel)";
                moveOn(level.number + 1);
                level.wonAt = now;
            }
            continue;
        }
        // Only the first sighting in a try counts, measured in game time from the start of that
        // try.
        if (level.bossAfter < 0 && rt.scene().findWithTag("boss")) level.bossAfter = rt.time.time - level.gameStartedAt;
        if (rt.result == "won") {
            level.won = true;
            level.wonAt = now;
            if (LevelControl* c = LevelControl::findController(rt.scene())) level.score = c->score;
            // The last level has no next scene to wait for, so its row is written at once.
            if (level.number == limits_.last) {
                finish(out, level, note);
                break;
            }
            continue;
        }
        const bool capped = now - level.startedAt > limits_.capSeconds;
        // A lost try with tries left changes nothing below: the loop keeps running frames until
        // the autopilot's restart tap reloads the level, and that load opens the next try.
        if (rt.result != "lost" && !capped) continue;
        // Keeps the best score over the failed tries; a win replaces it with the winning score.
        if (LevelControl* c = LevelControl::findController(rt.scene())) level.score = std::max(level.score, c->score);
        // With a limit of 3, the third loss or time cap closes the level as lost and play goes on
        // to the next.
        if (level.tries >= limits_.tries) {
            finish(out, level, capped ? "(time cap)" : "");
            const int next = level.number + 1;
            level = Level{next};
            level.pointsBefore = rt.store().getInt("unlock");
            note = "";
            moveOn(next);
            // The load comes at the end of the next frame; the new level starts its try then.
            continue;
        }
        if (capped) {
            // As the restart button does: the level afresh with no score carried.
            rt.store().setInt("inscore", 0);
            rt.scenes().load(name);
            rt.result = "capped";
        }
    }
    // Reached on a stop or quit request too; the level then in progress gets no row, though its
    // tries are in the total.
    rt.store().flush();
    rt.store().checkpoint();
    const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart).count();
    // Counts the levels in the range, not those reached, so a run stopped before winning them all
    // returns 1.
    const int played = limits_.last - limits_.first + 1;
    std::fprintf(out, "total  won %d/%d  tries %d  points %lld  game %.0f s  real %.1f s\n", won_, played, triesTotal_,
                 pointsTotal_, rt.time.time, real);
    std::fprintf(out, "tries per level:");
    for (int t : tries_) std::fprintf(out, " %d", t);
    std::fprintf(out, "\n");
    return won_ == played ? 0 : 1;
}
