// Entries and exits, from the pair list's changes to the behaviours of both sides.
//
// Needs: the changes of the last pair test (PairList.cpp) and the members and audiences by slot.
// Assumes: components are only ever appended to an object; handlers may spawn, destroy, hide,
// reparent or switch volumes off, and may add components, but never reach the queue.
// How it works: queueEvents() sorts the changes by their sides' serials, so that a replay sees
// them in one order, and queues each under both sides' slots and serials. dispatchEvents()
// takes the queue, finds each side by slot and first serial (a slot reused by another volume
// does not match), and tells the behaviours of the side's object, then those of the object of
// the body carrying it when that is another. A side whose serial changed, or that stopped
// taking part, hears nothing more, asked after every handler.
#include <algorithm>
#include <bit>

#include "engine/core/Behaviour.h"
#include "engine/physics/WorldRecords.h"

namespace engine {

void PhysicsWorld::Impl::queueEvents() {
    // In the order of the pairs' sides, as a replay must see them.
    std::sort(changes.begin(), changes.end(), [](const PairChange& x, const PairChange& y) { return x.order < y.order; });
    for (const PairChange& c : changes) {
        queued.push_back({c.a, c.b, audiences[c.a].firstSerial, audiences[c.b].firstSerial, static_cast<std::uint32_t>(c.order >> 32),
                          static_cast<std::uint32_t>(c.order), c.enter});
    }
}

std::uint64_t PhysicsWorld::Impl::behavioursOf(std::uint32_t slot, const GameObject& o) {
    Audience& p = audiences[slot];
    const std::size_t n = std::min<std::size_t>(o.components().size(), 64);
    for (; p.scanned < n; ++p.scanned)
        if (dynamic_cast<Behaviour*>(o.componentAt(p.scanned))) p.behaviours |= std::uint64_t{1} << p.scanned;
    return p.behaviours;
}

void PhysicsWorld::Impl::deliver(Trigger& self, std::uint32_t serial, Trigger& other, bool enter) {
    // Whether the rest may still hear: a handler may hide this side or switch its volume off.
    // Only a handler can, so this is asked after each one (and before the first).
    const auto hearing = [&] { return self.slot_ != kNoSlot && live(self.slot_, serial); };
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
            for (std::uint64_t known = behavioursOf(self.slot_, o); known != 0; known &= known - 1)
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
    const Body* body = bodyOf(members[self.slot_], own);
    if (body && &body->gameObject() != &own) tell(body->gameObject(), false);
}

void PhysicsWorld::dispatchEvents() {
    Impl& w = *impl_;
    // Handlers may spawn, hide or switch volumes off, but they cannot reach this list.
    w.delivering.swap(w.queued);
    // A volume leaves its slot when its object dies: a slot that still holds the volume first
    // issued that serial is the one queued.
    auto triggerAt = [&w](std::uint32_t slot, std::uint32_t firstSerial) -> Trigger* {
        if (slot >= w.members.size() || w.audiences[slot].firstSerial != firstSerial) return nullptr;
        return w.members[slot].trigger;
    };
    // A crowd's events name objects all over the heap, and each handler reads its own object
    // and the other's: both sides are fetched some events ahead, their objects' parts once the
    // volumes have arrived.
    const auto each = [&w](std::size_t k, auto&& fetch) {
        if (k >= w.delivering.size()) return;
        for (const std::uint32_t slot : {w.delivering[k].a, w.delivering[k].b})
            if (slot < w.members.size() && w.members[slot].trigger) fetch(*w.members[slot].trigger);
    };
    const std::size_t count = w.delivering.size();
    for (std::size_t k = 0; k < count; ++k) {
        prefetchCrowd(k, Impl::kAhead, each);
        const Impl::QueuedEvent& e = w.delivering[k];
        Trigger* ta = triggerAt(e.a, e.firstSerialA);
        Trigger* tb = triggerAt(e.b, e.firstSerialB);
        if (!ta || !tb) continue;
        w.deliver(*ta, e.serialA, *tb, e.enter);
        w.deliver(*tb, e.serialB, *ta, e.enter);
    }
    w.delivering.clear();
}

}  // namespace engine
