#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include <glm/geometric.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Body.h"
#include "engine/physics/Broadphase.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/Trigger.h"

namespace engine {

namespace {

constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;
// A stalled frame of several seconds still ends; its sub-steps just grow past the fixed step.
constexpr int kMaxSubSteps = 250;
// Samples of one sub-step's motion of a pair; a sliver grazed by a very fast volume may be missed.
constexpr int kMaxSamples = 64;
constexpr float kMinSpacing = 0.005f;

struct Pose {
    glm::vec3 center{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

bool finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

float turnAngle(glm::quat a, glm::quat b) {
    const float d = std::min(1.0f, std::abs(glm::dot(a, b)));
    return d >= 1.0f - 1e-7f ? 0.0f : 2.0f * std::acos(d);
}

collide::Aabb merge(const collide::Aabb& a, const collide::Aabb& b) {
    return {glm::min(a.min, b.min), glm::max(a.max, b.max)};
}

// Radix sort on a 64-bit key, a byte a pass; bytes that every key shares (the high bytes of
// small stamps) cost no pass. A crowd has tens of thousands of pairs to sort every frame.
template <class T>
void sortByKey(std::vector<T>& v, std::vector<T>& scratch) {
    std::array<std::array<std::uint32_t, 256>, 8> counts{};
    for (const T& x : v)
        for (int d = 0; d < 8; ++d) ++counts[static_cast<std::size_t>(d)][(x.key >> (8 * d)) & 0xFF];
    scratch.resize(v.size());
    for (int d = 0; d < 8; ++d) {
        auto& count = counts[static_cast<std::size_t>(d)];
        if (std::find(count.begin(), count.end(), v.size()) != count.end()) continue;
        std::uint32_t sum = 0;
        for (auto& c : count) sum += std::exchange(c, sum);
        for (const T& x : v) scratch[count[(x.key >> (8 * d)) & 0xFF]++] = x;
        v.swap(scratch);
    }
}

}  // namespace

struct PhysicsWorld::Impl {
    struct Proxy {
        Trigger* trigger = nullptr;  // null: a free slot
        std::uint32_t stamp = 0;     // renewed whenever its overlaps are dropped; 0 is never used
        bool hasLast = false;        // took part in the last step, which left it at `last`
        Pose last;
    };
    // A volume taking part in the current step.
    struct Active {
        const GameObject* object;
        const Body* body;
        std::uint32_t slot;
        std::uint32_t stamp;
        collide::Aabb swept;
        bool jumped;  // moved by a behaviour since the last step: its start pose is tested too
        float thinnest;
        float reach;
        collide::Volume shape;  // as at the start of the step
    };
    struct Pair {
        std::uint64_t key;  // (lower stamp, higher stamp): sorting by it orders pairs by creation
        std::uint32_t a, b;  // slots of the lower and the higher stamp
    };
    struct Event {
        ObjectHandle a, b;
        std::uint16_t ca, cb;
        std::uint32_t stampA, stampB;
        bool enter;
    };

    std::vector<Body*> bodies;
    std::vector<Proxy> proxies;
    std::vector<std::uint32_t> freeSlots;
    std::size_t triggerCount = 0;
    std::uint32_t nextStamp = 1;
    std::vector<Pair> overlaps;  // after the last step, sorted by key
    std::vector<Event> events;

    // Scratch of one step, kept for its capacity.
    std::vector<Active> active;
    std::vector<Pose> poses;  // (sub-steps + 1) per active volume
    std::size_t stride = 1;
    std::vector<collide::Rect> rects;
    std::vector<collide::IndexPair> candidates;
    std::vector<Pair> current;
    std::vector<Pair> sortScratch;
    std::vector<Event> delivering;
    collide::GridBroadphase grid;

    Pose& pose(std::size_t i, std::size_t s) { return poses[i * stride + s]; }

    bool live(std::uint32_t slot, std::uint32_t stamp) const {
        if (slot >= proxies.size()) return false;
        const Proxy& p = proxies[slot];
        return p.trigger && p.stamp == stamp && p.trigger->participating();
    }
    bool live(const Pair& p) const {
        return live(p.a, static_cast<std::uint32_t>(p.key >> 32)) && live(p.b, static_cast<std::uint32_t>(p.key));
    }

