/*
 * Keeps the process-wide table that turns handles into objects, and carries out the changes to an
 * object's tag, components, shown flag and parent. An object takes its handle when constructed and
 * gives it up when destroyed. A change of flag or parent on a live object first updates the whole
 * subtree, then reports the flipped objects to the scene in one call; before that, only the
 * object's own state changes.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
// Every object of the process has a slot; a serial that is never reused tells a stale handle.
struct ObjectTable {
    struct Slot {
        GameObject* object = nullptr;
        std::uint32_t serial = 0;
    };
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty
    std::vector<std::uint32_t> free;
    std::uint32_t nextSerial = 1;

    // Freed slots are reused before the table grows. If slot 5 held serial 9 and its next object
    // gets serial 12, the old handle {5, 9} no longer resolves.
    ObjectHandle add(GameObject* o) {
        std::uint32_t slot;
        if (!free.empty()) {
            slot = free.back();
            free.pop_back();
        } else {
            slot = static_cast<std::uint32_t>(slots.size());
            slots.emplace_back();
        }
        const std::uint32_t serial = nextSerial++;
        // Serial 0 marks an empty slot, so the counter skips it on wrapping.
        if (nextSerial == 0) nextSerial = 1;
        slots[slot] = {o, serial};
        return {slot, serial};
    }
    // Clearing the slot resets its serial, so a second call with the same handle stops at the
    // check and cannot put the slot on the free list twice.
    void remove(ObjectHandle h) {
        if (h.slot == 0 || h.slot >= slots.size() || slots[h.slot].serial != h.serial) return;
        slots[h.slot] = {};
        free.push_back(h.slot);
    }
    GameObject* resolve(ObjectHandle h) const {
        if (h.serial == 0 || h.slot >= slots.size()) return nullptr;
        const Slot& s = slots[h.slot];
        return s.serial == h.serial ? s.object : nullptr;
    }
};

ObjectTable& table() {
    static ObjectTable t;
    return t;
}
}  // namespace

namespace detail {
// An object marked destroyed keeps its slot until its destructor runs, yet already resolves to
// null here.
GameObject* resolve(ObjectHandle h) {
    GameObject* o = table().resolve(h);
    return (o && !o->destroyed()) ? o : nullptr;
}
Component* componentAt(GameObject* o, std::uint16_t index) { return o ? o->componentAt(index) : nullptr; }
ObjectHandle handleOf(const GameObject& o) { return o.handle(); }
std::uint16_t indexOf(const Component& c) { return c.index_; }
GameObject& ownerOf(const Component& c) { return *c.owner_; }
}  // namespace detail

GameObject::GameObject(Scene& scene, std::string name, bool isTemplate)
    : scene_(&scene), name_(std::move(name)), template_(isTemplate), transform_(*this) {
    handle_ = table().add(this);
}

GameObject::~GameObject() { table().remove(handle_); }

void GameObject::setTag(std::string t) {
    if (t == tag_) return;
    // Saved because tag() already gives the new tag when the scene is told.
    std::string old = std::move(tag_);
    tag_ = std::move(t);
    scene_->onTagChanged(*this, old);
}

GameObject* GameObject::child(std::string_view n) const {
    for (GameObject* c : children_)
        if (c->name_ == n) return c;
    return nullptr;
}

Component& GameObject::addComponent(std::unique_ptr<Component> c) {
    // Owner and index are set before the hooks below, which may already ask for the object.
    c->owner_ = this;
    c->index_ = static_cast<std::uint16_t>(components_.size());
    components_.push_back(std::move(c));
    Component& added = *components_.back();
    if (live_) {
        added.onLive();
        if (activeInHierarchy_) added.onActivation(true);
    }
    return added;
}

// Collects only objects whose flag flipped, parents before children. A child with its own flag off
// stays out of the list when its parent is shown.
void GameObject::refreshActive(bool parentActive, std::vector<GameObject*>& changed) {
    const bool now = !template_ && live_ && activeSelf_ && parentActive;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        changed.push_back(this);
    }
    for (GameObject* c : children_) c->refreshActive(now, changed);
}

void GameObject::setActive(bool shown) {
    if (shown == activeSelf_) return;
    activeSelf_ = shown;
    if (!live_) return;
    std::vector<GameObject*> changed;
    // A root counts as having a shown parent.
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true, changed);
    scene_->onActivationChanged(changed);
}

void GameObject::setParent(GameObject* p, bool keepWorld) {
    if (p == parent_ || p == this) return;
    for (GameObject* a = p; a; a = a->parent_)
        if (a == this) return;  // would make a cycle
    // Read under the old parent, to be written back under the new one.
    const glm::vec3 wp = transform_.position();
    const glm::quat wr = transform_.rotation();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = p;
    if (p) p->children_.push_back(this);
    if (keepWorld) {
        transform_.setPosition(wp);
        transform_.setRotation(wr);
    }
    if (live_) {
        std::vector<GameObject*> changed;
        refreshActive(parent_ ? parent_->activeInHierarchy_ : true, changed);
        scene_->onActivationChanged(changed);
    }
}

std::string GameObject::path() const {
    std::string p;
    // Prepends while climbing: "/c", then "/b/c", then "/a/b/c".
    for (const GameObject* o = this; o; o = o->parent_) p = "/" + o->name_ + p;
    return p;
}

}  // namespace engine
