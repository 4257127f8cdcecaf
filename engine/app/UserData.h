#pragma once
#include <filesystem>
#include <string>

namespace engine {

// Where the player's progress lives when no --store is given: the game's folder in the user's
// data directory (XDG_DATA_HOME when it is an absolute path, else ~/.local/share), made when
// missing. When no such folder can be made it says so in one line and, the game having a window,
// once in a message box, and gives an empty path: the store then plays from memory.
std::filesystem::path defaultStorePath();

struct StorePlace {
    std::filesystem::path store;  // empty when there is none
    std::string problem;          // why there is none
};
// The same from the two variables as given (null: unset), without saying anything.
StorePlace findStorePlace(const char* xdgDataHome, const char* home);

}  // namespace engine
