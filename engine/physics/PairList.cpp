// The kept pair list: which pairs of volumes may touch, and whether they touched in this step.
//
// Needs: the step's active list with each volume's poses, swept bounds and Travel (WorldStep.cpp).
// Assumes: the active list runs in slot order; the pair list holds exactly the pairs of volumes
// of two objects that took part in the last step and whose widened bounds met at its end.
// How it works: widen() gives every active volume whose swept bounds left its widened ones new
// widened bounds and moves it in the grid; each of those asks the grid for partners, and a pair
// is added when their widened bounds did not meet before (so no pair is made twice). Then every
// pair is tested: it is kept while both sides took part and their widened bounds meet, and it
// touches when two volumes of different bodies overlapped at any sample of the step. Two simply
// moving spheres settle it by their end poses; the rest sample both sides' relative motion at a
// spacing of half their thinnest extents, boxes turned with it. Pairs whose answer changed are
// listed, exits only while both sides still take part.
#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/physics/WorldRecords.h"

namespace engine {

namespace {

float turnAngle(glm::quat a, glm::quat b) {
    const float d = std::min(1.0f, std::abs(glm::dot(a, b)));
    return d >= 1.0f - 1e-7f ? 0.0f : 2.0f * std::acos(d);
}

}  // namespace

bool PhysicsWorld::Impl::touched(std::size_t i, std::size_t j) {
    const Sweep& a = sweeps[i];
    const Sweep& b = sweeps[j];
    if (stride == 1) return collide::overlaps(a.start, b.start);
    const bool spheres = !a.start.box && !b.start.box;
    const float radii = a.start.radius + b.start.radius;
    collide::Volume va = a.start, vb = b.start;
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
            if (a.start.box) va.rotation = a0.rotation == a1.rotation ? a1.rotation : glm::slerp(a0.rotation, a1.rotation, t);
            if (b.start.box) vb.rotation = b0.rotation == b1.rotation ? b1.rotation : glm::slerp(b0.rotation, b1.rotation, t);
            if (collide::overlaps(va, vb)) return true;
        }
    }
    return false;
}

// A simply moving sphere and a box that stood still: touched() would take the one sample at the
// end pose unless the sphere moved farther than its spacing. Empty: ask touched().
[[gnu::always_inline]] inline std::optional<bool> PhysicsWorld::Impl::touchedStill(const Travel& sphere, const Sweep& box) {
    const float spacing = std::max(kMinSpacing, 0.5f * (sphere.radius + box.thinnest));
    if (glm::dot(sphere.moved, sphere.moved) > spacing * spacing) return std::nullopt;
    return collide::sphereTouchesBox(sphere.end, sphere.radius, box.start);
}

void PhysicsWorld::Impl::widen() {
    const std::size_t n = sweeps.size();
    sides.resize(members.size());
    widenings.resize(members.size());
    formerWide.clear();
    rewidened.clear();
    const float none = std::numeric_limits<float>::quiet_NaN();
    std::uint32_t idle = 0;  // slots below it that took no part are marked so
    // Only a slot that took part in the last step can be in the grid.
    const auto rest = [this](std::uint32_t slot) {
        if (sides[slot].serial == 0) return;
        sides[slot].serial = 0;
        sides[slot].standing = 0;
        grid.erase(slot);
    };
    for (std::uint32_t i = 0; i < n; ++i) {
        const Travel& tv = travels[i];
        // The active list runs in slot order.
        for (; idle < tv.slot; ++idle) rest(idle);
        idle = tv.slot + 1;
        PairSide& side = sides[tv.slot];
        Widening& wd = widenings[tv.slot];
        const bool continuing = side.serial == tv.serial;
        const collide::Rect& r = sweptBounds[i];
        const collide::Rect& was = wd.wide;
        const bool inside = was.minX <= r.minX && was.minZ <= r.minZ && was.maxX >= r.maxX && was.maxZ >= r.maxZ;
        const bool fresh = !continuing || !inside;
        side.standing = fresh ? 0 : tv.serial;
        if (fresh) {
            wd.formerIndex = static_cast<std::uint32_t>(formerWide.size());
            formerWide.push_back(continuing ? was : collide::Rect{none, none, none, none});
            const float all = std::min(kWideMost, kWideShare * std::min(r.maxX - r.minX, r.maxZ - r.minZ));
            const glm::vec3 ahead = tv.moved * kWideSteps;
            wd.wide = {r.minX - all + std::min(ahead.x, 0.0f), r.minZ - all + std::min(ahead.z, 0.0f),
                       r.maxX + all + std::max(ahead.x, 0.0f), r.maxZ + all + std::max(ahead.z, 0.0f)};
            rewidened.push_back(i);
            grid.set(tv.slot, wd.wide);
        }
        side.end = tv.end;
        side.radius = tv.radius;
        side.room = tv.simple && tv.body != kBodyOutsideWorld ? 0.5f * tv.radius - glm::length(tv.moved)
                                                              : -std::numeric_limits<float>::infinity();
        side.body = tv.body;
        side.serial = tv.serial;
        wd.activeIndex = i;
    }
    for (; idle < sides.size(); ++idle) rest(idle);
}

