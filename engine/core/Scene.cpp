/*
 * Takes game objects through their life: made, live, updated, destroyed. make() gives an object
 * its slot in objects_; goLiveRec() enters it in the tag index and the behaviour list, called from
 * start() or, in a running scene, from create() and instantiate(). Destroy requests only queue a
 * handle; destroyDue() carries them out, and destroyNow() takes the whole subtree out of these
 * lists before freeing it. sceneIndex_, tagIndex_ and updateIndex_ mirror positions in the lists,
 * so code that moves an entry must rewrite its index.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

#include "engine/core/Behaviour.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
// Destroy requests and waits compare game time with a small margin against float sums.
constexpr double kTimeMargin = 1e-5;
}

Scene::Scene(Runtime& runtime, std::string name, int buildIndex)
    : runtime_(&runtime), name_(std::move(name)), buildIndex_(buildIndex), scheduler_(runtime.time) {
    // Runs before the scene holds any object. Without an equipScene physics_ stays null, and
    // physics() must not be called.
    if (runtime.equipScene) runtime.equipScene(*this);
}

Scene::~Scene() {
    // Sequences first: their frames may hold references into the objects.
    scheduler_.clear();
    objects_.clear();
    // After the objects: their volumes and bodies leave the world as they go.
    physicsOwner_.reset();
    physics_ = nullptr;
}

GameObject& Scene::make(std::string name, GameObject* parent, bool asTemplate) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name), asTemplate));
    GameObject& o = *objects_.back();
    // Lets destroyNow() unlink the object without searching objects_.
    o.sceneIndex_ = objects_.size() - 1;
    if (parent) {
        o.parent_ = parent;
        parent->children_.push_back(&o);
    }
    return o;
}

GameObject& Scene::create(std::string name, GameObject* parent) {
    // A child of a template is a template too, whatever the caller had in mind.
    GameObject& o = make(std::move(name), parent, parent ? parent->template_ : false);
    // Under a parent that is not live yet the object waits: goLiveRec() reaches it when the parent
    // goes live.
    if (started_ && !o.template_ && (!parent || parent->live_)) goLive(o);
    return o;
}

GameObject& Scene::createTemplate(std::string name, GameObject* parent) { return make(std::move(name), parent, true); }

void Scene::addTemplateName(const std::string& name, GameObject& root) { templates_[name] = &root; }

GameObject* Scene::templateNamed(std::string_view name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : it->second;
}

void Scene::start() {
    if (started_) return;
    // Set before the creation steps run, so that objects they create go live at once through
    // create() or instantiate().
    started_ = true;
    std::vector<GameObject*> order;
    // Snapshot: creation steps may spawn more objects, which go live on their own.
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (!o->template_ && !o->parent_ && !o->live_) roots.push_back(o.get());
    for (GameObject* r : roots) goLiveRec(*r, order);
    // The collected changes are not passed on: createBehaviours() gives shown objects their first
    // onActivation(true) itself.
    std::vector<GameObject*> changed;
    for (GameObject* r : roots) r->refreshActive(true, changed);
    createBehaviours(order);
}

void Scene::goLive(GameObject& root) {
    std::vector<GameObject*> order;
    goLiveRec(root, order);
    std::vector<GameObject*> changed;
    // The shown state must be settled before the creation steps, which are skipped on hidden
    // objects. A root without a parent counts as being under a shown one.
    root.refreshActive(root.parent_ ? root.parent_->activeInHierarchy_ : true, changed);
    createBehaviours(order);
}

void Scene::goLiveRec(GameObject& o, std::vector<GameObject*>& order) {
    // Stops at a live object or a template together with everything below it, so nothing is
    // indexed twice.
    if (o.live_ || o.template_) return;
    o.live_ = true;
    indexTag(o);
    order.push_back(&o);
    for (auto& c : o.components_) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
            // Hidden objects' behaviours are listed as well; updateBehaviours() checks on each
            // pass whether they are shown.
            b->updateIndex_ = behaviours_.size();
            behaviours_.push_back(b);
        }
    }
    for (GameObject* c : o.children_) goLiveRec(*c, order);
}

void Scene::createBehaviours(const std::vector<GameObject*>& order) {
    // Every object of the tree exists before any creation step runs.
    for (GameObject* o : order)
        for (auto& c : o->components_) c->onLive();
    for (GameObject* o : order) {
        if (o->destroyed_) continue;
        // Counting by index rereads the size, so a component appended by a creation step is still
        // reached and no iterator goes stale.
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            // A creation step may hide the object (or a parent): the rest then waits for showing.
            if (!o->activeInHierarchy_) break;
            o->components_[i]->onActivation(true);
        }
    }
}

void Scene::onActivationChanged(std::vector<GameObject*>& changed) {
    // Record the state each object changed to: a hook may flip it back before we get there,
    // and then the newer change has already been delivered.
    std::vector<std::pair<GameObject*, bool>> states;
    states.reserve(changed.size());
    for (GameObject* o : changed) states.emplace_back(o, o->activeInHierarchy_);
    for (auto& [o, shown] : states) {
        if (o->destroyed_) continue;
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            if (o->activeInHierarchy_ != shown) break;
            o->components_[i]->onActivation(shown);
        }
    }
}

void Scene::indexTag(GameObject& o) {
    auto& list = byTag_[o.tag_];
    o.tagIndex_ = list.size();
    list.push_back(&o);
}

void Scene::unindexTag(GameObject& o, const std::string& tag) {
    auto it = byTag_.find(tag);
    if (it == byTag_.end()) return;
    auto& list = it->second;
    const std::size_t i = o.tagIndex_;
    // An object that is not at its recorded place under this tag is left alone.
    if (i >= list.size() || list[i] != &o) return;
    // The last entry fills the hole, so removal costs no shifting but changes the order: taking A
    // out of [A, B, C] leaves [C, B], and C's tagIndex_ becomes 0.
    list[i] = list.back();
    list[i]->tagIndex_ = i;
    list.pop_back();
}

void Scene::onTagChanged(GameObject& o, const std::string& oldTag) {
    // An object that is not live has no entry yet; goLiveRec() indexes it later under the tag it
    // has by then.
    if (!o.live_ || o.destroyed_) return;
    unindexTag(o, oldTag);
    indexTag(o);
}

GameObject* Scene::find(std::string_view name) const {
    for (auto& o : objects_)
        if (o->activeInHierarchy_ && !o->destroyed_ && o->name_ == name) return o.get();
    return nullptr;
}

GameObject* Scene::findWithTag(std::string_view tag) const {
    auto it = byTag_.find(tag);
    if (it == byTag_.end()) return nullptr;
    // The list keeps no age order after removals, so with several shown matches the one returned
    // is not necessarily the oldest. An object waiting for its destroy time is still found.
    for (GameObject* o : it->second)
        if (o->activeInHierarchy_) return o;
    return nullptr;
}

std::vector<GameObject*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    auto it = byTag_.find(tag);
    if (it == byTag_.end()) return out;
    for (GameObject* o : it->second)
        if (o->activeInHierarchy_) out.push_back(o);
    return out;
}

std::size_t Scene::countWithTag(std::string_view tag) const {
    auto it = byTag_.find(tag);
    if (it == byTag_.end()) return 0;
    return static_cast<std::size_t>(std::count_if(it->second.begin(), it->second.end(),
                                                  [](GameObject* o) { return o->activeInHierarchy_; }));
}

GameObject* Scene::findPath(std::string_view path) const {
    if (path.empty() || path.front() != '/') return nullptr;
    std::vector<std::string_view> parts;
    std::size_t pos = 1;
    // "/a/b" gives "a" and then "b", where the missing slash is clamped to the path's end. The <=
    // lets "/" yield one empty part, so parts[0] exists below; a trailing slash likewise adds an
    // empty last part.
    while (pos <= path.size()) {
        const std::size_t next = std::min(path.find('/', pos), path.size());
        parts.push_back(path.substr(pos, next - pos));
        pos = next + 1;
    }
    for (auto& o : objects_) {
        if (o->parent_ || o->template_ || o->destroyed_ || o->name_ != parts[0]) continue;
        GameObject* cur = o.get();
        // If several roots share the first name, each is tried until one holds the full path.
        for (std::size_t i = 1; cur && i < parts.size(); ++i) cur = cur->child(parts[i]);
        if (cur) return cur;
    }
    return nullptr;
}

// Works in two passes: the first builds all objects with empty components, the second copies the
// fields. A reference may point to an object further on in the tree, so every copy must be in the
// map before references are redirected.
GameObject& Scene::copyTree(GameObject& original, GameObject* parent, bool asTemplate) {
    std::unordered_map<const GameObject*, GameObject*> map;
    std::vector<std::pair<GameObject*, GameObject*>> pairs;
    std::function<GameObject&(GameObject&, GameObject*)> build = [&](GameObject& src, GameObject* p) -> GameObject& {
        GameObject& dst = make(src.name_, p, asTemplate);
        dst.tag_ = src.tag_;
        dst.activeSelf_ = src.activeSelf_;
        dst.transform_.setLocalPosition(src.transform_.localPosition());
        dst.transform_.setLocalRotation(src.transform_.localRotation());
        dst.transform_.setLocalScale(src.transform_.localScale());
        for (auto& c : src.components_) {
            auto made = c->makeEmpty();
            made->owner_ = &dst;
            made->index_ = static_cast<std::uint16_t>(dst.components_.size());
            dst.components_.push_back(std::move(made));
        }
        map[&src] = &dst;
        pairs.emplace_back(&src, &dst);
        // Copy the list first: building may not touch src's children, but stay safe if src is dst's ancestor.
        std::vector<GameObject*> kids = src.children_;
        for (GameObject* k : kids) build(*k, &dst);
        return dst;
    };
    GameObject& root = build(original, parent);
    auto remap = [&](RefBase& r) {
        GameObject* target = r.object();
        if (!target) return;
        auto it = map.find(target);
        // The component index carries over because build() makes the components in the original's
        // order. References to objects outside the tree keep their target.
        if (it != map.end()) r.assign(it->second->handle_, r.componentIndex());
    };
    for (auto& [src, dst] : pairs)
        for (std::size_t i = 0; i < src->components_.size(); ++i)
            copyFields(*src->components_[i], *dst->components_[i], remap);
    return root;
}

GameObject* Scene::instantiate(GameObject& original, glm::vec3 position, glm::quat rotation, GameObject* parent) {
    if (original.destroyed_) return nullptr;
    GameObject& copy = copyTree(original, parent, false);
    // Placed before going live, so creation steps already see the final position and rotation.
    copy.transform_.setPosition(position);
    copy.transform_.setRotation(rotation);
    if (started_ && (!parent || parent->live_)) goLive(copy);
    return &copy;
}

void Scene::destroy(GameObject& o, float delay) {
    if (o.destroyed_) return;
    // A negative delay counts as zero. At time 10 a delay of 5 gives 15; a second request with
    // delay 1 moves it to 11, and a third with delay 3 changes nothing.
    const double due = runtime_->time.time + static_cast<double>(std::max(0.0f, delay));
    if (o.destroyAt_ < 0.0) {
        o.destroyAt_ = due;
        // A handle, not a pointer, because the object may be freed earlier along with its parent.
        pendingDestroy_.push_back(o.handle_);
    } else if (due < o.destroyAt_) {
        o.destroyAt_ = due;
    }
}

bool Scene::destroyRequested(const GameObject& o) const { return o.destroyAt_ >= 0.0; }

void Scene::destroyDue() {
    // Closing the gaps walks every behaviour: only once they are a good share of the list.
    if (behaviourGaps_ * 4 > behaviours_.size()) {
        std::size_t n = 0;
        for (Behaviour* b : behaviours_) {
            if (!b) continue;
            b->updateIndex_ = n;
            behaviours_[n++] = b;
        }
        behaviours_.resize(n);
        behaviourGaps_ = 0;
    }
    if (pendingDestroy_.empty()) return;
    const double now = runtime_->time.time + kTimeMargin;
    std::vector<ObjectHandle> due;
    std::size_t keep = 0;
    for (ObjectHandle h : pendingDestroy_) {
        GameObject* o = detail::resolve(h);
        if (!o) continue;
        if (o->destroyAt_ <= now) {
            due.push_back(h);
        } else {
            pendingDestroy_[keep++] = h;
        }
    }
    // The queue is settled before anything is destroyed, since an onDead() hook may call destroy()
    // and append to it. Such requests wait for the next call.
    pendingDestroy_.resize(keep);
    for (ObjectHandle h : due) {
        // A parent earlier in the list may already have taken this one with it.
        if (GameObject* o = detail::resolve(h)) destroyNow(*o);
    }
}

void Scene::destroyNow(GameObject& root) {
    std::vector<GameObject*> subtree;
    std::function<void(GameObject&)> collect = [&](GameObject& o) {
        subtree.push_back(&o);
        for (GameObject* c : o.children_) collect(*c);
    };
    collect(root);
    // The hooks run for the whole subtree while all its objects still exist; memory is freed only
    // in the last loop.
    for (GameObject* o : subtree) {
        o->destroyed_ = true;
        if (!o->live_) continue;
        for (auto& c : o->components_) {
            c->onDead();
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                if (b->updateIndex_ < behaviours_.size() && behaviours_[b->updateIndex_] == b) {
                    // Emptied rather than erased, so the places of the other behaviours stay valid
                    // until destroyDue() closes the gaps.
                    behaviours_[b->updateIndex_] = nullptr;
                    ++behaviourGaps_;
                }
            }
        }
        unindexTag(*o, o->tag_);
    }
    if (root.parent_) {
        auto& sib = root.parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &root), sib.end());
    }
    // Only a template root can have names to drop. A name may point to any object in the subtree,
    // not just its root.
    for (auto it = templates_.begin(); root.template_ && it != templates_.end();) {
        if (std::find(subtree.begin(), subtree.end(), it->second) != subtree.end()) {
            it = templates_.erase(it);
        } else {
            ++it;
        }
    }
    // Free children before parents: each is unlinked from the object list by swapping the last in.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* o = *it;
        const std::size_t i = o->sceneIndex_;
        // Held until the end of the pass, so objects_ is consistent again when the destructor
        // runs. Removing B from [A, B, C, D] moves D to place 1 and rewrites its sceneIndex_.
        std::unique_ptr<GameObject> doomed = std::move(objects_[i]);
        if (i + 1 != objects_.size()) {
            objects_[i] = std::move(objects_.back());
            objects_[i]->sceneIndex_ = i;
        }
        objects_.pop_back();
    }
}

void Scene::updateBehaviours() {
    const long long frame = runtime_->time.frameCount;
    // Fixed up front: behaviours added during the pass are appended beyond n and get no update in
    // this one.
    const std::size_t n = behaviours_.size();
    // A crowd's behaviours and objects lie all over the heap.
    constexpr std::size_t kAhead = 4;
    const auto each = [this, n](std::size_t k, auto&& fetch) {
        // Looking ahead can run past the end of the list or hit a gap.
        if (k < n && behaviours_[k]) fetch(*behaviours_[k]);
    };
    for (std::size_t i = 0; i < n; ++i) {
        prefetchCrowd(i, kAhead, each);
        Behaviour* b = behaviours_[i];
        // A behaviour created in this frame gets its first update in a later one.
        if (!b || b->noStep_ || !b->enabled || !b->created_ || b->createdFrame_ == frame) continue;
        if (!b->gameObject().activeInHierarchy_) continue;
        b->onUpdate();
    }
}

std::size_t Scene::liveCount() const {
    return static_cast<std::size_t>(std::count_if(objects_.begin(), objects_.end(),
                                                  [](const auto& o) { return o->live_ && !o->destroyed_; }));
}

}  // namespace engine
