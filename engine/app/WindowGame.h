#pragma once
#include <memory>
#include <optional>

#include "engine/app/SdlWindow.h"

namespace engine {

class Application;
struct RunOptions;

// What a game in a window does before its first frame, on the desktop and in the browser alike:
// opens the window, configures the application, loads the first scene and turns on the sound.
// Null when it could not, with the exit code in `code` and the reason printed.
std::unique_ptr<SdlWindow> startWindowGame(Application& app, const RunOptions& options, int& code);

}  // namespace engine
