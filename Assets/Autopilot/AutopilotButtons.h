#pragma once
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/ui/UiLayout.h"

namespace engine {
class Button;
class Scene;
}  // namespace engine

// Which on-screen button the autopilot presses now, chosen by the operation it is bound to,
// among the buttons laid out on screen: in a level the end panels' buttons first, then the
// support buttons that are ready; in a hangar Play; in the menu the highest open level.
class AutopilotButtons {
public:
    // The screen point to tap, or nothing. `now` is real time, so pauses do not stall it.
    std::optional<glm::vec2> choose(engine::Scene& scene, const std::vector<engine::UiElement>& ui, glm::vec2 screen,
                                    double now);

private:
    struct Press {
        engine::ObjectHandle button;
        double at = 0.0;
    };
    bool coolingDown(const engine::Button& b, double now) const;
    const engine::UiElement* best(engine::Scene& scene, const std::vector<engine::UiElement>& ui, double now) const;

    // A button just pressed is left alone for a while: its effect (a load, a strike) needs a
    // few frames to show.
    std::vector<Press> recent_;
    glm::vec2 screen_{0.0f};
};
