/*
 * Picks the file that holds the player's progress and makes the folders leading to it.
 * defaultStorePath passes the environment to findStorePlace, which returns either a path or a
 * problem, and tells the player when it is a problem.
 */
#include "engine/app/UserData.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/app/PlayerNotice.h"
#include "engine/store/StoreText.h"

namespace engine {
namespace fs = std::filesystem;
using store_text::quoted;

namespace {

// Empty and relative values are not paths at all under the XDG rules.
bool usable(const char* value) { return value && *value && fs::path(value).is_absolute(); }

}  // namespace

StorePlace findStorePlace(const char* xdgDataHome, const char* home) {
    fs::path base;
    // A usable XDG_DATA_HOME decides alone: if its folder cannot be made, HOME is not tried
    // instead.
    if (usable(xdgDataHome)) {
        base = xdgDataHome;
    } else if (usable(home)) {
        base = fs::path(home) / ".local" / "share";
    } else {
        return {{}, "neither XDG_DATA_HOME nor HOME is an absolute path"};
    }
    const fs::path folder = base / "spaceshooter";
    fs::path at;
    // Makes one level at a time, since mkdir does not create missing parents: for
    // /home/u/.local/share, first /, then /home, and so on down to spaceshooter. Levels already
    // there give EEXIST and are passed over.
    for (const fs::path& part : folder) {
        at /= part;
        // Private, as the data directory itself should be.
        if (::mkdir(at.c_str(), 0700) != 0 && errno != EEXIST) return {{}, "cannot make " + quoted(at) + ": " + std::strerror(errno)};
    }
    std::error_code ec;
    // EEXIST also comes back for a plain file of that name, so the last level is checked here.
    if (!fs::is_directory(folder, ec)) return {{}, quoted(folder) + " is not a folder"};
    return {folder / "progress.db", {}};
}

fs::path defaultStorePath() {
    const StorePlace place = findStorePlace(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (place.store.empty()) {
        const std::string line = "no folder for progress (" + place.problem + "); progress will not be kept this run";
        store_text::say(line);
        showPlayerNotice("Progress will not be kept this run: there is no folder for it (" + place.problem + ").", false);
    }
    return place.store;
}

}  // namespace engine
