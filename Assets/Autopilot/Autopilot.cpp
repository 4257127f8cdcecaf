#include "Assets/Autopilot/Autopilot.h"

#include <algorithm>
#include <memory>

#include <glm/geometric.hpp>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiLayout.h"

namespace {
// Frames the fighter may lag behind the finger before the drag counts as lost.
constexpr int kStuckFrames = 20;
}  // namespace

void Autopilot::attach(engine::Application& app, AutopilotSkill skill) {
    auto pilot = std::make_shared<Autopilot>(skill);
    app.beforeFrame = [pilot](engine::Application& a) { pilot->step(a.runtime()); };
}

void Autopilot::step(engine::Runtime& rt) {
    finger_.frame();
    // Paused: the player, not the autopilot, decides when play goes on.
    if (!rt.scenes().hasCurrent() || rt.time.timeScale <= 0.0f || finger_.busy()) return;
    engine::Scene& scene = rt.scene();
    const std::vector<engine::UiElement> ui = engine::layoutUi(scene, rt.screenSize);
    if (auto p = buttons_.choose(scene, ui, rt.screenSize, rt.time.unscaledTime)) {
        finger_.tap(rt.input(), *p);
        dragged_ = {};
        return;
    }
    steer(rt, ui);
}

void Autopilot::steer(engine::Runtime& rt, const std::vector<engine::UiElement>& ui) {
    engine::Input& in = rt.input();
    engine::Scene& scene = rt.scene();
    engine::GameObject* fighter = scene.findWithTag("Player");
    engine::Camera* cam = engine::Camera::main(scene);
    if (!fighter || !cam) {
        finger_.lift(in);
        return;
    }
    const glm::vec3 at = fighter->transform().position();
    if (!finger_.dragging() || !(dragged_ == fighter->handle())) {
        // A new fighter (or a new scene): lift first, press on it in a later frame.
        if (finger_.dragging()) {
            finger_.lift(in);
            return;
        }
        const glm::vec3 s = cam->worldToScreen(at);
        const glm::vec2 p{s.x, s.y};
        const glm::vec2 size = rt.screenSize;
        if (s.z <= 0.0f || p.x < 0 || p.y < 0 || p.x > size.x || p.y > size.y) return;
        // A press there would go to the button over the fighter.
        if (engine::hitTest(ui, p)) return;
        finger_.press(in, p);
        dragged_ = fighter->handle();
        goals_.clear();
        lastSeen_ = at;
        stuckFrames_ = 0;
        return;
    }
    const float dt = rt.time.deltaTime;
    const std::vector<engine::UiRect> blocked = keptOut(ui, *cam, *fighter);
    // Until the first reaction is due, the hand holds the fighter where it is.
    const glm::vec3 goal =
        reactTo(steering_.target(scene, *cam, *fighter, dt, blocked), rt.time.time).value_or(glm::vec3(at.x, 0.0f, at.z));
    glm::vec3 way = goal - glm::vec3(at.x, 0.0f, at.z);
    const float reach = skill_.fingerSpeed * dt;
    if (glm::length(way) > reach) way *= reach / glm::length(way);

    // Steps are taken from where the fighter is, so a fighter held at its bounds lets the finger
    // wait beyond them instead of drifting away.
    const bool asked = glm::length(way) > 0.02f;
    stuckFrames_ = asked && glm::length(at - lastSeen_) < 1e-4f ? stuckFrames_ + 1 : 0;
    lastSeen_ = at;
    if (stuckFrames_ > kStuckFrames) {
        // The drag did not take (or was dropped): press on the fighter again.
        finger_.lift(in);
        dragged_ = {};
        return;
    }
    const glm::vec3 s = cam->worldToScreen(glm::vec3(at.x + way.x, at.y, at.z + way.z));
    finger_.moveTo(in, {s.x, s.y});
}

std::vector<engine::UiRect> Autopilot::keptOut(const std::vector<engine::UiElement>& ui, const engine::Camera& cam,
                                               const engine::GameObject& fighter) {
    // The fighter's middle stays a hull's reach away from every shown button; the bounding
    // sphere of its mesh is a safe guess of that reach.
    float reach = 0.0f;
    if (const auto* r = fighter.getComponent<engine::MeshRenderer>()) {
        if (const engine::Mesh* mesh = r->resolve()) {
            const glm::vec3 s = glm::abs(fighter.transform().lossyScale() * r->scale);
            const glm::vec3 at = fighter.transform().position();
            const float r3 = mesh->radius * std::max({s.x, s.y, s.z});
            reach = glm::length(glm::vec2(cam.worldToScreen(at + glm::vec3(r3, 0.0f, 0.0f)) - cam.worldToScreen(at)));
        }
    }
    std::vector<engine::UiRect> out;
    for (const engine::UiElement& e : ui) {
        if (!dynamic_cast<const engine::Button*>(e.widget)) continue;
        const engine::UiRect seen = e.rect.intersect(e.clip);
        if (!seen.empty()) out.push_back({seen.min - glm::vec2(reach), seen.max + glm::vec2(reach)});
    }
    return out;
}

std::optional<glm::vec3> Autopilot::reactTo(glm::vec3 goal, double now) {
    goals_.push_back({now, goal});
    const double seen = now - skill_.reactionSeconds;
    while (goals_.size() > 1 && goals_[1].at <= seen) goals_.pop_front();
    if (goals_.front().at > seen) return std::nullopt;
    return goals_.front().where;
}
