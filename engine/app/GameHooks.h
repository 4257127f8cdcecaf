#pragma once
#include <cstdio>
#include <functional>
#include <string>

namespace engine {

class Application;
struct RunOptions;

// What the game adds to the program beside its behaviours and content. The engine names no game
// file: the game defines gameHooks() once, in its own room, and the program links that room.
struct GameHooks {
    // Plays the running game by itself, like a finger on the screen; `pilot` names its skill.
    std::function<void(Application&, const std::string& pilot)> attachAutopilot;
    // Plays the campaign headless, one row a level on `out`; returns the exit code.
    std::function<int(const RunOptions&, std::FILE* out)> runCampaign;
};

GameHooks gameHooks();

}  // namespace engine
