/*
 * Fills the engine's hook table with two lambdas, one attaching an autopilot to an application,
 * the other playing a campaign from the run options.
 */
#include "engine/app/GameHooks.h"

#include "Assets/Autopilot/Autopilot.h"
#include "Assets/Autopilot/CampaignRun.h"
#include "engine/app/Application.h"

namespace engine {

GameHooks gameHooks() {
    GameHooks hooks;
    hooks.attachAutopilot = [](Application& app, const std::string& pilot) {
        // An unknown pilot name falls back to the strong skill.
        Autopilot::attach(app, AutopilotSkill::named(pilot).value_or(AutopilotSkill::strong()));
    };
    hooks.runCampaign = [](const RunOptions& options, std::FILE* out) {
        // Tries and both time limits keep the defaults of Limits.
        CampaignRun::Limits limits;
        limits.first = options.firstLevel;
        limits.last = options.lastLevel;
        limits.pilot = options.pilot;
        return CampaignRun(options, limits).run(out);
    };
    return hooks;
}

}  // namespace engine
