#pragma once
#include <optional>

#include "engine/ui/FocusNavigator.h"

namespace engine {

class Input;
class Runtime;

// Frame step 4 for the keys and the pad: the buttons' own actions (Escape or B for "back",
// P or Start for "pause", 1/2/3 or Y/X/A for "action1".."action3"), and the menu focus: the
// arrows, the d-pad or the stick walk it, Enter, Space or A press what it is on. A pointer's
// press hides the focus ring; the next key shows it again where it was, before it moves.
class KeyRouter {
public:
    // Seconds a direction is held before it repeats, and between repeats.
    static constexpr float kRepeatDelay = 0.4f;
    static constexpr float kRepeatEvery = 0.12f;
    // How far the stick leans before it is a direction for the menus.
    static constexpr float kStickStep = 0.5f;

    void route(Runtime& runtime);
    const FocusNavigator& navigator() const { return nav_; }

private:
    std::optional<FocusNavigator::Direction> direction(const Input& in, float dt);

    FocusNavigator nav_;
    std::optional<FocusNavigator::Direction> held_;
    float repeatIn_ = 0.0f;
};

}  // namespace engine
