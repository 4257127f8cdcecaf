#pragma once
#include <deque>
#include <optional>

#include "Assets/Autopilot/AutopilotButtons.h"
#include "Assets/Autopilot/AutopilotFinger.h"
#include "Assets/Autopilot/AutopilotSkill.h"
#include "Assets/Autopilot/AutopilotSteering.h"
#include "engine/core/Ref.h"

namespace engine {
class Application;
class Camera;
class GameObject;
class Runtime;
}  // namespace engine

// Plays the game as a finger on the screen would: it drags the fighter, taps the buttons that
// move play on, and touches nothing else. Hooked to Application::beforeFrame, so its touches
// are read in the same frame. It draws no random numbers, so a run depends on the seed alone.
class Autopilot {
public:
    explicit Autopilot(AutopilotSkill skill = AutopilotSkill::strong()) : skill_(skill), steering_(skill) {}

    // Hooks a new autopilot to the application's beforeFrame.
    static void attach(engine::Application& app, AutopilotSkill skill = AutopilotSkill::strong());

    void step(engine::Runtime& rt);

private:
    void steer(engine::Runtime& rt, const std::vector<engine::UiElement>& ui);
    // Screen rects the fighter's middle cannot enter: the game keeps its hull out from under buttons.
    static std::vector<engine::UiRect> keptOut(const std::vector<engine::UiElement>& ui, const engine::Camera& cam,
                                               const engine::GameObject& fighter);
    // The goal chosen the reaction time ago: what a late eye sees is what the hand does now.
    std::optional<glm::vec3> reactTo(glm::vec3 goal, double now);

    struct Goal {
        double at = 0.0;
        glm::vec3 where{0.0f};
    };
    AutopilotSkill skill_;
    std::deque<Goal> goals_;

    AutopilotFinger finger_;
    AutopilotSteering steering_;
    AutopilotButtons buttons_;
    engine::ObjectHandle dragged_;
    glm::vec3 lastSeen_{0.0f};
    int stuckFrames_ = 0;
};
