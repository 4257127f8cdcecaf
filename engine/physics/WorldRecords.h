#pragma once
// What the physics world keeps, shared by its parts: PhysicsWorld.cpp (membership, the order of
// a step, queries), WorldStep.cpp (moving the bodies and sweeping the volumes), PairList.cpp
// (the kept pairs and their tests) and EventDelivery.cpp (entries and exits to the behaviours).
//
// Needs: the volumes and bodies of one scene, which add and remove themselves as their objects
// go live and die; the frame calls step(), then dispatchEvents().
// Assumes: components are only ever appended to an object; only bodies move during a step; the
// slots of bodies and volumes, and a body's pending forces, are written by the world alone
// (beyond addForce and addTorque), which their privacy enforces.
//
// How it works. A volume has a slot, its place in every record kept by slot (reused once it
// dies), and a serial, issued when it is added and again whenever its overlaps are dropped.
// Pairs and queued events name their sides by slot and serial: a side that died, was hidden or
// was switched off no longer matches and leaves them silently, and nothing searches the pair
// list for it. A step gathers the volumes taking part (the active list, in slot order), moves
// the bodies through its sub-steps and keeps each active volume's pose at every sub-step, its
// swept bounds on the play plane and a summary of its motion. Pairs are kept from step to step
// while the widened bounds of their volumes meet (widened a little all round and some steps
// ahead of their motion); a volume asks the grid for partners only when its bounds leave its
// widened ones, and the grid itself is kept between steps, each volume moved in it only when
// its widened bounds change. A pair is made by the query of whichever side widened (the lower
// slot's when both did), so no map of the pairs is needed to keep one from being made twice.
// Every kept pair is tested at every step; those whose answer changed are queued as entries
// and exits in the order of their sides' serials, as a replay must see them.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/Body.h"
#include "engine/physics/Broadphase.h"
#include "engine/physics/DynamicGrid.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Trigger.h"

namespace engine {

struct PhysicsWorld::Impl {
    static constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;
    // A volume is carried by a body that is not in the world.
    static constexpr std::uint32_t kBodyOutsideWorld = 0xFFFFFFFEu;
    // A stalled frame of several seconds still ends; its sub-steps just grow past the fixed step.
    static constexpr int kMaxSubSteps = 250;
    // Samples of one sub-step's motion of a pair; a sliver grazed by a very fast volume may be
    // missed.
    static constexpr int kMaxSamples = 64;
    static constexpr float kMinSpacing = 0.005f;
    // Widened bounds: all round by a share of the thinner side, at most an absolute margin, and
    // ahead by some steps of its motion, so that a drifting crowd asks the grid rarely.
    static constexpr float kWideShare = 0.05f;
    static constexpr float kWideMost = 0.1f;
    static constexpr float kWideSteps = 8.0f;
    // How far ahead the loops over volumes, pairs and events fetch what they will read: a
    // crowd's objects lie all over the heap, and the loops are short enough to wait on every one.
    static constexpr std::size_t kAhead = 8;
    // What a core's own caches hold of records read in no useful order, with room for the rest
    // of a step's data.
    static constexpr std::size_t kCacheResident = 256 * 1024;
    static void prefetch(const void* p) { __builtin_prefetch(p); }
    static bool finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

