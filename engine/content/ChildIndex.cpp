/*
 * Looks objects up by name in maps filled on first use, one per parent for its children and one
 * for the roots. The assembler reports each later child through added, once it is named; a child
 * renamed after that is not filed again.
 */
#include "engine/content/ChildIndex.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

ChildIndex::ChildIndex(const Scene& scene) : scene_(scene) {}

GameObject* ChildIndex::child(const GameObject& parent, std::string_view name) {
    auto [it, fresh] = children_.try_emplace(&parent);
    if (fresh) {
        // try_emplace keeps the first of two children with the same name.
        for (GameObject* c : parent.children()) it->second.try_emplace(c->name(), c);
    }
    const auto found = it->second.find(std::string(name));
    return found == it->second.end() ? nullptr : found->second;
}

void ChildIndex::added(GameObject& child) {
    if (!child.parent()) return;
    if (auto it = children_.find(child.parent()); it != children_.end()) it->second.try_emplace(child.name(), &child);
}

GameObject* ChildIndex::path(std::string_view path) {
    if (path.empty() || path.front() != '/') return nullptr;
    if (!rootsIndexed_) {
        // Roots made after this point are not found.
        rootsIndexed_ = true;
        for (const auto& o : scene_.objects()) {
            if (!o->parent() && !o->isTemplate() && !o->destroyed()) roots_[o->name()].push_back(o.get());
        }
    }
    std::vector<std::string_view> parts;
    // "/a/b" gives "a" and "b"; "/" alone gives one empty part, so parts[0] exists.
    for (std::size_t pos = 1; pos <= path.size();) {
        const std::size_t next = std::min(path.find('/', pos), path.size());
        parts.push_back(path.substr(pos, next - pos));
        pos = next + 1;
    }
    const auto roots = roots_.find(std::string(parts[0]));
    if (roots == roots_.end()) return nullptr;
    // The first root of that name through which the whole path leads.
    for (GameObject* cur : roots->second) {
        for (std::size_t i = 1; cur && i < parts.size(); ++i) cur = child(*cur, parts[i]);
        if (cur) return cur;
    }
    return nullptr;
}

}  // namespace engine
