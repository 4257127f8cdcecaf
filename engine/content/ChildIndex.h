#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class GameObject;
class Scene;

// Objects by name for an assembly that looks many of them up (overrides of copied children,
// references by path): each object's children are indexed on the first look-up, so that a scene
// of n objects is assembled in time linear in n, where a scan of the siblings per look-up is not.
class ChildIndex {
public:
    explicit ChildIndex(const Scene& scene);

    // The first child of PARENT named NAME, as GameObject::child finds it.
    GameObject* child(const GameObject& parent, std::string_view name);
    // The object at "/a/b", as Scene::findPath finds it.
    GameObject* path(std::string_view path);
    // PARENT may have been indexed before CHILD was made and named: keep the index whole.
    void added(GameObject& child);

private:
    using ByName = std::unordered_map<std::string, GameObject*>;
    const Scene& scene_;
    std::unordered_map<const GameObject*, ByName> children_;
    std::unordered_map<std::string, std::vector<GameObject*>> roots_;  // live roots, in creation order
    bool rootsIndexed_ = false;
};

}  // namespace engine