    struct Pose {
        glm::vec3 center{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    // ---- Kept while a volume lives, by slot.

    // A volume in the world and the body carrying it: what every step reads and writes of it,
    // in one cache line, as a crowd's records are streamed through at every step.
    struct alignas(64) Member {
        Trigger* trigger = nullptr;  // null: a free slot
        Body* body = nullptr;
        Pose lastPose;
        std::uint32_t serial = 0;  // 0 is never issued
        std::uint32_t bodySlot = kNoSlot;
        bool hasLastPose = false;  // took part in the last step, which left it at `lastPose`
        // What trigger->body() said, kept while it cannot change: a body on its own object
        // leaves with that object, and a root object gains one only through add(Body&).
        bool bodyKnown = false;
        bool ownBody = false;
    };
    static_assert(sizeof(Member) == 64);
    // Who hears a volume's events: only their delivery reads it.
    struct Audience {
        // Its serial when added, which dropping its overlaps does not renew: while the slot holds
        // it, the slot holds this very volume.
        std::uint32_t firstSerial = 0;
        // Which components of its object are behaviours, for the first `scanned` of them (at
        // most 64): components are only ever appended, so the answer holds.
        std::uint16_t scanned = 0;
        std::uint64_t behaviours = 0;
    };
    // One side of the kept pairs as their test reads it: half a cache line, so that a crowd's
    // records stay near however its pairs are ordered.
    struct alignas(32) PairSide {
        glm::vec3 end;
        float radius;
        // A simply moving sphere: half its radius less how far it moved. Two whose rooms add up
        // to zero or more closed in slower than touched() samples, and its one sample is the end
        // pose. Minus infinity for any other volume.
        float room;
        std::uint32_t body;        // as in Travel
        std::uint32_t serial = 0;  // of the volume that took part in the last step; 0: none did
        // Its serial while its widened bounds stand as they were, 0 when they were made anew this
        // step: one compare then tells a pair that both sides took part and neither widened.
        std::uint32_t standing = 0;
        bool rewidened() const { return standing != serial; }
    };
    static_assert(sizeof(PairSide) == 32);
    // A volume's widened bounds and where this step put its records.
    struct Widening {
        // Held while it takes part in every step, as only then are all the pairs they meet in
        // the pair list.
        collide::Rect wide{};
        std::uint32_t activeIndex = 0;  // its place in this step's active list
        std::uint32_t formerIndex = 0;  // where its widened bounds of the last step went, if rewidened
    };

    // ---- Kept between steps.

    // Two volumes whose widened bounds met: tested every step while they do.
    struct Pair {
        // Serials of its sides, the lower first, compared as they are with each side's record.
        std::uint32_t low, high;
        // Slots of the lower and the higher serial; with the flag in the slot's spare bit, a
        // crowd's pair list is a quarter shorter to stream through every step.
        std::uint32_t a;
        std::uint32_t b : 31;
        std::uint32_t touching : 1;  // after the last step
        // Sorting by it orders pairs by their sides' serials.
        std::uint64_t order() const { return (std::uint64_t{low} << 32) | high; }
    };
    static_assert(sizeof(Pair) == 16);
    // An entry or exit waiting for dispatchEvents(): its sides by slot, first serial and serial
    // at the time, as the members are at hand and their objects are not.
    struct QueuedEvent {
        std::uint32_t a, b;
        std::uint32_t firstSerialA, firstSerialB;
        std::uint32_t serialA, serialB;
        bool enter;
    };

    // ---- Of one step, by place in its active list.

    // What the sampled pair test reads of an active volume, beside its Travel and its poses.
    struct Sweep {
        bool jumped;  // moved by a behaviour since the last step: its start pose is tested too
        bool turned;  // its rotation changed during the step
        float thinnest;
        float reach;
        glm::vec3 boundsHalf;   // of its bounds at the start rotation
        collide::Volume start;  // its shape as at the start of the step
    };
    // Where an active volume went over the step, as widening and the slow pair test read it, in
    // one cache line. Its swept bounds are this and its rectangle in sweptBounds.
    struct alignas(64) Travel {
        const GameObject* object;
        // Slot of the body carrying it; kNoSlot: none; kBodyOutsideWorld: one not in the world.
        std::uint32_t body;
        std::uint32_t slot, serial;
        glm::vec3 end;    // centre at the end of the step
        glm::vec3 moved;  // over the step
        float radius;
        float minY, maxY;
        bool simple;  // a sphere, one sub-step, not placed by hand nor turned: one sample may do
        bool still;   // a box, one sub-step, neither moved, placed by hand nor turned: the arena's sensors
    };
    static_assert(sizeof(Travel) == 64);
    // A kept pair whose answer changed in this step.
    struct PairChange {
        std::uint64_t order;
        std::uint32_t a, b;
        bool enter;
    };

    // Membership (PhysicsWorld.cpp).
    std::vector<Body*> bodies;  // by slot; null: a free slot
    std::vector<std::uint32_t> freeBodySlots;
    std::vector<Member> members;      // by slot
    std::vector<Audience> audiences;  // by slot
    std::vector<std::uint32_t> freeSlots;
    std::size_t triggerCount = 0;
    std::uint32_t nextSerial = 1;

    // The step (WorldStep.cpp), scratch kept for its capacity.
    std::vector<Sweep> sweeps;
    std::vector<Pose> poses;  // (sub-steps + 1) per active volume
    std::size_t stride = 1;
    // A bit by body slot: moved through this step with the poses of one of its volumes (the
    // body keeps which). Apart from the bodies, so that the loop over the others stays in cache.
    std::vector<std::uint64_t> moved;
    std::vector<Travel> travels;
    std::vector<collide::Rect> sweptBounds;
    std::vector<std::uint32_t> captured;  // active volumes whose poses come only from capture()

    // The kept pair list (PairList.cpp). As the last step's pair tests left it: exactly the
    // pairs of volumes of two objects that took part in that step and whose widened bounds met
    // at its end. A query then tells a new pair from a kept one by their widened bounds alone.
    std::vector<Pair> pairs;
    std::vector<PairSide> sides;        // by slot
    std::vector<Widening> widenings;    // by slot
    std::vector<collide::Rect> formerWide;   // of this step's rewidened volumes as of the last step
    std::vector<std::uint32_t> rewidened;   // active volumes that left their widened bounds
    std::vector<std::uint32_t> found;
    std::vector<PairChange> changes;
    // The widened bounds of the volumes taking part, by slot: moved only when they widen.
    collide::DynamicGrid grid;

    // Event delivery (EventDelivery.cpp).
    std::vector<QueuedEvent> queued;
    std::vector<QueuedEvent> delivering;

    Pose& pose(std::size_t i, std::size_t s) { return poses[i * stride + s]; }
    bool movedThisStep(std::uint32_t bodySlot) const { return (moved[bodySlot >> 6] >> (bodySlot & 63)) & 1u; }

    // Whether the slot still holds that volume under that serial, taking part.
    bool live(std::uint32_t slot, std::uint32_t serial) const {
        if (slot >= members.size()) return false;
        const Member& m = members[slot];
        return m.trigger && m.serial == serial && m.trigger->participating();
    }
    bool live(const Pair& p) const { return live(p.a, p.low) && live(p.b, p.high); }

    // The body carrying a member's volume, asked again only when it may have changed.
    const Body* bodyOf(Member& m, const GameObject& o) {
        // A body found on a parent may change with any reparenting: asked again every step.
        if (!m.bodyKnown || (!m.ownBody && (m.body || o.parent()))) {
            m.body = m.trigger->body();
            m.ownBody = m.body && &m.body->gameObject() == &o;
            m.bodySlot = m.ownBody ? m.body->slot_ : kNoSlot;
            m.bodyKnown = true;
        }
        return m.body;
    }

    // The step.
    void gather(int subSteps, float h);
    // One sub-step, the 60 Hz frame's case, has its loops over sub-steps unrolled.
    template <bool OneSubStep>
    void gatherVolumes(float h);
    void integrate(float h, bool last);
    void sweep(std::size_t i, std::size_t s, const Pose& now);
    void capture(std::size_t s);
    void settle(std::size_t i);
    void settleCaptured();
    // `root`: its object has no parent, so that its world pose is the local one.
    static void integrateBody(Body& b, Transform& t, float h, bool root);
    static void clearForces(Body& b);
    // Whether a pose is the one kept: a pose no one touched since.
    static bool samePose(const Pose& a, glm::vec3 center, glm::quat rotation);
    // A step of no time moves nothing, but forces pushed while paused must not pile up.
    void clearAllForces();

    // The kept pair list.
    void updatePairs();
    void widen();
    void addPair(std::uint32_t i, std::uint32_t j);
    // Tests every kept pair, drops those whose widened bounds parted and lists the changes.
    // Fetch: the records by slot outgrow the core's own cache, so each pair's are asked for
    // some pairs ahead; a small crowd's stay in it and pay nothing for that.
    template <bool Fetch>
    void testPairs();
    // Whether a pair touches when it is not two simply moving spheres that one sample settles.
    bool touchingSlowly(std::uint32_t i, std::uint32_t j);
    bool touched(std::size_t i, std::size_t j);
    static std::optional<bool> touchedStill(const Travel& sphere, const Sweep& box);

    // Event delivery.
    void queueEvents();
    void deliver(Trigger& self, std::uint32_t serial, Trigger& other, bool enter);
    std::uint64_t behavioursOf(std::uint32_t slot, const GameObject& o);
};

}  // namespace engine
