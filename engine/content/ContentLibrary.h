#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Scene;

// The content of an assets folder: scene files in Scenes/, template files in Prefabs/.
// Files are parsed once; every scene build makes its objects and its template pool afresh.
class ContentLibrary {
public:
    explicit ContentLibrary(std::filesystem::path assets);

    // Reads and checks every file's syntax, shape and extends chain; the first fault is returned.
    std::optional<std::string> scan();

    // Scenes that can be loaded (not the abstract bases), and the build order.
    const std::vector<std::string>& sceneNames() const { return loadable_; }
    const std::vector<std::string>& buildOrder() const { return build_; }
    bool hasScene(const std::string& name) const;

    // Builds the named scene into an empty Scene; the first fault is returned.
    std::optional<std::string> build(const std::string& name, Scene& scene) const;
    // Builds a scene from JSON text (tests and tools); fileName names it in messages.
    static std::optional<std::string> buildFromText(const std::string& text, const std::string& fileName, Scene& scene,
                                                    const ContentLibrary* templates = nullptr);

    struct File {
        std::string displayName;   // for messages: Assets/Scenes/1.json
        nlohmann::json json;
    };
    const File* sceneFile(const std::string& name) const;
    const File* prefabFile(const std::string& name) const;
    // A scene's objects with its extends chain merged in.
    nlohmann::json resolvedObjects(const std::string& name) const;

private:
    std::filesystem::path assets_;
    std::map<std::string, File> scenes_;
    std::map<std::string, File> prefabs_;
    std::vector<std::string> loadable_;
    std::vector<std::string> build_;
};

// Parses a content file, turning syntax errors into "FILE:LINE:COLUMN: reason".
nlohmann::json parseContentText(const std::string& text, const std::string& displayName);

}  // namespace engine
