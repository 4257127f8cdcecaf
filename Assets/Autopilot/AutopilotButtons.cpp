/*
 * Picks the button the autopilot should tap now and hands back its centre as a screen point.
 * choose() stores the screen size, drops expired presses and asks best() for a candidate, which it
 * then records so that coolingDown() holds that button back in later frames. Inside a level best()
 * follows a fixed order of operations; elsewhere links to levels come first, then the hangar's or
 * the menu's own buttons.
 */
#include "Assets/Autopilot/AutopilotButtons.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "Assets/Scripts/Level/LevelTools.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"

namespace {

constexpr double kCooldown = 1.5;

// In a level, most urgent first: moving on, trying again, then the strikes.
constexpr std::array<std::string_view, 5> kLevelOps{"nextbutton", "restartbuton", "artillerybuton", "reinforcementbuton",
                                                    "gausstopbuton"};
constexpr std::array<std::string_view, 3> kMenuOps{"introsahnesigecis", "gamemodepanel", "startButton"};

bool endsWith(std::string_view s, std::string_view tail) {
    // The size test must come first: with a shorter s the subtraction would wrap and substr would
    // throw.
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// The level a button leads to, straight or through its hangar ("7" or "7pre").
std::optional<int> levelLink(const engine::Button& b) {
    if (b.onClick.operation != "sahnegecis") return std::nullopt;
    // "7pre" loses its suffix and "7" stays "7", so a level and its hangar are read as the same
    // number.
    std::string_view to = b.onClick.textArg;
    if (endsWith(to, "pre")) to.remove_suffix(3);
    return LevelTools::levelNumber(to);
}

}  // namespace

bool AutopilotButtons::coolingDown(const engine::Button& b, double now) const {
    const engine::ObjectHandle h = b.gameObject().handle();
    return std::any_of(recent_.begin(), recent_.end(), [&](const Press& p) { return p.button == h && now - p.at < kCooldown; });
}

const engine::UiElement* AutopilotButtons::best(engine::Scene& scene, const std::vector<engine::UiElement>& ui,
                                                double now) const {
    auto pressable = [&](const engine::UiElement& e) -> const engine::Button* {
        const auto* b = dynamic_cast<const engine::Button*>(e.widget);
        if (!b || !b->interactable || !b->onClick.bound() || coolingDown(*b, now)) return nullptr;
        // Something drawn over its centre would take the press instead; a finger cannot reach
        // what is scrolled off the screen.
        const glm::vec2 c = e.rect.center();
        if (c.x < 0 || c.y < 0 || c.x > screen_.x || c.y > screen_.y) return nullptr;
        // Compares addresses, so e must be an element of this very ui vector, not a copy.
        if (engine::hitTest(ui, c) != &e) return nullptr;
        return b;
    };
    auto byOps = [&](auto const& ops) -> const engine::UiElement* {
        // Operations form the outer loop, so their order beats the layout order in ui.
        for (std::string_view op : ops)
            for (const engine::UiElement& e : ui)
                if (const engine::Button* b = pressable(e); b && b->onClick.operation == op) return &e;
        return nullptr;
    };
    // Inside a level this answer is final, even when it is null: links are not tried.
    if (scene.findWithTag("GameControl")) return byOps(kLevelOps);

    // A hangar leads to its level; the menu's level select offers the highest open one.
    const engine::UiElement* link = nullptr;
    int linkLevel = 0;
    for (const engine::UiElement& e : ui) {
        const engine::Button* b = pressable(e);
        const std::optional<int> to = b ? levelLink(*b) : std::nullopt;
        if (!to) continue;
        const int n = *to;
        // On a tie the first one found stays; links to 3, 7pre and 5 end with 7pre.
        if (!link || n > linkLevel) {
            link = &e;
            linkLevel = n;
        }
    }
    if (link) return link;
    if (endsWith(scene.name(), "pre")) {
        for (const engine::UiElement& e : ui)
            if (const engine::Button* b = pressable(e); b && b->onClick.operation == "devambutonu") return &e;
        return nullptr;
    }
    return byOps(kMenuOps);
}

std::optional<glm::vec2> AutopilotButtons::choose(engine::Scene& scene, const std::vector<engine::UiElement>& ui,
                                                  glm::vec2 screen, double now) {
    screen_ = screen;
    // A press at 10.0 s holds its button back until 11.5 s, when its entry is dropped here.
    std::erase_if(recent_, [&](const Press& p) { return now - p.at >= kCooldown; });
    const engine::UiElement* e = best(scene, ui, now);
    if (!e) return std::nullopt;
    recent_.push_back({e->widget->gameObject().handle(), now});
    return e->rect.center();
}
