// The physics world's face: volumes and bodies join and leave, the order of a step, and the
// queries. What it keeps and how a step works is told in WorldRecords.h.
//
// Needs: volumes and bodies that add and remove themselves as their objects go live and die.
// Assumes: a body's and a volume's slot stay put while it lives, so records by slot may keep it.
// How it works: slots are reused from free lists; a volume is issued a new serial when added and
// whenever its overlaps are dropped, which orphans its pairs and queued events at once, without
// touching the pair list (it may be in the middle of delivery). The queries scan every volume.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/physics/WorldRecords.h"

namespace engine {

PhysicsWorld::PhysicsWorld(Scene&) : impl_(std::make_unique<Impl>()) {}
// The scene frees its objects first, so the lists may point at freed components: never touch them.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::add(Body& b) {
    if (b.slot_ != Impl::kNoSlot) return;
    // Slots stay put while a body lives, so that volumes may keep the slot of theirs.
    Impl& w = *impl_;
    if (!w.freeBodySlots.empty()) {
        b.slot_ = w.freeBodySlots.back();
        w.freeBodySlots.pop_back();
        w.bodies[b.slot_] = &b;
    } else {
        b.slot_ = static_cast<std::uint32_t>(w.bodies.size());
        w.bodies.push_back(&b);
    }
    // The volumes of its object now have a body.
    for (const auto& c : b.gameObject().components())
        if (auto* t = dynamic_cast<Trigger*>(c.get()); t && t->slot_ < w.members.size() && w.members[t->slot_].trigger == t)
            w.members[t->slot_].bodyKnown = false;
}

void PhysicsWorld::remove(Body& b) {
    auto& list = impl_->bodies;
    if (b.slot_ >= list.size() || list[b.slot_] != &b) return;
    list[b.slot_] = nullptr;
    impl_->freeBodySlots.push_back(b.slot_);
    b.slot_ = Impl::kNoSlot;
}

void PhysicsWorld::add(Trigger& t) {
    if (t.slot_ != Impl::kNoSlot) return;
    Impl& w = *impl_;
    std::uint32_t slot;
    if (!w.freeSlots.empty()) {
        slot = w.freeSlots.back();
        w.freeSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(w.members.size());
        w.members.emplace_back();
        w.audiences.emplace_back();
    }
    w.members[slot] = {};
    w.members[slot].trigger = &t;
    w.members[slot].serial = w.nextSerial++;
    w.audiences[slot] = {};
    w.audiences[slot].firstSerial = w.members[slot].serial;
    t.slot_ = slot;
    ++w.triggerCount;
}

void PhysicsWorld::remove(Trigger& t) {
    Impl& w = *impl_;
    if (t.slot_ >= w.members.size() || w.members[t.slot_].trigger != &t) return;
    // Pairs naming the freed slot no longer match its serial and leave the set silently.
    w.members[t.slot_] = {};
    w.audiences[t.slot_] = {};
    w.freeSlots.push_back(t.slot_);
    t.slot_ = Impl::kNoSlot;
    --w.triggerCount;
}

void PhysicsWorld::dropOverlaps(Trigger& t) {
    Impl& w = *impl_;
    if (t.slot_ >= w.members.size() || w.members[t.slot_].trigger != &t) return;
    // A new serial orphans its pairs (and queued events) at once without touching the pair list,
    // which may be in the middle of delivery; if it still overlaps when back, that is a new entry.
    Impl::Member& m = w.members[t.slot_];
    m.serial = w.nextSerial++;
    m.hasLastPose = false;
}

int PhysicsWorld::subStepCount(float dt) {
    if (!(dt > 0.0f) || !std::isfinite(dt)) return 0;
    const double steps = std::ceil(static_cast<double>(dt) / static_cast<double>(Time::fixedDeltaTime) - 1e-4);
    return static_cast<int>(std::clamp(steps, 1.0, static_cast<double>(Impl::kMaxSubSteps)));
}

void PhysicsWorld::step(float dt) {
    Impl& w = *impl_;
    const int n = subStepCount(dt);
    const float h = n > 0 ? dt / static_cast<float>(n) : 0.0f;
    w.gather(n, h);
    for (int s = 1; s <= n; ++s) {
        w.integrate(h, s == n);
        w.capture(static_cast<std::size_t>(s));
    }
    w.settleCaptured();
    if (n == 0) w.clearAllForces();
    w.updatePairs();
    w.queueEvents();
}

std::optional<RaycastHit> PhysicsWorld::raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                const std::function<bool(const Trigger&)>& accept) const {
    const float len = glm::length(direction);
    if (!(len > 0.0f) || !std::isfinite(len) || !Impl::finite(origin) || !(maxDistance >= 0.0f)) return std::nullopt;
    const glm::vec3 dir = direction / len;
    std::optional<RaycastHit> best;
    for (const Impl::Member& m : impl_->members) {
        if (!m.trigger || !m.trigger->participating()) continue;
        const auto d = collide::rayDistance(collide::volumeOf(*m.trigger), origin, dir, maxDistance);
        // Asked last, and only of a nearer volume: the test may cost more than the distance.
        if (d && (!best || *d < best->distance) && (!accept || accept(*m.trigger)))
            best = RaycastHit{m.trigger, origin + dir * *d, *d};
    }
    return best;
}

std::optional<RaycastHit> PhysicsWorld::pointerRaycast(glm::vec3 origin, glm::vec3 direction) const {
    return raycast(origin, direction, std::numeric_limits<float>::infinity(),
                   [](const Trigger& t) { return t.pointerReceiver() != nullptr; });
}

std::vector<Trigger*> PhysicsWorld::overlapPoint(glm::vec3 point) const {
    std::vector<Trigger*> out;
    for (const Impl::Member& m : impl_->members)
        if (m.trigger && m.trigger->participating() && collide::contains(collide::volumeOf(*m.trigger), point))
            out.push_back(m.trigger);
    return out;
}

std::size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size() - impl_->freeBodySlots.size(); }
std::size_t PhysicsWorld::triggerCount() const { return impl_->triggerCount; }
std::size_t PhysicsWorld::overlapCount() const {
    return static_cast<std::size_t>(std::count_if(impl_->pairs.begin(), impl_->pairs.end(),
                                                  [&](const Impl::Pair& p) { return p.touching && impl_->live(p); }));
}

}  // namespace engine
