#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

namespace detail {
// Whether a component is of class T. Whether one dynamic class is a T never changes, so each
// class pays for the dynamic_cast once (a miss compares type names as text); per thread, so
// that no lock is needed.
template <class T>
bool isA(const Component& c) {
    thread_local std::unordered_map<const std::type_info*, bool> known;
    const std::type_info* type = &typeid(c);
    auto it = known.find(type);
    if (it == known.end()) it = known.emplace(type, dynamic_cast<const T*>(&c) != nullptr).first;
    return it->second;
}
}  // namespace detail

// An object of a scene: name, one tag, a shown flag, a transform, components and children.
// The scene owns every object; parents and children point at each other without owning.
class GameObject {
public:
    GameObject(Scene& scene, std::string name, bool isTemplate);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t);
    bool compareTag(std::string_view t) const { return tag_ == t; }

    // The shown flag of this object alone.
    bool activeSelf() const { return activeSelf_; }
    // Shown in play: this object and all its parents are shown (templates never are).
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Showing and hiding take effect at once.
    void setActive(bool shown);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    GameObject* child(std::string_view name) const;
    // Reparents, keeping the world position and rotation when keepWorld is set.
    void setParent(GameObject* parent, bool keepWorld = true);

    Scene& scene() const { return *scene_; }
    bool isTemplate() const { return template_; }
    bool destroyed() const { return destroyed_; }
    ObjectHandle handle() const { return handle_; }

    template <class T>
    T* getComponent() const {
        for (auto& c : components_) {
            if constexpr (std::is_base_of_v<Component, T>) {
                if (detail::isA<T>(*c)) return static_cast<T*>(c.get());
            } else if (auto* t = dynamic_cast<T*>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    T* getComponentInChildren() const {
        if (T* t = getComponent<T>()) return t;
        for (GameObject* c : children_)
            if (T* t = c->getComponentInChildren<T>()) return t;
        return nullptr;
    }
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        return static_cast<T&>(addComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component& addComponent(std::unique_ptr<Component> c);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Component* componentAt(std::size_t i) const { return i < components_.size() ? components_[i].get() : nullptr; }

    // Cache hints for the loops over a crowd, whose objects lie all over the heap, each asked
    // once the one before has arrived: the object itself from its tag through its component
    // list, then the list, then its first components, which its behaviours and volumes read.
    void prefetch() const { prefetchRange(this, &components_ + 1); }
    // What a physics step reads: the shown flags, the transform and the family.
    void prefetchPose() const { prefetchRange(&activeSelf_, &children_ + 1); }
    void prefetchComponentList() const { __builtin_prefetch(components_.data()); }
    void prefetchComponents() const {
        const std::size_t n = components_.size() < kPrefetchedComponents ? components_.size() : kPrefetchedComponents;
        for (std::size_t i = 0; i < n; ++i) __builtin_prefetch(components_[i].get());
    }
    static constexpr std::size_t kPrefetchedComponents = 4;

    // Path from the scene root, "/a/b/c"; names are not unique, so the first match wins on lookup.
    std::string path() const;

private:
    // Every cache line from `from` up to (not including) `to`.
    static void prefetchRange(const void* from, const void* to) {
        const auto* end = static_cast<const char*>(to);
        for (const auto* at = static_cast<const char*>(from); at < end; at += 64) __builtin_prefetch(at);
        __builtin_prefetch(end - 1);
    }
    friend class Scene;
    void refreshActive(bool parentActive, std::vector<GameObject*>& changed);

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool template_;
    bool live_ = false;        // joined the running scene (creation may still wait for showing)
    bool destroyed_ = false;
    Transform transform_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    ObjectHandle handle_{};
    std::size_t sceneIndex_ = 0;   // position in the scene's object list
    std::size_t tagIndex_ = 0;     // position in the scene's list of objects with this tag
    double destroyAt_ = -1.0;      // game time of the earliest destroy request; below 0: none
};

inline Transform& Component::transform() const { return owner_->transform(); }
inline Scene& Component::scene() const { return owner_->scene(); }

// For a loop over the components of a crowd, at its place `i`: fetches what it will read of
// those `ahead` to `4 * ahead` places on, a stage at a time, each once the one before has
// arrived (the component, its object, the object's component list, its first components).
// `each(k, fetch)` calls fetch on the component(s) at place k, if there are any.
template <class Each>
void prefetchCrowd(std::size_t i, std::size_t ahead, Each&& each) {
    each(i + 4 * ahead, [](const Component& c) { __builtin_prefetch(&c); });
    each(i + 3 * ahead, [](const Component& c) { c.gameObject().prefetch(); });
    each(i + 2 * ahead, [](const Component& c) { c.gameObject().prefetchComponentList(); });
    each(i + ahead, [](const Component& c) { c.gameObject().prefetchComponents(); });
}

}  // namespace engine
