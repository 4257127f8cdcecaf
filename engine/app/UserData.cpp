#include "engine/app/UserData.h"

#include <memory>

#include <SDL.h>

namespace engine {

std::filesystem::path defaultStorePath() {
    // SDL_GetPrefPath needs no initialised subsystem and makes the folder.
    std::unique_ptr<char, decltype(&SDL_free)> dir(SDL_GetPrefPath("", "spaceshooter"), SDL_free);
    if (!dir) return {};
    return std::filesystem::path(dir.get()) / "progress.db";
}

}  // namespace engine
