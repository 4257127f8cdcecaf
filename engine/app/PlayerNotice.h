#pragma once
#include <string>

namespace engine {

// Shows TEXT in a message box of its own and waits until the player closes it, for what a player
// who started the game from a menu must know although no terminal shows it. Where there is no
// display it does nothing; the caller writes the line on stderr as well.
void showPlayerNotice(const std::string& text, bool isError);

}  // namespace engine
