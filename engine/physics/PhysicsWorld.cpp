#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include <glm/geometric.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Body.h"
#include "engine/physics/Broadphase.h"
#include "engine/physics/DynamicGrid.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/Trigger.h"

namespace engine {

namespace {

constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;
constexpr std::uint32_t kUnknownBody = 0xFFFFFFFEu;
// A stalled frame of several seconds still ends; its sub-steps just grow past the fixed step.
constexpr int kMaxSubSteps = 250;
// Samples of one sub-step's motion of a pair; a sliver grazed by a very fast volume may be missed.
constexpr int kMaxSamples = 64;
constexpr float kMinSpacing = 0.005f;
// Pairs are kept between steps while the widened bounds of their volumes meet, and a volume asks
// the grid for partners only when its bounds leave its widened ones: a drifting crowd then asks
// rarely. Widened all round by a share of the thinner side, at most an absolute margin, and ahead
// by some steps of its motion.
constexpr float kWideShare = 0.05f;
constexpr float kWideMost = 0.1f;
constexpr float kWideSteps = 8.0f;

struct Pose {
    glm::vec3 center{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// How far ahead the loops over volumes and bodies fetch what they will read: a crowd's objects
// lie all over the heap, and the loops are short enough to wait on every one of them.
constexpr std::size_t kAhead = 8;
// What a core's own caches hold of records read in no useful order, with room for the rest of
// a step's data.
constexpr std::size_t kCacheResident = 256 * 1024;

void prefetch(const void* p) { __builtin_prefetch(p); }

bool finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

float turnAngle(glm::quat a, glm::quat b) {
    const float d = std::min(1.0f, std::abs(glm::dot(a, b)));
    return d >= 1.0f - 1e-7f ? 0.0f : 2.0f * std::acos(d);
}

// On the bits, without a branch or a float compare per component (either sign of zero counts):
// the step asks it several times of every body.
bool isZero(glm::vec3 v) {
    const auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
    return ((bits(v.x) | bits(v.y) | bits(v.z)) << 1) == 0;
}

// Whether a pose is bit for bit the one kept: a pose no one touched since. Cheaper than float
// compares, and a zero that changed sign counts as a change, which only costs a test.
bool samePose(const Pose& a, glm::vec3 center, glm::quat rotation) {
    return std::memcmp(&a.center, &center, sizeof center) == 0 && std::memcmp(&a.rotation, &rotation, sizeof rotation) == 0;
}

// `root`: its object has no parent, so that its world pose is the local one and needs no calls.
[[gnu::always_inline]] inline void integrateBody(Body& b, Transform& t, float h, bool root) {
    if (b.kinematic) return;
    // Terms that cannot change anything are skipped: most bodies just drift.
    if (!isZero(b.force)) b.velocity += b.force / (b.mass > 0.0f ? b.mass : 1.0f) * h;
    if (b.drag != 0.0f) b.velocity *= std::max(0.0f, 1.0f - b.drag * h);
    const bool turning = !isZero(b.torque) || !isZero(b.angularVelocity);
    if (turning) {
        if (!isZero(b.torque)) b.angularVelocity += b.torque / (b.mass > 0.0f ? b.mass : 1.0f) * h;
        if (!isZero(b.angularVelocity)) b.angularVelocity *= std::max(0.0f, 1.0f - b.angularDrag * h);
    }
    if (!isZero(b.velocity)) {
        if (root) {
            t.setLocalPosition(t.localPosition() + b.velocity * h);
        } else {
            t.setPosition(t.position() + b.velocity * h);
        }
    }
    if (!turning || isZero(b.angularVelocity)) return;
    const float w = glm::length(b.angularVelocity);
    if (w > 0.0f) {
        const glm::quat turn = glm::angleAxis(w * h, b.angularVelocity / w);
        if (root) {
            t.setLocalRotation(turn * t.localRotation());
        } else {
            t.setRotation(turn * t.rotation());
        }
    }
}

// Only what is set is cleared: most bodies feel no force, and their memory then stays clean.
void clearForces(Body& b) {
    if (!isZero(b.force)) b.force = glm::vec3(0.0f);
    if (!isZero(b.torque)) b.torque = glm::vec3(0.0f);
}

}  // namespace

struct PhysicsWorld::Impl {
    // What every step reads and writes of a volume, by slot: one cache line, as a crowd's
    // records are streamed through at every step.
    struct alignas(64) Proxy {
        Trigger* trigger = nullptr;  // null: a free slot
        Body* body = nullptr;
        Pose last;
        std::uint32_t stamp = 0;  // renewed whenever its overlaps are dropped; 0 is never used
        std::uint32_t bodySlot = kNoSlot;
        bool hasLast = false;  // took part in the last step, which left it at `last`
        // What trigger->body() said, kept while it cannot change: a body on its own object
        // leaves with that object, and a root object gains one only through add(Body&).
        bool bodyKnown = false;
        bool ownBody = false;
    };
    static_assert(sizeof(Proxy) == 64);
    // What only the delivery of events reads of a volume, by slot.
    struct Listener {
        // Its first stamp, which dropping its overlaps does not renew: while the slot holds it,
        // the slot holds this very trigger.
        std::uint32_t born = 0;
        // Which components of its object are behaviours, for the first `sorted` of them (at
        // most 64): components are only ever appended, so the answer holds.
        std::uint16_t sorted = 0;
        std::uint64_t behaviours = 0;
    };
    // What the sampled pair test reads of a volume taking part in the current step, beside
    // its Quick record and its poses.
    struct Active {
        bool jumped;  // moved by a behaviour since the last step: its start pose is tested too
        bool turned;  // its rotation changed during the step
        float thinnest;
        float reach;
        glm::vec3 boundsHalf;   // of its bounds at the start rotation
        collide::Volume shape;  // as at the start of the step
    };
    // What widening and the slow pair test read of an active volume, in one cache line. Its
    // swept bounds are this and the volume's rectangle.
    struct alignas(64) Quick {
        const GameObject* object;
        std::uint32_t body;  // slot of the body carrying it; kNoSlot: none; kUnknownBody: not in the world
        std::uint32_t slot, stamp;
        glm::vec3 end;    // centre at the end of the step
        glm::vec3 moved;  // over the step
        float radius;
        float minY, maxY;
        bool simple;  // a sphere, one sub-step, not placed by hand nor turned: one sample may do
        bool still;   // a box, one sub-step, neither moved, placed by hand nor turned: the arena's sensors
    };
    static_assert(sizeof(Quick) == 64);
    // What the test of a kept pair reads of each side, by slot: half a cache line, so that a
    // crowd's records stay near however its pairs are ordered.
    struct alignas(32) Hot {
        glm::vec3 end;
        float radius;
        // A simply moving sphere: half its radius less how far it moved. Two whose rooms add up
        // to zero or more closed in slower than touched() samples, and its one sample is the end
        // pose. Minus infinity for any other volume.
        float room;
        std::uint32_t body;       // as in Quick
        std::uint32_t stamp = 0;  // of the volume that took part in the last step; 0: none did
        // Its stamp while its widened bounds stand as they were, 0 when they were made anew this
        // step: one compare then tells a pair that both sides took part and neither widened.
        std::uint32_t standing = 0;
        bool fresh() const { return standing != stamp; }
    };
    static_assert(sizeof(Hot) == 32);
    // The rest of what is kept by slot.
    struct Kept {
        // Its widened bounds: held while it takes part in every step, as only then are all the
        // pairs they meet in the pair list.
        collide::Rect wide{};
        std::uint32_t active = 0;  // its place in this step's active list
        std::uint32_t before = 0;  // where its widened bounds of the last step went, if fresh
    };
    // A pair of volumes whose widened bounds met: tested every step while they do.
    struct Contact {
        // Stamps of its sides, the lower first, compared as they are with each side's record.
        std::uint32_t low, high;
        // Slots of the lower and the higher stamp; with the flag in the slot's spare bit, a crowd's
        // pair list is a quarter shorter to stream through every step.
        std::uint32_t a;
        std::uint32_t b : 31;
        std::uint32_t touching : 1;  // after the last step
        // Sorting by it orders pairs by creation.
        std::uint64_t key() const { return (std::uint64_t{low} << 32) | high; }
    };
    static_assert(sizeof(Contact) == 16);
    struct Change {
        std::uint64_t key;
        std::uint32_t a, b;
        bool enter;
    };
    // Names its sides by slot and first stamp: the proxies are at hand, their objects are not.
    struct Event {
        std::uint32_t a, b;
        std::uint32_t bornA, bornB;
        std::uint32_t stampA, stampB;
        bool enter;
    };

