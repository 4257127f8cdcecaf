#pragma once
#include <filesystem>

namespace engine {

// Where the player's progress lives when no --store is given: the user's data directory for
// this game (on Linux ~/.local/share/spaceshooter/), created when missing. Empty when the
// platform has none; the store then plays from memory.
std::filesystem::path defaultStorePath();

}  // namespace engine