void PhysicsWorld::Impl::addPair(std::uint32_t i, std::uint32_t j) {
    const Travel& a = travels[i];
    const Travel& b = travels[j];
    // Volumes of one object never pair, whatever becomes of its bodies.
    if (a.object == b.object) return;
    const bool lowA = a.serial < b.serial;
    pairs.push_back({lowA ? a.serial : b.serial, lowA ? b.serial : a.serial, lowA ? a.slot : b.slot, lowA ? b.slot : a.slot, 0});
}

bool PhysicsWorld::Impl::touchingSlowly(std::uint32_t i, std::uint32_t j) {
    const Travel& a = travels[i];
    const Travel& b = travels[j];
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
        if (const auto hit = touchedStill(a, sweeps[j])) return *hit;
    } else if (b.simple && a.still) {
        if (const auto hit = touchedStill(b, sweeps[i])) return *hit;
    }
    return collide::touches(sweptBounds[i], sweptBounds[j]) && touched(i, j);
}

void PhysicsWorld::Impl::updatePairs() {
    widen();
    if (!rewidened.empty()) {
        for (const std::uint32_t i : rewidened) {
            found.clear();
            const std::uint32_t self = travels[i].slot;
            grid.query(widenings[self].wide, found);
            const collide::Rect& was = formerWide[widenings[self].formerIndex];
            // Everything in the grid takes part in this step.
            for (const std::uint32_t slot : found) {
                if (slot == self) continue;
                // Two that both widened find each other: the pair is made by the lower slot's query.
                const bool fresh = sides[slot].rewidened();
                if (fresh && slot < self) continue;
                // Widened bounds that met at the end of the last step have their pair already.
                if (collide::touches(was, fresh ? formerWide[widenings[slot].formerIndex] : widenings[slot].wide)) continue;
                addPair(i, widenings[slot].activeIndex);
            }
        }
    }
    changes.clear();
    if (sides.size() * sizeof(PairSide) > kCacheResident) {
        testPairs<true>();
    } else {
        testPairs<false>();
    }
}

template <bool Fetch>
void PhysicsWorld::Impl::testPairs() {
    // Plain pointers and a count of its own, as in gatherVolumes(): the list only shrinks here.
    Pair* const ps = pairs.data();
    const PairSide* const ss = sides.data();
    const Widening* const ws = widenings.data();
    std::size_t count = pairs.size();
    for (std::size_t k = 0; k < count;) {
        if (Fetch && k + kAhead < count) {
            prefetch(&ss[ps[k + kAhead].a]);
            prefetch(&ss[ps[k + kAhead].b]);
        }
        Pair& pair = ps[k];
        const PairSide& x = ss[pair.a];
        const PairSide& y = ss[pair.b];
        // Widened bounds that both stood still met when the pair was made, and still do. A serial
        // of 0 never matches: that side took no part.
        bool keep = x.standing == pair.low && y.standing == pair.high;
        if (!keep) [[unlikely]]
            keep = x.serial == pair.low && y.serial == pair.high && collide::touches(ws[pair.a].wide, ws[pair.b].wide);
        bool now = false;
        // Two volumes without a body, or carried by one, never touch.
        if (keep && (x.body != y.body || x.body == kBodyOutsideWorld)) {
            // Tested without branches: the answers of a crowd's pairs are a coin toss to the
            // predictor.
            const glm::vec3 d = x.end - y.end;
            const float radii = x.radius + y.radius;
            if (x.room + y.room >= 0.0f) {
                now = glm::dot(d, d) <= radii * radii;
            } else {
                now = touchingSlowly(ws[pair.a].activeIndex, ws[pair.b].activeIndex);
            }
        }
        if (now != static_cast<bool>(pair.touching)) [[unlikely]] {
            // Gone from the set: an exit only if both volumes took part in this step (their records
            // say so by their serials); dropped ones are silent.
            if (now || (x.serial == pair.low && y.serial == pair.high)) changes.push_back({pair.order(), pair.a, pair.b, now});
            pair.touching = now ? 1 : 0;
        }
        if (keep) [[likely]] {
            ++k;
            continue;
        }
        if (k + 1 < count) pair = ps[count - 1];
        --count;
    }
    pairs.resize(count);
}

}  // namespace engine
