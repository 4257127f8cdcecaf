#include "Assets/Autopilot/AutopilotSteering.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>

#include <glm/geometric.hpp>

#include "Assets/Scripts/Level/LevelTools.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/Trigger.h"
#include "engine/render/Camera.h"

namespace {

// What kills the fighter on contact, and the black hole, which costs a detour through "gecis".
constexpr std::array<std::string_view, 5> kHazardTags{"astro", "boss", "yesillazer", "bro", "karadelik"};
constexpr std::array<std::string_view, 2> kThreatTags{"astro", "boss"};

constexpr float kHorizon = 1.0f;      // seconds looked ahead
constexpr float kTimeStep = 1.0f / 30.0f;
constexpr float kMargin = 1.5f;       // world units kept free around the hull
constexpr float kSafeBelow = 7.0f;    // how far below a threat the fighter stays
constexpr float kBulletSpeed = 36.0f;  // about the main guns' bullets, for leading a target
constexpr int kColumns = 17;
constexpr std::array<float, 3> kRows{0.16f, 0.25f, 0.34f};  // heights, as parts of the view

float radiusOf(engine::GameObject& o) {
    float r = 0.0f;
    auto measure = [&](engine::GameObject& g) {
        if (auto* t = g.getComponent<engine::Trigger>()) {
            const float tr = t->shape == engine::Trigger::Shape::Sphere
                                 ? t->worldRadius()
                                 : glm::length(glm::vec2(t->worldHalfExtents().x, t->worldHalfExtents().z));
            r = std::max(r, tr);
        }
    };
    measure(o);
    for (engine::GameObject* c : o.children()) measure(*c);
    return r > 0.0f ? r : 0.5f;
}

glm::vec3 flat(glm::vec3 v) { return {v.x, 0.0f, v.z}; }

}  // namespace

AutopilotSteering::Thing AutopilotSteering::observe(engine::GameObject& o, float dt, std::vector<Seen>& next) const {
    const glm::vec3 p = flat(o.transform().position());
    const engine::ObjectHandle h = o.handle();
    Seen s{h, p, {0.0f, 0.0f, 0.0f}};
    auto it = std::find_if(seen_.begin(), seen_.end(), [&](const Seen& e) { return e.object == h; });
    // A first sighting counts as standing still; a paused frame keeps the last speed.
    if (it != seen_.end()) s.velocity = dt > 0.0f ? (p - it->position) / dt : it->velocity;
    next.push_back(s);
    return {p, s.velocity, radiusOf(o)};
}

float AutopilotSteering::danger(const std::vector<Thing>& hazards, glm::vec3 from, glm::vec3 to, float fighterRadius) const {
    const glm::vec3 way = to - from;
    const float length = glm::length(way);
    float cost = 0.0f;
    for (float t = 0.0f; t <= kHorizon + 1e-4f; t += kTimeStep) {
        const float travelled = std::min(length, skill_.fingerSpeed * t);
        const glm::vec3 f = length > 1e-4f ? from + way * (travelled / length) : from;
        // Near dangers count more than far ones: a later one can still be dodged.
        const float weight = 1.0f - 0.5f * t / kHorizon;
        for (const Thing& h : hazards) {
            const glm::vec3 q = h.position + h.velocity * std::min(t, h.lookahead);
            const float gap = glm::length(f - q) - h.radius - fighterRadius;
            if (gap < 0.0f) cost += 300.0f * weight;
            else if (gap < kMargin) cost += 20.0f * weight * (kMargin - gap) / kMargin;
        }
    }
    return cost;
}

