#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Runtime;
class Scene;

// Builds a scene of the catalog into an empty Scene; returns an error text or nothing.
using SceneBuilder = std::function<std::optional<std::string>(Scene&)>;

// The scenes that can be loaded: a name is looked up here and never turned into a path.
class SceneCatalog {
public:
    void add(const std::string& name, SceneBuilder build, bool inBuild = true);
    bool contains(const std::string& name) const;
    const SceneBuilder* builder(const std::string& name) const;
    // The scene list that loading by build number indexes.
    const std::vector<std::string>& buildOrder() const { return build_; }
    void setBuildOrder(std::vector<std::string> order) { build_ = std::move(order); }
    int buildIndexOf(const std::string& name) const;
    std::vector<std::string> names() const;

private:
    std::vector<std::pair<std::string, SceneBuilder>> scenes_;
    std::vector<std::string> build_;
};

// The current scene and requests to replace it. A request takes effect at the end of the frame.
class SceneManager {
public:
    explicit SceneManager(Runtime& runtime);
    ~SceneManager();

    SceneCatalog& catalog() { return catalog_; }
    const SceneCatalog& catalog() const { return catalog_; }

    // Asks for a load at the end of this frame; an unknown name logs a line and loads nothing.
    // True when the load is due.
    bool load(const std::string& name);
    bool load(int buildIndex);
    bool loadPending() const { return pending_.has_value(); }

    Scene& current();
    bool hasCurrent() const { return current_ != nullptr; }
    const std::string& currentName() const;
    int currentBuildIndex() const;
    long long loadCount() const { return loads_; }

private:
    // Only the application replaces the scene, between frames: a scene freed inside a frame
    // would be freed under the loop that is stepping it.
    friend class Application;
    // Carries out a requested load; returns false when the build failed (the old scene stays).
    bool applyPending();
    // Loads at once, replacing the current scene; returns an error text on failure.
    std::optional<std::string> loadNow(const std::string& name);

    Runtime& runtime_;
    SceneCatalog catalog_;
    std::unique_ptr<Scene> current_;
    std::optional<std::string> pending_;
    long long loads_ = 0;
};

}  // namespace engine
