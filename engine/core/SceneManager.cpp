/*
 * Scene changes happen in two steps: load() only checks and records a name, and applyPending()
 * performs the change through loadNow(). The catalog supplies the builder, and the scene's build
 * number is its place in build_. The new scene is built in full before the old one is dropped, so
 * a failed build leaves the current scene in place.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

void SceneCatalog::add(const std::string& name, SceneBuilder build, bool inBuild) {
    for (auto& [n, b] : scenes_) {
        if (n == name) {
            // Only the builder changes; inBuild is ignored here, so the name keeps its build
            // number or its lack of one.
            b = std::move(build);
            return;
        }
    }
    scenes_.emplace_back(name, std::move(build));
    // Scenes outside the build take no number: adding a (in), b (out) and c (in) gives 0, -1 and
    // 1.
    if (inBuild) build_.push_back(name);
}

bool SceneCatalog::contains(const std::string& name) const { return builder(name) != nullptr; }

const SceneBuilder* SceneCatalog::builder(const std::string& name) const {
    for (auto& [n, b] : scenes_)
        if (n == name) return &b;
    return nullptr;
}

int SceneCatalog::buildIndexOf(const std::string& name) const {
    auto it = std::find(build_.begin(), build_.end(), name);
    return it == build_.end() ? -1 : static_cast<int>(it - build_.begin());
}

std::vector<std::string> SceneCatalog::names() const {
    std::vector<std::string> out;
    for (auto& [n, b] : scenes_) out.push_back(n);
    return out;
}

SceneManager::SceneManager(Runtime& runtime) : runtime_(runtime) {}
SceneManager::~SceneManager() = default;

bool SceneManager::load(const std::string& name) {
    if (!catalog_.contains(name)) {
        runtime_.log.write("no scene named \"", name, "\"; nothing loaded");
        return false;
    }
    // A second request before applyPending() replaces the first.
    pending_ = name;
    return true;
}

bool SceneManager::load(int buildIndex) {
    const auto& order = catalog_.buildOrder();
    if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= order.size()) {
        runtime_.log.write("no scene with build number ", buildIndex, "; nothing loaded");
        return false;
    }
    pending_ = order[static_cast<std::size_t>(buildIndex)];
    return true;
}

bool SceneManager::applyPending() {
    if (!pending_) return true;
    const std::string name = *pending_;
    // Cleared before loading, so a load() made by the new scene's creation steps is kept for the
    // next call, and a failed load is not retried.
    pending_.reset();
    if (auto err = loadNow(name)) {
        runtime_.log.write("scene \"", name, "\" failed to load: ", *err);
        return false;
    }
    return true;
}

std::optional<std::string> SceneManager::loadNow(const std::string& name) {
    const SceneBuilder* build = catalog_.builder(name);
    if (!build) return "no scene named \"" + name + "\"";
    auto next = std::make_unique<Scene>(runtime_, name, catalog_.buildIndexOf(name));
    if (auto err = (*build)(*next)) return err;
    // The old scene goes first, with its sequences, so that nothing of it sees the new one.
    current_.reset();
    current_ = std::move(next);
    ++loads_;
    // Started only once it is current, so creation steps that ask for current() get this scene.
    current_->start();
    return std::nullopt;
}

Scene& SceneManager::current() {
    if (!current_) throw std::logic_error("no scene is loaded");
    return *current_;
}

const std::string& SceneManager::currentName() const {
    static const std::string none;
    return current_ ? current_->name() : none;
}

int SceneManager::currentBuildIndex() const { return current_ ? current_->buildIndex() : -1; }

}  // namespace engine
