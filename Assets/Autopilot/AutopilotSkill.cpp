/*
 * Turns an exact, case-sensitive pilot name into its preset, or nothing.
 */
#include "Assets/Autopilot/AutopilotSkill.h"

std::optional<AutopilotSkill> AutopilotSkill::named(std::string_view name) {
    if (name == "strong") return strong();
    if (name == "casual") return casual();
    return std::nullopt;
}