    void gather(int subSteps);
    void integrate(float h);
    void capture(std::size_t s);
    void findOverlaps();
    bool touched(std::size_t i, std::size_t j);
    void queueEvents();
    void remember();
    void deliver(Trigger& self, std::uint32_t stamp, Trigger& other, bool enter);
};

void PhysicsWorld::Impl::gather(int subSteps) {
    stride = static_cast<std::size_t>(subSteps) + 1;
    active.clear();
    for (std::uint32_t slot = 0; slot < proxies.size(); ++slot) {
        Proxy& p = proxies[slot];
        if (!p.trigger) continue;
        const Trigger& t = *p.trigger;
        if (!t.participating()) {
            p.hasLast = false;
            continue;
        }
        const collide::Volume v = collide::volumeOf(t);
        if (!finite(v.center) || !finite(v.half) || !std::isfinite(v.radius)) {
            p.hasLast = false;
            continue;
        }
        const bool jumped = !p.hasLast || p.last.center != v.center || p.last.rotation != v.rotation;
        active.push_back({&t.gameObject(), t.body(), slot, p.stamp, collide::bounds(v), jumped, collide::thinnestHalf(v),
                          collide::reach(v), v});
    }
    poses.resize(active.size() * stride);
    for (std::size_t i = 0; i < active.size(); ++i) pose(i, 0) = {active[i].shape.center, active[i].shape.rotation};
}

void PhysicsWorld::Impl::integrate(float h) {
    for (Body* b : bodies) {
        if (b->kinematic || !b->gameObject().activeInHierarchy()) continue;
        const float m = b->mass > 0.0f ? b->mass : 1.0f;
        b->velocity += b->force / m * h;
        b->velocity *= std::max(0.0f, 1.0f - b->drag * h);
        b->angularVelocity += b->torque / m * h;
        b->angularVelocity *= std::max(0.0f, 1.0f - b->angularDrag * h);
        Transform& t = b->transform();
        if (b->velocity != glm::vec3(0.0f)) t.setPosition(t.position() + b->velocity * h);
        const float w = glm::length(b->angularVelocity);
        if (w > 0.0f) t.setRotation(glm::angleAxis(w * h, b->angularVelocity / w) * t.rotation());
    }
}

void PhysicsWorld::Impl::capture(std::size_t s) {
    for (std::size_t i = 0; i < active.size(); ++i) {
        Active& a = active[i];
        // Only bodies move during the step, and a volume without one has none above it either.
        if (!a.body) {
            pose(i, s) = pose(i, 0);
            continue;
        }
        const collide::Volume v = collide::volumeOf(*proxies[a.slot].trigger);
        pose(i, s) = {v.center, v.rotation};
        a.swept = merge(a.swept, collide::bounds(v));
    }
}

bool PhysicsWorld::Impl::touched(std::size_t i, std::size_t j) {
    const Active& a = active[i];
    const Active& b = active[j];
    collide::Volume va = a.shape, vb = b.shape;
    if (stride == 1) return collide::overlaps(va, vb);
    const float spacing = std::max(kMinSpacing, 0.5f * (a.thinnest + b.thinnest));
    for (std::size_t s = 0; s + 1 < stride; ++s) {
        const Pose& a0 = pose(i, s);
        const Pose& a1 = pose(i, s + 1);
        const Pose& b0 = pose(j, s);
        const Pose& b1 = pose(j, s + 1);
        // Relative motion decides the samples: two volumes flying together need only one.
        const glm::vec3 moved = (a1.center - a0.center) - (b1.center - b0.center);
        const bool turned = a0.rotation != a1.rotation || b0.rotation != b1.rotation;
        int n = 1;
        if (turned || glm::dot(moved, moved) > spacing * spacing) {
            const float travel = glm::length(moved) + turnAngle(a0.rotation, a1.rotation) * a.reach +
                                 turnAngle(b0.rotation, b1.rotation) * b.reach;
            const float ratio = travel / spacing;
            n = !(ratio < kMaxSamples) ? kMaxSamples : std::max(1, static_cast<int>(std::ceil(ratio)));
        }
        const int first = (s == 0 && (a.jumped || b.jumped)) ? 0 : 1;
        for (int k = first; k <= n; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(n);
            va.center = glm::mix(a0.center, a1.center, t);
            vb.center = glm::mix(b0.center, b1.center, t);
            va.rotation = a0.rotation == a1.rotation ? a1.rotation : glm::slerp(a0.rotation, a1.rotation, t);
            vb.rotation = b0.rotation == b1.rotation ? b1.rotation : glm::slerp(b0.rotation, b1.rotation, t);
            if (collide::overlaps(va, vb)) return true;
        }
    }
    return false;
}

void PhysicsWorld::Impl::findOverlaps() {
    rects.resize(active.size());
    for (std::size_t i = 0; i < active.size(); ++i) {
        const collide::Aabb& s = active[i].swept;
        rects[i] = {s.min.x, s.min.z, s.max.x, s.max.z};
    }
    grid.findPairs(rects, candidates);
    current.clear();
    for (auto [i, j] : candidates) {
        const Active& a = active[i];
        const Active& b = active[j];
        if (a.object == b.object || (!a.body && !b.body) || a.body == b.body) continue;
        if (a.swept.min.y > b.swept.max.y || b.swept.min.y > a.swept.max.y) continue;
        if (!touched(i, j)) continue;
        std::uint32_t sa = a.stamp, sb = b.stamp;
        std::uint32_t la = a.slot, lb = b.slot;
        if (sa > sb) {
            std::swap(sa, sb);
            std::swap(la, lb);
        }
        current.push_back({(static_cast<std::uint64_t>(sa) << 32) | sb, la, lb});
    }
    sortByKey(current, sortScratch);
}

void PhysicsWorld::Impl::queueEvents() {
    auto push = [&](const Pair& p, bool enter) {
        const Trigger& ta = *proxies[p.a].trigger;
        const Trigger& tb = *proxies[p.b].trigger;
        events.push_back({ta.gameObject().handle(), tb.gameObject().handle(), detail::indexOf(ta), detail::indexOf(tb),
                          static_cast<std::uint32_t>(p.key >> 32), static_cast<std::uint32_t>(p.key), enter});
    };
    std::size_t i = 0, j = 0;
    while (i < overlaps.size() || j < current.size()) {
        if (j == current.size() || (i < overlaps.size() && overlaps[i].key < current[j].key)) {
            // Gone from the set: an exit only if both volumes are still live; dropped ones are silent.
            if (live(overlaps[i])) push(overlaps[i], false);
            ++i;
        } else if (i == overlaps.size() || current[j].key < overlaps[i].key) {
            push(current[j], true);
            ++j;
        } else {
            ++i;
            ++j;
        }
    }
    overlaps.swap(current);
}

void PhysicsWorld::Impl::remember() {
    for (std::size_t i = 0; i < active.size(); ++i) {
        Proxy& p = proxies[active[i].slot];
        p.last = pose(i, stride - 1);
        p.hasLast = true;
    }
}

void PhysicsWorld::Impl::deliver(Trigger& self, std::uint32_t stamp, Trigger& other, bool enter) {
    auto tell = [&](GameObject& o) {
        const std::size_t n = o.components().size();
        for (std::size_t i = 0; i < n; ++i) {
            // A handler may hide this side or switch its volume off; then the rest hear nothing.
            if (self.proxy == kNoSlot || !live(self.proxy, stamp)) return;
            if (auto* b = dynamic_cast<Behaviour*>(o.componentAt(i))) {
                if (enter) {
                    b->onTriggerEnter(other);
                } else {
                    b->onTriggerExit(other);
                }
            }
        }
    };
    GameObject& own = self.gameObject();
    tell(own);
    if (Body* body = self.body(); body && &body->gameObject() != &own) tell(body->gameObject());
}

PhysicsWorld::PhysicsWorld(Scene&) : impl_(std::make_unique<Impl>()) {}
// The scene frees its objects first, so the lists may point at freed components: never touch them.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::add(Body& b) {
    if (b.slot != kNoSlot) return;
    b.slot = static_cast<std::uint32_t>(impl_->bodies.size());
    impl_->bodies.push_back(&b);
}

void PhysicsWorld::remove(Body& b) {
    auto& list = impl_->bodies;
    if (b.slot >= list.size() || list[b.slot] != &b) return;
    list[b.slot] = list.back();
    list[b.slot]->slot = b.slot;
    list.pop_back();
    b.slot = kNoSlot;
}

void PhysicsWorld::add(Trigger& t) {
    if (t.proxy != kNoSlot) return;
    std::uint32_t slot;
    if (!impl_->freeSlots.empty()) {
        slot = impl_->freeSlots.back();
        impl_->freeSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(impl_->proxies.size());
        impl_->proxies.emplace_back();
    }
    impl_->proxies[slot] = {&t, impl_->nextStamp++, false, {}};
    t.proxy = slot;
    ++impl_->triggerCount;
}

void PhysicsWorld::remove(Trigger& t) {
    if (t.proxy >= impl_->proxies.size() || impl_->proxies[t.proxy].trigger != &t) return;
    // Pairs naming the freed slot no longer match its stamp and leave the set silently.
    impl_->proxies[t.proxy] = {};
    impl_->freeSlots.push_back(t.proxy);
    t.proxy = kNoSlot;
    --impl_->triggerCount;
}

void PhysicsWorld::dropOverlaps(Trigger& t) {
    if (t.proxy >= impl_->proxies.size() || impl_->proxies[t.proxy].trigger != &t) return;
    // A fresh stamp orphans its pairs (and queued events) at once without touching the pair list,
    // which may be in the middle of delivery; if it still overlaps when back, that is a new entry.
    Impl::Proxy& p = impl_->proxies[t.proxy];
    p.stamp = impl_->nextStamp++;
    p.hasLast = false;
}

int PhysicsWorld::subStepCount(float dt) {
    if (!(dt > 0.0f) || !std::isfinite(dt)) return 0;
    const double steps = std::ceil(static_cast<double>(dt) / static_cast<double>(Time::fixedDeltaTime) - 1e-4);
    return static_cast<int>(std::clamp(steps, 1.0, static_cast<double>(kMaxSubSteps)));
}

void PhysicsWorld::step(float dt) {
    Impl& w = *impl_;
    const int n = subStepCount(dt);
    w.gather(n);
    const float h = n > 0 ? dt / static_cast<float>(n) : 0.0f;
    for (int s = 1; s <= n; ++s) {
        w.integrate(h);
        w.capture(static_cast<std::size_t>(s));
    }
    // Cleared even by a step of no time: forces pushed while paused must not pile up.
    for (Body* b : w.bodies) {
        b->force = glm::vec3(0.0f);
        b->torque = glm::vec3(0.0f);
    }
    w.findOverlaps();
    w.queueEvents();
    w.remember();
}

void PhysicsWorld::dispatchEvents() {
    Impl& w = *impl_;
    // Handlers may spawn, hide or switch volumes off, but they cannot reach this list.
    w.delivering.swap(w.events);
    for (const Impl::Event& e : w.delivering) {
        auto* ta = dynamic_cast<Trigger*>(detail::componentAt(detail::resolve(e.a), e.ca));
        auto* tb = dynamic_cast<Trigger*>(detail::componentAt(detail::resolve(e.b), e.cb));
        if (!ta || !tb) continue;
        w.deliver(*ta, e.stampA, *tb, e.enter);
        w.deliver(*tb, e.stampB, *ta, e.enter);
    }
    w.delivering.clear();
}

std::optional<RaycastHit> PhysicsWorld::raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance) const {
    const float len = glm::length(direction);
    if (!(len > 0.0f) || !std::isfinite(len) || !finite(origin) || !(maxDistance >= 0.0f)) return std::nullopt;
    const glm::vec3 dir = direction / len;
    std::optional<RaycastHit> best;
    for (const Impl::Proxy& p : impl_->proxies) {
        if (!p.trigger || !p.trigger->participating()) continue;
        const auto d = collide::rayDistance(collide::volumeOf(*p.trigger), origin, dir, maxDistance);
        if (d && (!best || *d < best->distance)) best = RaycastHit{p.trigger, origin + dir * *d, *d};
    }
    return best;
}

std::vector<Trigger*> PhysicsWorld::overlapPoint(glm::vec3 point) const {
    std::vector<Trigger*> out;
    for (const Impl::Proxy& p : impl_->proxies)
        if (p.trigger && p.trigger->participating() && collide::contains(collide::volumeOf(*p.trigger), point))
            out.push_back(p.trigger);
    return out;
}

std::size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }
std::size_t PhysicsWorld::triggerCount() const { return impl_->triggerCount; }
std::size_t PhysicsWorld::overlapCount() const {
    return static_cast<std::size_t>(std::count_if(impl_->overlaps.begin(), impl_->overlaps.end(),
                                                  [&](const Impl::Pair& p) { return impl_->live(p); }));
}

}  // namespace engine
