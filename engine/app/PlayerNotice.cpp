/*
 * Shows a blocking SDL message box, with an error or a warning icon.
 */
#include "engine/app/PlayerNotice.h"

#include <SDL.h>

namespace engine {

void showPlayerNotice(const std::string& text, bool isError) {
    SDL_ShowSimpleMessageBox(isError ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_WARNING, "Space Shooter", text.c_str(), nullptr);
}

}  // namespace engine
