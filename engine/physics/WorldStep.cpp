// The motion of one step: which volumes take part, the bodies moved through the sub-steps, and
// each active volume's poses, swept bounds and summary (Travel) for the pair list.
//
// Needs: the members and bodies by slot (WorldRecords.h); the frame's time split into sub-steps.
// Assumes: only bodies move during a step, and a volume without a body has none above it either;
// a body's forces were added since the last step and are cleared by it.
// How it works: gather() walks the members in slot order and lists those taking part. A volume
// fused with its body (its own, on a root object with nothing hanging from it, centred on it) is
// integrated right there through every sub-step while its object is at hand, its poses read off
// the body's transform; a second volume of that body copies them. The other bodies are
// integrated by integrate() a sub-step at a time, and capture() then reads the poses of the
// other volumes (the captured list). Integration per sub-step h: v += F/m h, v *= max(0, 1 - drag h),
// p += v h, likewise for torque and turning; terms that cannot change anything are skipped.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include <glm/geometric.hpp>

#include "engine/physics/WorldRecords.h"

namespace engine {

namespace {

// On the bits, without a branch or a float compare per component (either sign of zero counts):
// the step asks it several times of every body.
bool isZero(glm::vec3 v) {
    const auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
    return ((bits(v.x) | bits(v.y) | bits(v.z)) << 1) == 0;
}

}  // namespace

// Bit for bit: cheaper than float compares, and a zero that changed sign counts as a change,
// which only costs a test.
inline bool PhysicsWorld::Impl::samePose(const Pose& a, glm::vec3 center, glm::quat rotation) {
    return std::memcmp(&a.center, &center, sizeof center) == 0 && std::memcmp(&a.rotation, &rotation, sizeof rotation) == 0;
}

[[gnu::always_inline]] inline void PhysicsWorld::Impl::integrateBody(Body& b, Transform& t, float h, bool root) {
    if (b.kinematic) return;
    // Terms that cannot change anything are skipped: most bodies just drift.
    if (!isZero(b.force_)) b.velocity += b.force_ / (b.mass > 0.0f ? b.mass : 1.0f) * h;
    if (b.drag != 0.0f) b.velocity *= std::max(0.0f, 1.0f - b.drag * h);
    const bool turning = !isZero(b.torque_) || !isZero(b.angularVelocity);
    if (turning) {
        if (!isZero(b.torque_)) b.angularVelocity += b.torque_ / (b.mass > 0.0f ? b.mass : 1.0f) * h;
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
void PhysicsWorld::Impl::clearForces(Body& b) {
    if (!isZero(b.force_)) b.force_ = glm::vec3(0.0f);
    if (!isZero(b.torque_)) b.torque_ = glm::vec3(0.0f);
}

void PhysicsWorld::Impl::clearAllForces() {
    for (Body* b : bodies)
        if (b) clearForces(*b);
}

void PhysicsWorld::Impl::gather(int subSteps, float h) {
    stride = static_cast<std::size_t>(subSteps) + 1;
    // Room for every volume; cut to those taking part at the end.
    const std::size_t count = members.size();
    moved.assign((bodies.size() + 63) / 64, 0);
    sweeps.resize(count);
    poses.resize(count * stride);
    travels.resize(count);
    sweptBounds.resize(count);
    captured.clear();
    if (stride == 2) {
        gatherVolumes<true>(h);
    } else {
        gatherVolumes<false>(h);
    }
    poses.resize(sweeps.size() * stride);
    travels.resize(sweeps.size());
    sweptBounds.resize(sweeps.size());
}

template <bool OneSubStep>
void PhysicsWorld::Impl::gatherVolumes(float h) {
    const std::size_t stride = OneSubStep ? 2 : this->stride;
    const std::size_t count = members.size();
    // Plain pointers, as the lists do not grow here: a store through any pointer field would
    // otherwise make the compiler read each list's start again.
    Member* const ms = members.data();
    Sweep* const ss = sweeps.data();
    Travel* const ts = travels.data();
    collide::Rect* const rs = sweptBounds.data();
    Pose* const ps = poses.data();
    Body* const* const bs = bodies.data();
    std::size_t n = 0;
    const auto at = [&](std::size_t i, std::size_t s) -> Pose& { return ps[i * stride + s]; };
    for (std::uint32_t slot = 0; slot < count; ++slot) {
        if (slot + 2 * kAhead < count && ms[slot + 2 * kAhead].trigger) prefetch(ms[slot + 2 * kAhead].trigger);
        if (slot + kAhead < count && ms[slot + kAhead].trigger) {
            ms[slot + kAhead].trigger->gameObject().prefetchPose();
            if (ms[slot + kAhead].ownBody) {
                // A body straddles two cache lines, and the step reads both.
                const Body* b = ms[slot + kAhead].body;
                prefetch(b);
                prefetch(reinterpret_cast<const char*>(b) + sizeof(Body) - 1);
            }
        }
        Member& m = ms[slot];
        if (!m.trigger) continue;
        Trigger& t = *m.trigger;
        if (!t.participating() || !t.contacts()) {
            m.hasLastPose = false;
            continue;
        }
        const GameObject& o = t.gameObject();
        const Body* body = m.bodyKnown && m.ownBody ? m.body : bodyOf(m, o);
        const std::size_t i = n;
        // Its own body on a root object with nothing hanging from it, centred on it: the body is
        // moved through the whole step here, while its object is at hand, and the volume's
        // poses are the body's.
        const bool fused = m.bodySlot != kNoSlot && !o.parent() && o.children().empty() && isZero(t.center);
        // Built in place: most volumes are fused, and their pose is the transform's local one.
        Sweep& a = ss[i];
        collide::Volume& v = a.start;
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
        Body* const mark = fused ? bs[m.bodySlot] : nullptr;
        const bool movedAlready = mark && movedThisStep(m.bodySlot);
        if (movedAlready) {
            // Another volume of the body moved it already: its poses are this one's.
            for (std::size_t s = 0; s < stride; ++s) at(i, s) = at(mark->movedBy_, s);
            v.center = at(i, 0).center;
            v.rotation = at(i, 0).rotation;
        }
        if (!finite(v.center) || !finite(v.half) || !std::isfinite(v.radius)) {
            // Not moved here then: integrate() moves its body as it moves any other.
            m.hasLastPose = false;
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
            moved[m.bodySlot >> 6] |= std::uint64_t{1} << (m.bodySlot & 63);
            mark->movedBy_ = static_cast<std::uint32_t>(i);
        }
        a.jumped = !m.hasLastPose || !samePose(m.lastPose, v.center, v.rotation);
        a.turned = false;
        // A sphere's figures need no calls.
        const glm::vec3 e = v.box ? collide::boundsHalf(v) : glm::vec3(v.radius);
        a.thinnest = v.box ? collide::thinnestHalf(v) : v.radius;
        // A sphere turning about its own centre sweeps nothing: its centre's path is sampled anyway.
        a.reach = v.box ? collide::reach(v) : 0.0f;
        a.boundsHalf = e;
        Travel& tv = ts[i];
        tv.object = &o;
        tv.body = !body ? kNoSlot : m.ownBody ? m.bodySlot : body->slot_ == kNoSlot ? kBodyOutsideWorld : body->slot_;
        tv.slot = slot;
        tv.serial = m.serial;
        tv.radius = v.radius;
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
            tv.minY = v.center.y - e.y;
            tv.maxY = v.center.y + e.y;
            a.turned = false;
            for (std::size_t s = 1; s < stride; ++s) sweep(i, s, at(i, s));
        } else {
            rs[i] = {lo.x - e.x, lo.z - e.z, hi.x + e.x, hi.z + e.z};
            tv.minY = lo.y - e.y;
            tv.maxY = hi.y + e.y;
        }
        if (mark) {
            settle(i);
        } else {
            captured.push_back(static_cast<std::uint32_t>(i));
        }
        ++n;
    }
    sweeps.resize(n);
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
    Sweep& a = sweeps[i];
    pose(i, s) = now;
    glm::vec3 e = a.boundsHalf;
    if (a.start.box && now.rotation != a.start.rotation) {
        collide::Volume v = a.start;
        v.rotation = now.rotation;
        e = collide::boundsHalf(v);
    }
    a.turned = a.turned || (a.start.box && now.rotation != pose(i, s - 1).rotation);
    collide::Rect& r = sweptBounds[i];
    r = {std::min(r.minX, now.center.x - e.x), std::min(r.minZ, now.center.z - e.z), std::max(r.maxX, now.center.x + e.x),
         std::max(r.maxZ, now.center.z + e.z)};
    Travel& tv = travels[i];
    tv.minY = std::min(tv.minY, now.center.y - e.y);
    tv.maxY = std::max(tv.maxY, now.center.y + e.y);
}

void PhysicsWorld::Impl::capture(std::size_t s) {
    for (const std::uint32_t i : captured) {
        // Only bodies move during the step, and a volume without one has none above it either.
        if (travels[i].body == kNoSlot) {
            pose(i, s) = pose(i, 0);
            continue;
        }
        const collide::Volume v = collide::volumeOf(*members[travels[i].slot].trigger);
        sweep(i, s, {v.center, v.rotation});
    }
}

[[gnu::always_inline]] inline void PhysicsWorld::Impl::settle(std::size_t i) {
    const Sweep& a = sweeps[i];
    const Pose& last = pose(i, stride - 1);
    Travel& tv = travels[i];
    tv.end = last.center;
    tv.moved = last.center - pose(i, 0).center;
    tv.simple = stride == 2 && !a.start.box && !a.jumped && !a.turned;
    tv.still = stride == 2 && a.start.box && !a.jumped && !a.turned && tv.moved == glm::vec3(0.0f) &&
              last.rotation == pose(i, 0).rotation;
    // The pose the next step compares with: the active list is fixed for the rest of this one.
    Member& m = members[tv.slot];
    m.lastPose = last;
    m.hasLastPose = true;
}

void PhysicsWorld::Impl::settleCaptured() {
    for (std::uint32_t i : captured) settle(i);
}

}  // namespace engine