    std::vector<Body*> bodies;  // by slot; null: a free slot
    std::vector<std::uint32_t> freeBodySlots;
    std::vector<Proxy> proxies;
    std::vector<Listener> listeners;  // by slot, as proxies
    std::vector<std::uint32_t> freeSlots;
    std::size_t triggerCount = 0;
    std::uint32_t nextStamp = 1;
    // As the last step's pair tests left it: exactly the pairs of volumes of two objects that took
    // part in that step and whose widened bounds met at its end. A query then tells a new pair
    // from a kept one by their widened bounds alone.
    std::vector<Contact> contacts;
    std::vector<Event> events;

    // Scratch of one step, kept for its capacity.
    std::vector<Active> active;
    std::vector<Pose> poses;  // (sub-steps + 1) per active volume
    std::size_t stride = 1;
    // A bit by body slot: moved through this step with the poses of one of its volumes (the
    // body keeps which). Apart from the bodies, so that the loop over the others stays in cache.
    std::vector<std::uint64_t> moved;
    bool movedThisStep(std::uint32_t bodySlot) const { return (moved[bodySlot >> 6] >> (bodySlot & 63)) & 1u; }
    std::vector<Quick> quick;  // by active volume, as are rects
    std::vector<collide::Rect> rects;
    std::vector<std::uint32_t> pending;  // active volumes whose poses come only from capture()
    std::vector<Hot> hot;  // by slot
    std::vector<Kept> kept;  // by slot
    std::vector<collide::Rect> before;  // of the widened volumes as of the last step (empty if none)
    std::vector<std::uint32_t> widened;   // active volumes that left their widened bounds
    std::vector<std::uint32_t> found;
    std::vector<Change> changes;
    std::vector<Event> delivering;
    // The widened bounds of the volumes taking part, by slot: moved only when they widen.
    collide::DynamicGrid grid;

