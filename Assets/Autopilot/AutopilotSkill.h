#pragma once
#include <optional>
#include <string_view>

// What limits an autopilot's play. The strong pilot sees at once, moves fast and reads where
// shots are going; the casual one plays with a person's limits.
struct AutopilotSkill {
    float reactionSeconds = 0.0f;  // how old what it acts on is
    float fingerSpeed = 60.0f;     // world units per second the finger moves the fighter
    float shotLookahead = 1.0f;    // how far along an enemy shot's path it looks, seconds
    float pickupDetour = 1e9f;     // how far aside it goes for a pick-up, world units

    static AutopilotSkill strong() { return {}; }
    static AutopilotSkill casual() { return {0.3f, 18.0f, 0.8f, 2.5f}; }
    // "strong" or "casual"; nothing for another name.
    static std::optional<AutopilotSkill> named(std::string_view name);
};
