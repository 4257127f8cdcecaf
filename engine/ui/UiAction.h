#pragma once
#include <optional>
#include <string_view>

namespace engine {

// What a button can be pressed for besides a press on it: keys and pad buttons of its own
// (input routing maps them). "back" leaves its panel, "pause" pauses or resumes, "action1" to
// "action3" are the game's three quick actions.
enum class UiAction { None, Back, Pause, Action1, Action2, Action3 };

// The authored name ("" for none); nothing for an unknown name.
std::optional<UiAction> uiActionNamed(std::string_view name);

}  // namespace engine