    Pose& pose(std::size_t i, std::size_t s) { return poses[i * stride + s]; }

    bool live(std::uint32_t slot, std::uint32_t stamp) const {
        if (slot >= proxies.size()) return false;
        const Proxy& p = proxies[slot];
        return p.trigger && p.stamp == stamp && p.trigger->participating();
    }
    bool live(const Contact& c) const {
        return live(c.a, c.low) && live(c.b, c.high);
    }

    const Body* bodyOf(Proxy& p, const GameObject& o);
    void gather(int subSteps, float h);
    // One sub-step, the 60 Hz frame's case, has its loops over sub-steps unrolled.
    template <bool OneSubStep>
    void gatherVolumes(float h);
    void integrate(float h, bool last);
    void sweep(std::size_t i, std::size_t s, const Pose& now);
    void capture(std::size_t s);
    void settle(std::size_t i);
    void settlePending();
    void widen();
    void addContact(std::uint32_t i, std::uint32_t j);
    // Whether a pair touches when it is not two simply moving spheres that one sample settles.
    bool touchingSlowly(std::uint32_t i, std::uint32_t j);
    void updateContacts();
    // Tests every kept pair, drops those whose widened bounds parted and lists the changes.
    // Fetch: the records by slot outgrow the core's own cache, so each pair's are asked for
    // some pairs ahead; a small crowd's stay in it and pay nothing for that.
    template <bool Fetch>
    void testPairs();
    void queueEvents();
    bool touched(std::size_t i, std::size_t j);
    void deliver(Trigger& self, std::uint32_t stamp, Trigger& other, bool enter);
    std::uint64_t behavioursOf(std::uint32_t slot, const GameObject& o);
};

const Body* PhysicsWorld::Impl::bodyOf(Proxy& p, const GameObject& o) {
    // A body found on a parent may change with any reparenting: asked again every step.
    if (!p.bodyKnown || (!p.ownBody && (p.body || o.parent()))) {
        p.body = p.trigger->body();
        p.ownBody = p.body && &p.body->gameObject() == &o;
        p.bodySlot = p.ownBody ? p.body->slot : kNoSlot;
        p.bodyKnown = true;
    }
    return p.body;
}

void PhysicsWorld::Impl::gather(int subSteps, float h) {
    stride = static_cast<std::size_t>(subSteps) + 1;
    // Room for every volume; cut to those taking part at the end.
    const std::size_t count = proxies.size();
    moved.assign((bodies.size() + 63) / 64, 0);
    active.resize(count);
    poses.resize(count * stride);
    quick.resize(count);
    rects.resize(count);
    pending.clear();
    if (stride == 2) {
        gatherVolumes<true>(h);
    } else {
        gatherVolumes<false>(h);
    }
    poses.resize(active.size() * stride);
    quick.resize(active.size());
    rects.resize(active.size());
}

template <bool OneSubStep>
void PhysicsWorld::Impl::gatherVolumes(float h) {
    const std::size_t stride = OneSubStep ? 2 : this->stride;
    const std::size_t count = proxies.size();
    // Plain pointers, as the lists do not grow here: a store through any pointer field would
    // otherwise make the compiler read each list's start again.
    Proxy* const px = proxies.data();
    Active* const actives = active.data();
    Quick* const quicks = quick.data();
    collide::Rect* const rs = rects.data();
    Pose* const ps = poses.data();
    Body* const* const bs = bodies.data();
    std::size_t n = 0;
    const auto at = [&](std::size_t i, std::size_t s) -> Pose& { return ps[i * stride + s]; };
    for (std::uint32_t slot = 0; slot < count; ++slot) {
        if (slot + 2 * kAhead < count && px[slot + 2 * kAhead].trigger) prefetch(px[slot + 2 * kAhead].trigger);
        if (slot + kAhead < count && px[slot + kAhead].trigger) {
            px[slot + kAhead].trigger->gameObject().prefetchPose();
            if (px[slot + kAhead].ownBody) {
                // A body straddles two cache lines, and the step reads both.
                const Body* b = px[slot + kAhead].body;
                prefetch(b);
                prefetch(reinterpret_cast<const char*>(b) + sizeof(Body) - 1);
            }
        }
        Proxy& p = px[slot];
        if (!p.trigger) continue;
        Trigger& t = *p.trigger;
        if (!t.participating() || !t.contacts()) {
            p.hasLast = false;
            continue;
        }
        const GameObject& o = t.gameObject();
        const Body* body = p.bodyKnown && p.ownBody ? p.body : bodyOf(p, o);
        const std::size_t i = n;
        // Its own body on a root object with nothing hanging from it, centred on it: the body is
        // moved through the whole step here, while its object is at hand, and the volume's
        // poses are the body's.
        const bool fused = p.bodySlot != kNoSlot && !o.parent() && o.children().empty() && isZero(t.center);
        // Built in place: most volumes are fused, and their pose is the transform's local one.
        Active& a = actives[i];
        collide::Volume& v = a.shape;
        if (fused) {
            const Transform& tr = t.transform();
            v.box = t.shape == Trigger::Shape::Box;
            v.center = tr.localPosition();
            v.rotation = tr.localRotation();
            // Both set: the record is reused from earlier steps.
            v.half = v.box ? t.halfExtentsAt(tr.localScale()) : glm::vec3(0.0f);
            v.radius = v.box ? 0.0f : t.radiusAt(tr.localScale());
        } else {
            v = collide::volumeOf(t);
        }
        Body* const mark = fused ? bs[p.bodySlot] : nullptr;
        const bool movedAlready = mark && movedThisStep(p.bodySlot);
        if (movedAlready) {
            // Another volume of the body moved it already: its poses are this one's.
            for (std::size_t s = 0; s < stride; ++s) at(i, s) = at(mark->movedBy, s);
            v.center = at(i, 0).center;
            v.rotation = at(i, 0).rotation;
        }
        if (!finite(v.center) || !finite(v.half) || !std::isfinite(v.radius)) {
            // Not moved here then: integrate() moves its body as it moves any other.
            p.hasLast = false;
            continue;
        }
        at(i, 0) = {v.center, v.rotation};
        if (mark && !movedAlready) {
            Body& b = *mark;
            Transform& tr = t.transform();
            for (std::size_t s = 1; s < stride; ++s) {
                integrateBody(b, tr, h, true);
                at(i, s) = {tr.localPosition(), tr.localRotation()};
            }
            clearForces(b);
            moved[p.bodySlot >> 6] |= std::uint64_t{1} << (p.bodySlot & 63);
            mark->movedBy = static_cast<std::uint32_t>(i);
        }
        a.jumped = !p.hasLast || !samePose(p.last, v.center, v.rotation);
        a.turned = false;
        // A sphere's figures need no calls.
        const glm::vec3 e = v.box ? collide::boundsHalf(v) : glm::vec3(v.radius);
        a.thinnest = v.box ? collide::thinnestHalf(v) : v.radius;
        // A sphere turning about its own centre sweeps nothing: its centre's path is sampled anyway.
        a.reach = v.box ? collide::reach(v) : 0.0f;
        a.boundsHalf = e;
        Quick& q = quicks[i];
        q.object = &o;
        q.body = !body ? kNoSlot : p.ownBody ? p.bodySlot : body->slot == kNoSlot ? kUnknownBody : body->slot;
        q.slot = slot;
        q.stamp = p.stamp;
        q.radius = v.radius;
        // A moved volume's poses are complete: swept and settled while its figures are at hand.
        // Bounds of a fixed size need only the extremes of the centres (rounding keeps their order).
        glm::vec3 lo = v.center, hi = v.center;
        if (mark) {
            for (std::size_t s = 1; s < stride; ++s) {
                const Pose& now = at(i, s);
                lo = glm::min(lo, now.center);
                hi = glm::max(hi, now.center);
                a.turned = a.turned || (v.box && now.rotation != at(i, s - 1).rotation);
            }
        }
        if (v.box && a.turned) {
            rs[i] = {v.center.x - e.x, v.center.z - e.z, v.center.x + e.x, v.center.z + e.z};
            q.minY = v.center.y - e.y;
            q.maxY = v.center.y + e.y;
            a.turned = false;
            for (std::size_t s = 1; s < stride; ++s) sweep(i, s, at(i, s));
        } else {
            rs[i] = {lo.x - e.x, lo.z - e.z, hi.x + e.x, hi.z + e.z};
            q.minY = lo.y - e.y;
            q.maxY = hi.y + e.y;
        }
        if (mark) {
            settle(i);
        } else {
            pending.push_back(static_cast<std::uint32_t>(i));
        }
        ++n;
    }
    active.resize(n);
}

void PhysicsWorld::Impl::integrate(float h, bool last) {
    const std::size_t count = bodies.size();
    for (std::uint32_t slot = 0; slot < count; ++slot) {
        Body* b = bodies[slot];
        // Moved through the step with its volume already.
        if (!b || movedThisStep(slot)) continue;
        GameObject& o = b->gameObject();
        if (o.activeInHierarchy()) integrateBody(*b, o.transform(), h, !o.parent());
        if (last) clearForces(*b);
    }
}

void PhysicsWorld::Impl::sweep(std::size_t i, std::size_t s, const Pose& now) {
    Active& a = active[i];
    pose(i, s) = now;
    glm::vec3 e = a.boundsHalf;
    if (a.shape.box && now.rotation != a.shape.rotation) {
        collide::Volume v = a.shape;
        v.rotation = now.rotation;
        e = collide::boundsHalf(v);
    }
    a.turned = a.turned || (a.shape.box && now.rotation != pose(i, s - 1).rotation);
    collide::Rect& r = rects[i];
    r = {std::min(r.minX, now.center.x - e.x), std::min(r.minZ, now.center.z - e.z), std::max(r.maxX, now.center.x + e.x),
         std::max(r.maxZ, now.center.z + e.z)};
    Quick& q = quick[i];
    q.minY = std::min(q.minY, now.center.y - e.y);
    q.maxY = std::max(q.maxY, now.center.y + e.y);
}

void PhysicsWorld::Impl::capture(std::size_t s) {
    for (const std::uint32_t i : pending) {
        // Only bodies move during the step, and a volume without one has none above it either.
        if (quick[i].body == kNoSlot) {
            pose(i, s) = pose(i, 0);
            continue;
        }
        const collide::Volume v = collide::volumeOf(*proxies[quick[i].slot].trigger);
        sweep(i, s, {v.center, v.rotation});
    }
}

[[gnu::always_inline]] inline void PhysicsWorld::Impl::settle(std::size_t i) {
    const Active& a = active[i];
    const Pose& last = pose(i, stride - 1);
    Quick& q = quick[i];
    q.end = last.center;
    q.moved = last.center - pose(i, 0).center;
    q.simple = stride == 2 && !a.shape.box && !a.jumped && !a.turned;
    q.still = stride == 2 && a.shape.box && !a.jumped && !a.turned && q.moved == glm::vec3(0.0f) &&
              last.rotation == pose(i, 0).rotation;
    // The pose the next step compares with: the active list is fixed for the rest of this one.
    Proxy& p = proxies[q.slot];
    p.last = last;
    p.hasLast = true;
}

void PhysicsWorld::Impl::settlePending() {
    for (std::uint32_t i : pending) settle(i);
}

bool PhysicsWorld::Impl::touched(std::size_t i, std::size_t j) {
    const Active& a = active[i];
    const Active& b = active[j];
    if (stride == 1) return collide::overlaps(a.shape, b.shape);
    const bool spheres = !a.shape.box && !b.shape.box;
    const float radii = a.shape.radius + b.shape.radius;
    collide::Volume va = a.shape, vb = b.shape;
    const float spacing = std::max(kMinSpacing, 0.5f * (a.thinnest + b.thinnest));
    for (std::size_t s = 0; s + 1 < stride; ++s) {
        const Pose& a0 = pose(i, s);
        const Pose& a1 = pose(i, s + 1);
        const Pose& b0 = pose(j, s);
        const Pose& b1 = pose(j, s + 1);
        // Relative motion decides the samples: two volumes flying together need only one.
        const glm::vec3 moved = (a1.center - a0.center) - (b1.center - b0.center);
        const bool turned = (a.reach > 0.0f && a0.rotation != a1.rotation) || (b.reach > 0.0f && b0.rotation != b1.rotation);
        int n = 1;
        if (turned || glm::dot(moved, moved) > spacing * spacing) {
            float travel = glm::length(moved);
            if (a.reach > 0.0f) travel += turnAngle(a0.rotation, a1.rotation) * a.reach;
            if (b.reach > 0.0f) travel += turnAngle(b0.rotation, b1.rotation) * b.reach;
            const float ratio = travel / spacing;
            n = !(ratio < kMaxSamples) ? kMaxSamples : std::max(1, static_cast<int>(std::ceil(ratio)));
        }
        const int first = (s == 0 && (a.jumped || b.jumped)) ? 0 : 1;
        for (int k = first; k <= n; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(n);
            va.center = glm::mix(a0.center, a1.center, t);
            vb.center = glm::mix(b0.center, b1.center, t);
            // Two spheres need no turning: the same test as collide::overlaps, without the copies.
            if (spheres) {
                const glm::vec3 d = va.center - vb.center;
                if (glm::dot(d, d) <= radii * radii) return true;
                continue;
            }
            // A sphere's own rotation takes no part in any test.
            if (a.shape.box) va.rotation = a0.rotation == a1.rotation ? a1.rotation : glm::slerp(a0.rotation, a1.rotation, t);
            if (b.shape.box) vb.rotation = b0.rotation == b1.rotation ? b1.rotation : glm::slerp(b0.rotation, b1.rotation, t);
            if (collide::overlaps(va, vb)) return true;
        }
    }
    return false;
}

namespace {

// A simply moving sphere and a box that stood still: touched() would take the one sample at the
// end pose unless the sphere moved farther than its spacing. Empty: ask touched().
[[gnu::always_inline]] inline std::optional<bool> touchedStill(const PhysicsWorld::Impl::Quick& sphere, const PhysicsWorld::Impl::Active& box) {
    const float spacing = std::max(kMinSpacing, 0.5f * (sphere.radius + box.thinnest));
    if (glm::dot(sphere.moved, sphere.moved) > spacing * spacing) return std::nullopt;
    return collide::sphereTouchesBox(sphere.end, sphere.radius, box.shape);
}

}  // namespace

void PhysicsWorld::Impl::widen() {
    const std::size_t n = active.size();
    hot.resize(proxies.size());
    kept.resize(proxies.size());
    before.clear();
    widened.clear();
    const float none = std::numeric_limits<float>::quiet_NaN();
    std::uint32_t idle = 0;  // slots below it that took no part are marked so
    // Only a slot that took part in the last step can be in the grid.
    const auto rest = [this](std::uint32_t slot) {
        if (hot[slot].stamp == 0) return;
        hot[slot].stamp = 0;
        hot[slot].standing = 0;
        grid.erase(slot);
    };
    for (std::uint32_t i = 0; i < n; ++i) {
        const Quick& q = quick[i];
        // The active list runs in slot order.
        for (; idle < q.slot; ++idle) rest(idle);
        idle = q.slot + 1;
        Hot& h = hot[q.slot];
        Kept& k = kept[q.slot];
        const bool continuing = h.stamp == q.stamp;
        const collide::Rect& r = rects[i];
        const collide::Rect& w = k.wide;
        const bool inside = w.minX <= r.minX && w.minZ <= r.minZ && w.maxX >= r.maxX && w.maxZ >= r.maxZ;
        const bool fresh = !continuing || !inside;
        h.standing = fresh ? 0 : q.stamp;
        if (fresh) {
            k.before = static_cast<std::uint32_t>(before.size());
            before.push_back(continuing ? w : collide::Rect{none, none, none, none});
            const float all = std::min(kWideMost, kWideShare * std::min(r.maxX - r.minX, r.maxZ - r.minZ));
            const glm::vec3 ahead = q.moved * kWideSteps;
            k.wide = {r.minX - all + std::min(ahead.x, 0.0f), r.minZ - all + std::min(ahead.z, 0.0f),
                      r.maxX + all + std::max(ahead.x, 0.0f), r.maxZ + all + std::max(ahead.z, 0.0f)};
            widened.push_back(i);
            grid.set(q.slot, k.wide);
        }
        h.end = q.end;
        h.radius = q.radius;
        h.room = q.simple && q.body != kUnknownBody ? 0.5f * q.radius - glm::length(q.moved)
                                                    : -std::numeric_limits<float>::infinity();
        h.body = q.body;
        h.stamp = q.stamp;
        k.active = i;
    }
    for (; idle < hot.size(); ++idle) rest(idle);
}

void PhysicsWorld::Impl::addContact(std::uint32_t i, std::uint32_t j) {
    const Quick& a = quick[i];
    const Quick& b = quick[j];
    // Volumes of one object never pair, whatever becomes of its bodies.
    if (a.object == b.object) return;
    const bool lowA = a.stamp < b.stamp;
    contacts.push_back({lowA ? a.stamp : b.stamp, lowA ? b.stamp : a.stamp, lowA ? a.slot : b.slot, lowA ? b.slot : a.slot, 0});
}

bool PhysicsWorld::Impl::touchingSlowly(std::uint32_t i, std::uint32_t j) {
    const Quick& a = quick[i];
    const Quick& b = quick[j];
    if (a.simple && b.simple) {
        // Unless they closed in faster than touched() would sample, its one sample is the end pose.
        const float spacing = std::max(kMinSpacing, 0.5f * (a.radius + b.radius));
        const glm::vec3 moved = a.moved - b.moved;
        if (glm::dot(moved, moved) <= spacing * spacing) {
            const glm::vec3 d = a.end - b.end;
            const float radii = a.radius + b.radius;
            return glm::dot(d, d) <= radii * radii;
        }
    }
    if (a.minY > b.maxY || b.minY > a.maxY) return false;
    if (a.simple && b.still) {
        if (const auto hit = touchedStill(a, active[j])) return *hit;
    } else if (b.simple && a.still) {
        if (const auto hit = touchedStill(b, active[i])) return *hit;
    }
    return collide::touches(rects[i], rects[j]) && touched(i, j);
}

void PhysicsWorld::Impl::updateContacts() {
    widen();
    if (!widened.empty()) {
        for (const std::uint32_t i : widened) {
            found.clear();
            const std::uint32_t self = quick[i].slot;
            grid.query(kept[self].wide, found);
            const collide::Rect& was = before[kept[self].before];
            // Everything in the grid takes part in this step.
            for (const std::uint32_t slot : found) {
                if (slot == self) continue;
                // Two that both widened find each other: the pair is made by the lower slot's query.
                const bool fresh = hot[slot].fresh();
                if (fresh && slot < self) continue;
                // Widened bounds that met at the end of the last step have their pair already.
                if (collide::touches(was, fresh ? before[kept[slot].before] : kept[slot].wide)) continue;
                addContact(i, kept[slot].active);
            }
        }
    }
    changes.clear();
    if (hot.size() * sizeof(Hot) > kCacheResident) {
        testPairs<true>();
    } else {
        testPairs<false>();
    }
}

template <bool Fetch>
void PhysicsWorld::Impl::testPairs() {
    // Plain pointers and a count of its own, as in gather(): the list only shrinks here.
    Contact* const cs = contacts.data();
    const Hot* const hs = hot.data();
    const Kept* const ks = kept.data();
    std::size_t count = contacts.size();
    for (std::size_t k = 0; k < count;) {
        if (Fetch && k + kAhead < count) {
            prefetch(&hs[cs[k + kAhead].a]);
            prefetch(&hs[cs[k + kAhead].b]);
        }
        Contact& c = cs[k];
        const Hot& x = hs[c.a];
        const Hot& y = hs[c.b];
        // Widened bounds that both stood still met when the pair was made, and still do. A stamp
        // of 0 never matches: that side took no part.
        bool keep = x.standing == c.low && y.standing == c.high;
        if (!keep) [[unlikely]]
            keep = x.stamp == c.low && y.stamp == c.high && collide::touches(ks[c.a].wide, ks[c.b].wide);
        bool now = false;
        // Two volumes without a body, or carried by one, never touch.
        if (keep && (x.body != y.body || x.body == kUnknownBody)) {
            // Tested without branches: the answers of a crowd's pairs are a coin toss to the
            // predictor.
            const glm::vec3 d = x.end - y.end;
            const float radii = x.radius + y.radius;
            if (x.room + y.room >= 0.0f) {
                now = glm::dot(d, d) <= radii * radii;
            } else {
                now = touchingSlowly(ks[c.a].active, ks[c.b].active);
            }
        }
        if (now != static_cast<bool>(c.touching)) [[unlikely]] {
            // Gone from the set: an exit only if both volumes took part in this step (their records
            // say so by their stamps); dropped ones are silent.
            if (now || (x.stamp == c.low && y.stamp == c.high)) changes.push_back({c.key(), c.a, c.b, now});
            c.touching = now ? 1 : 0;
        }
        if (keep) [[likely]] {
            ++k;
            continue;
        }
        if (k + 1 < count) c = cs[count - 1];
        --count;
    }
    contacts.resize(count);
}

void PhysicsWorld::Impl::queueEvents() {
    // In the order of the pairs' creation, as a replay must see them.
    std::sort(changes.begin(), changes.end(), [](const Change& x, const Change& y) { return x.key < y.key; });
    for (const Change& c : changes) {
        events.push_back({c.a, c.b, listeners[c.a].born, listeners[c.b].born, static_cast<std::uint32_t>(c.key >> 32),
                          static_cast<std::uint32_t>(c.key), c.enter});
    }
}

std::uint64_t PhysicsWorld::Impl::behavioursOf(std::uint32_t slot, const GameObject& o) {
    Listener& p = listeners[slot];
    const std::size_t n = std::min<std::size_t>(o.components().size(), 64);
    for (; p.sorted < n; ++p.sorted)
        if (dynamic_cast<Behaviour*>(o.componentAt(p.sorted))) p.behaviours |= std::uint64_t{1} << p.sorted;
    return p.behaviours;
}

void PhysicsWorld::Impl::deliver(Trigger& self, std::uint32_t stamp, Trigger& other, bool enter) {
    // Whether the rest may still hear: a handler may hide this side or switch its volume off.
    // Only a handler can, so this is asked after each one (and before the first).
    const auto hearing = [&] { return self.proxy != kNoSlot && live(self.proxy, stamp); };
    const auto call = [&](Behaviour& b) {
        if (enter) {
            b.onTriggerEnter(other);
        } else {
            b.onTriggerExit(other);
        }
        return hearing();
    };
    // Components added by a handler hear from the next event on.
    auto tell = [&](GameObject& o, bool own) {
        const std::size_t n = o.components().size();
        std::size_t i = 0;
        if (own) {
            // Its own object's first 64 are known: only the behaviours among them are visited.
            for (std::uint64_t known = behavioursOf(self.proxy, o); known != 0; known &= known - 1)
                if (!call(*static_cast<Behaviour*>(o.componentAt(static_cast<std::size_t>(std::countr_zero(known)))))) return;
            i = std::min<std::size_t>(n, 64);
        }
        for (; i < n; ++i)
            if (auto* b = dynamic_cast<Behaviour*>(o.componentAt(i)); b && !call(*b)) return;
    };
    if (!hearing()) return;
    GameObject& own = self.gameObject();
    tell(own, true);
    if (!hearing()) return;
    // Asked now: the handlers just told may have moved this side under another parent.
    const Body* body = bodyOf(proxies[self.proxy], own);
    if (body && &body->gameObject() != &own) tell(body->gameObject(), false);
}

PhysicsWorld::PhysicsWorld(Scene&) : impl_(std::make_unique<Impl>()) {}
// The scene frees its objects first, so the lists may point at freed components: never touch them.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::add(Body& b) {
    if (b.slot != kNoSlot) return;
    // Slots stay put while a body lives, so that volumes may keep the slot of theirs.
    Impl& w = *impl_;
    if (!w.freeBodySlots.empty()) {
        b.slot = w.freeBodySlots.back();
        w.freeBodySlots.pop_back();
        w.bodies[b.slot] = &b;
    } else {
        b.slot = static_cast<std::uint32_t>(w.bodies.size());
        w.bodies.push_back(&b);
    }
    // The volumes of its object now have a body.
    for (const auto& c : b.gameObject().components())
        if (auto* t = dynamic_cast<Trigger*>(c.get()); t && t->proxy < w.proxies.size() && w.proxies[t->proxy].trigger == t)
            w.proxies[t->proxy].bodyKnown = false;
}

void PhysicsWorld::remove(Body& b) {
    auto& list = impl_->bodies;
    if (b.slot >= list.size() || list[b.slot] != &b) return;
    list[b.slot] = nullptr;
    impl_->freeBodySlots.push_back(b.slot);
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
        impl_->listeners.emplace_back();
    }
    impl_->proxies[slot] = {};
    impl_->proxies[slot].trigger = &t;
    impl_->proxies[slot].stamp = impl_->nextStamp++;
    impl_->listeners[slot] = {};
    impl_->listeners[slot].born = impl_->proxies[slot].stamp;
    t.proxy = slot;
    ++impl_->triggerCount;
}

void PhysicsWorld::remove(Trigger& t) {
    if (t.proxy >= impl_->proxies.size() || impl_->proxies[t.proxy].trigger != &t) return;
    // Pairs naming the freed slot no longer match its stamp and leave the set silently.
    impl_->proxies[t.proxy] = {};
    impl_->listeners[t.proxy] = {};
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
    const float h = n > 0 ? dt / static_cast<float>(n) : 0.0f;
    w.gather(n, h);
    for (int s = 1; s <= n; ++s) {
        w.integrate(h, s == n);
        w.capture(static_cast<std::size_t>(s));
    }
    w.settlePending();
    // Cleared even by a step of no time: forces pushed while paused must not pile up.
    if (n == 0)
        for (Body* b : w.bodies)
            if (b) clearForces(*b);
    w.updateContacts();
    w.queueEvents();
}

void PhysicsWorld::dispatchEvents() {
    Impl& w = *impl_;
    // Handlers may spawn, hide or switch volumes off, but they cannot reach this list.
    w.delivering.swap(w.events);
    // A volume leaves its slot when its object dies: a slot that still holds the volume first
    // stamped so is the one queued.
    auto triggerAt = [&w](std::uint32_t slot, std::uint32_t born) -> Trigger* {
        if (slot >= w.proxies.size() || w.listeners[slot].born != born) return nullptr;
        return w.proxies[slot].trigger;
    };
    // A crowd's events name objects all over the heap, and each handler reads its own object
    // and the other's: both sides are fetched some events ahead, their objects' parts once the
    // volumes have arrived.
    const auto each = [&w](std::size_t k, auto&& fetch) {
        if (k >= w.delivering.size()) return;
        for (const std::uint32_t slot : {w.delivering[k].a, w.delivering[k].b})
            if (slot < w.proxies.size() && w.proxies[slot].trigger) fetch(*w.proxies[slot].trigger);
    };
    const std::size_t count = w.delivering.size();
    for (std::size_t k = 0; k < count; ++k) {
        prefetchCrowd(k, kAhead, each);
        const Impl::Event& e = w.delivering[k];
        Trigger* ta = triggerAt(e.a, e.bornA);
        Trigger* tb = triggerAt(e.b, e.bornB);
        if (!ta || !tb) continue;
        w.deliver(*ta, e.stampA, *tb, e.enter);
        w.deliver(*tb, e.stampB, *ta, e.enter);
    }
    w.delivering.clear();
}

std::optional<RaycastHit> PhysicsWorld::raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                const std::function<bool(const Trigger&)>& accept) const {
    const float len = glm::length(direction);
    if (!(len > 0.0f) || !std::isfinite(len) || !finite(origin) || !(maxDistance >= 0.0f)) return std::nullopt;
    const glm::vec3 dir = direction / len;
    std::optional<RaycastHit> best;
    for (const Impl::Proxy& p : impl_->proxies) {
        if (!p.trigger || !p.trigger->participating()) continue;
        const auto d = collide::rayDistance(collide::volumeOf(*p.trigger), origin, dir, maxDistance);
        // Asked last, and only of a nearer volume: the test may cost more than the distance.
        if (d && (!best || *d < best->distance) && (!accept || accept(*p.trigger)))
            best = RaycastHit{p.trigger, origin + dir * *d, *d};
    }
    return best;
}

std::optional<RaycastHit> PhysicsWorld::pointerRaycast(glm::vec3 origin, glm::vec3 direction) const {
    return raycast(origin, direction, std::numeric_limits<float>::infinity(),
                   [](const Trigger& t) { return t.pointerReceiver() != nullptr; });
}

std::vector<Trigger*> PhysicsWorld::overlapPoint(glm::vec3 point) const {
    std::vector<Trigger*> out;
    for (const Impl::Proxy& p : impl_->proxies)
        if (p.trigger && p.trigger->participating() && collide::contains(collide::volumeOf(*p.trigger), point))
            out.push_back(p.trigger);
    return out;
}

std::size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size() - impl_->freeBodySlots.size(); }
std::size_t PhysicsWorld::triggerCount() const { return impl_->triggerCount; }
std::size_t PhysicsWorld::overlapCount() const {
    return static_cast<std::size_t>(std::count_if(impl_->contacts.begin(), impl_->contacts.end(),
                                                  [&](const Impl::Contact& c) { return c.touching && impl_->live(c); }));
}

}  // namespace engine
