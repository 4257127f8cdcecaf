#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <set>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Body.h"
#include "engine/physics/Trigger.h"

// First, plain version: every pair is tested. The broadphase replaces it.
namespace engine {

struct PhysicsWorld::Impl {
    std::vector<Body*> bodies;
    std::vector<Trigger*> triggers;
    std::set<std::pair<Trigger*, Trigger*>> overlaps;
    struct Event {
        ObjectHandle a, b;
        std::uint16_t ca, cb;
        bool enter;
    };
    std::vector<Event> events;
};

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::add(Body& b) { impl_->bodies.push_back(&b); }
void PhysicsWorld::remove(Body& b) { std::erase(impl_->bodies, &b); }
void PhysicsWorld::add(Trigger& t) { impl_->triggers.push_back(&t); }
void PhysicsWorld::remove(Trigger& t) {
    dropOverlaps(t);
    std::erase(impl_->triggers, &t);
}
void PhysicsWorld::dropOverlaps(Trigger& t) {
    std::erase_if(impl_->overlaps, [&](auto& p) { return p.first == &t || p.second == &t; });
}

namespace {
bool overlap(const Trigger& a, const Trigger& b) {
    const glm::vec3 ca = a.worldCenter(), cb = b.worldCenter();
    if (a.shape == Trigger::Shape::Sphere && b.shape == Trigger::Shape::Sphere) {
        const float r = a.worldRadius() + b.worldRadius();
        const glm::vec3 d = ca - cb;
        return glm::dot(d, d) <= r * r;
    }
    const Trigger& box = a.shape == Trigger::Shape::Box ? a : b;
    const Trigger& other = &box == &a ? b : a;
    const glm::vec3 h = box.worldHalfExtents();
    const glm::quat inv = glm::inverse(box.transform().rotation());
    glm::vec3 local = inv * (other.worldCenter() - box.worldCenter());
    if (other.shape == Trigger::Shape::Sphere) {
        const glm::vec3 q = glm::clamp(local, -h, h);
        const glm::vec3 d = local - q;
        return glm::dot(d, d) <= other.worldRadius() * other.worldRadius();
    }
    const glm::vec3 h2 = other.worldHalfExtents();
    return std::abs(local.x) <= h.x + h2.x && std::abs(local.y) <= h.y + h2.y && std::abs(local.z) <= h.z + h2.z;
}
}  // namespace

void PhysicsWorld::step(float dt) {
    if (dt > 0.0f) {
        const int n = std::max(1, static_cast<int>(std::ceil(dt / Time::fixedDeltaTime - 1e-4f)));
        const float h = dt / static_cast<float>(n);
        for (int s = 0; s < n; ++s) {
            for (Body* b : impl_->bodies) {
                if (!b->gameObject().activeInHierarchy() || b->kinematic) continue;
                const float m = b->mass > 0.0f ? b->mass : 1.0f;
                b->velocity += b->force / m * h;
                b->velocity *= std::max(0.0f, 1.0f - b->drag * h);
                b->angularVelocity += b->torque / m * h;
                b->angularVelocity *= std::max(0.0f, 1.0f - b->angularDrag * h);
                Transform& t = b->transform();
                t.setPosition(t.position() + b->velocity * h);
                const float w = glm::length(b->angularVelocity);
                if (w > 0.0f) t.setRotation(glm::angleAxis(w * h, b->angularVelocity / w) * t.rotation());
            }
        }
        for (Body* b : impl_->bodies) {
            b->force = glm::vec3(0.0f);
            b->torque = glm::vec3(0.0f);
        }
    }
    std::set<std::pair<Trigger*, Trigger*>> now;
    auto& ts = impl_->triggers;
    for (std::size_t i = 0; i < ts.size(); ++i) {
        if (!ts[i]->participating()) continue;
        for (std::size_t j = i + 1; j < ts.size(); ++j) {
            if (!ts[j]->participating()) continue;
            if (&ts[i]->gameObject() == &ts[j]->gameObject()) continue;
            if (!ts[i]->body() && !ts[j]->body()) continue;
            if (overlap(*ts[i], *ts[j])) now.insert(std::minmax(ts[i], ts[j]));
        }
    }
    for (auto& p : now)
        if (!impl_->overlaps.count(p))
            impl_->events.push_back({p.first->gameObject().handle(), p.second->gameObject().handle(), detail::indexOf(*p.first), detail::indexOf(*p.second), true});
    for (auto& p : impl_->overlaps)
        if (!now.count(p))
            impl_->events.push_back({p.first->gameObject().handle(), p.second->gameObject().handle(), detail::indexOf(*p.first), detail::indexOf(*p.second), false});
    impl_->overlaps = std::move(now);
}

void PhysicsWorld::dispatchEvents() {
    auto events = std::move(impl_->events);
    impl_->events.clear();
    for (auto& e : events) {
        GameObject* oa = detail::resolve(e.a);
        GameObject* ob = detail::resolve(e.b);
        if (!oa || !ob) continue;
        auto* ta = static_cast<Trigger*>(oa->componentAt(e.ca));
        auto* tb = static_cast<Trigger*>(ob->componentAt(e.cb));
        auto tell = [&](GameObject& self, Trigger& other) {
            if (!self.activeInHierarchy() || !other.gameObject().activeInHierarchy()) return;
            for (std::size_t i = 0; i < self.components().size(); ++i) {
                if (auto* b = dynamic_cast<Behaviour*>(self.componentAt(i))) {
                    if (e.enter) b->onTriggerEnter(other);
                    else b->onTriggerExit(other);
                }
            }
        };
        tell(*oa, *tb);
        tell(*ob, *ta);
    }
}

std::optional<RaycastHit> PhysicsWorld::raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance) const {
    std::optional<RaycastHit> best;
    const glm::vec3 d = glm::normalize(direction);
    for (Trigger* t : impl_->triggers) {
        if (!t->participating()) continue;
        float dist = -1.0f;
        if (t->shape == Trigger::Shape::Sphere) {
            const glm::vec3 oc = origin - t->worldCenter();
            const float r = t->worldRadius();
            const float b = glm::dot(oc, d), c = glm::dot(oc, oc) - r * r;
            const float disc = b * b - c;
            if (disc < 0) continue;
            float s = -b - std::sqrt(disc);
            if (s < 0) s = -b + std::sqrt(disc);
            if (s < 0) continue;
            dist = c <= 0 ? 0.0f : s;
        } else {
            const glm::quat inv = glm::inverse(t->transform().rotation());
            const glm::vec3 o = inv * (origin - t->worldCenter()), dir = inv * d, h = t->worldHalfExtents();
            float tmin = 0.0f, tmax = maxDistance;
            bool hit = true;
            for (int k = 0; k < 3 && hit; ++k) {
                if (std::abs(dir[k]) < 1e-9f) {
                    if (o[k] < -h[k] || o[k] > h[k]) hit = false;
                } else {
                    float t1 = (-h[k] - o[k]) / dir[k], t2 = (h[k] - o[k]) / dir[k];
                    if (t1 > t2) std::swap(t1, t2);
                    tmin = std::max(tmin, t1);
                    tmax = std::min(tmax, t2);
                    if (tmin > tmax) hit = false;
                }
            }
            if (!hit) continue;
            dist = tmin;
        }
        if (dist > maxDistance) continue;
        if (!best || dist < best->distance) best = RaycastHit{t, origin + d * dist, dist};
    }
    return best;
}

std::vector<Trigger*> PhysicsWorld::overlapPoint(glm::vec3 p) const {
    std::vector<Trigger*> out;
    for (Trigger* t : impl_->triggers) {
        if (!t->participating()) continue;
        const glm::vec3 d = p - t->worldCenter();
        if (t->shape == Trigger::Shape::Sphere) {
            if (glm::dot(d, d) <= t->worldRadius() * t->worldRadius()) out.push_back(t);
        } else {
            const glm::vec3 l = glm::inverse(t->transform().rotation()) * d, h = t->worldHalfExtents();
            if (std::abs(l.x) <= h.x && std::abs(l.y) <= h.y && std::abs(l.z) <= h.z) out.push_back(t);
        }
    }
    return out;
}

std::size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }
std::size_t PhysicsWorld::triggerCount() const { return impl_->triggers.size(); }
std::size_t PhysicsWorld::overlapCount() const { return impl_->overlaps.size(); }

}  // namespace engine