glm::vec3 AutopilotSteering::target(engine::Scene& scene, const engine::Camera& cam, const engine::GameObject& fighter,
                                    float dt, const std::vector<engine::UiRect>& blocked) {
    const glm::vec3 me = flat(fighter.transform().position());
    const float depth = cam.worldToScreen(fighter.transform().position()).z;
    const glm::vec2 screen = cam.screenSize();
    const glm::vec3 low = cam.screenToWorld(0.0f, 0.0f, depth);
    const glm::vec3 high = cam.screenToWorld(screen.x, screen.y, depth);
    const float left = std::min(low.x, high.x) + 1.0f, right = std::max(low.x, high.x) - 1.0f;
    const float bottom = std::min(low.z, high.z), top = std::max(low.z, high.z);

    std::vector<Seen> next;
    std::vector<Thing> hazards;
    for (std::string_view tag : kHazardTags)
        for (engine::GameObject* o : scene.findAllWithTag(tag)) {
            Thing t = observe(*o, dt, next);
            if (tag == "karadelik") t.radius += 1.0f;
            // A pilot that does not read shots ahead sees them only about where they are.
            if (tag == "yesillazer") t.lookahead = skill_.shotLookahead;
            hazards.push_back(t);
        }

    // The threat to shoot: the nearest one above the fighter that its gun can line up with, seen
    // or not yet (the gun reaches past the top of the screen). Each is taken where a bullet
    // would meet it, so a ship drifting in from the side counts before it is in reach. Height
    // counts more than the side step, since the lowest is the next to reach the home planet.
    const Thing* aim = nullptr;
    std::vector<Thing> threats;
    for (std::string_view tag : kThreatTags)
        for (engine::GameObject* o : scene.findAllWithTag(tag)) {
            const glm::vec3 p = flat(o->transform().position());
            if (p.z < me.z + 0.5f) continue;
            auto it = std::find_if(next.begin(), next.end(), [&](const Seen& s) { return s.object == o->handle(); });
            const glm::vec3 v = it != next.end() ? it->velocity : glm::vec3(0.0f);
            const float meet = (p.z - me.z) / std::max(1.0f, kBulletSpeed - v.z);
            const glm::vec3 at{p.x + v.x * meet, 0.0f, p.z};
            if (at.x < left - 0.5f || at.x > right + 0.5f) continue;
            threats.push_back({at, v, 0.0f});
        }
    auto remoteness = [&](const Thing& t) { return (t.position.z - me.z) + 0.5f * std::abs(t.position.x - me.x); };
    for (const Thing& t : threats)
        if (!aim || remoteness(t) < remoteness(*aim)) aim = &t;

    // The nearest pick-up in the lower part of the view.
    const glm::vec3* pickup = nullptr;
    std::vector<glm::vec3> pickups;
    for (const char* tag : LevelTools::kPickupTags) {
        const std::string_view t = tag;
        if (t == "karadelik" || t == "plantag") continue;
        for (engine::GameObject* o : scene.findAllWithTag(t)) {
            const glm::vec3 p = flat(o->transform().position());
            const bool onTheWay = std::abs(p.x - me.x) <= skill_.pickupDetour;
            if (p.z < top - 0.3f * (top - bottom) && p.z > bottom && onTheWay) pickups.push_back(p);
        }
    }
    for (const glm::vec3& p : pickups)
        if (!pickup || glm::length(p - me) < glm::length(*pickup - me)) pickup = &p;

    float fighterRadius = 0.0f;
    if (auto* t = fighter.getComponent<engine::Trigger>()) fighterRadius = t->worldRadius();
    if (fighterRadius <= 0.0f) fighterRadius = 0.8f;

    auto reachable = [&](glm::vec3 c) {
        const glm::vec3 s = cam.worldToScreen(c);
        return std::none_of(blocked.begin(), blocked.end(), [&](const engine::UiRect& r) { return r.contains({s.x, s.y}); });
    };
    std::vector<glm::vec3> candidates{me};
    for (float row : kRows)
        for (int i = 0; i < kColumns; ++i) {
            const glm::vec3 c{left + (right - left) * static_cast<float>(i) / (kColumns - 1), 0.0f, bottom + row * (top - bottom)};
            if (reachable(c)) candidates.push_back(c);
        }

    const float lowest = bottom + kRows.front() * (top - bottom);
    glm::vec3 best = me;
    float bestCost = std::numeric_limits<float>::max();
    for (const glm::vec3& c : candidates) {
        float cost = danger(hazards, me, c, fighterRadius);
        cost += 0.4f * (c.z - lowest);
        // At the side edges a dodge has one way out only.
        cost += 2.0f * std::max(0.0f, std::abs(c.x - 0.5f * (left + right)) - 0.5f * (right - left) + 2.0f);
        if (aim) {
            cost += (pickup ? 0.6f : 2.5f) * std::abs(c.x - aim->position.x);
            const float below = aim->position.z - c.z;
            if (below < kSafeBelow) cost += 6.0f * (kSafeBelow - below);
        }
        if (pickup) cost += 3.0f * glm::length(c - *pickup);
        cost += 0.3f * glm::length(c - me);
        if (hasLast_) cost += 0.5f * glm::length(c - last_);
        if (cost < bestCost) {
            bestCost = cost;
            best = c;
        }
    }
    seen_ = std::move(next);
    last_ = best;
    hasLast_ = true;
    return best;
}
