#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class Runtime;

// The folder with Scenes/, Prefabs/ and settings.json: beside the game binary when installed
// there, otherwise the source tree's Assets/.
std::filesystem::path defaultAssetsFolder();

// Reads the scene catalog and the templates of ASSETS into the runtime: every scene of
// ASSETS/Scenes becomes loadable by its name, in the build order of ASSETS/Scenes/build.json.
// Every file is checked at once; the first fault is returned as "FILE: at POSITION: field
// \"NAME\": reason".
std::optional<std::string> installContent(Runtime& runtime, const std::filesystem::path& assets);

}  // namespace engine
