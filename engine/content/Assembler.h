#pragma once
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ChildIndex.h"
#include "engine/content/FieldReader.h"

namespace engine {

class Component;
class ContentLibrary;
class GameObject;
class Scene;

// Turns checked JSON into objects of one scene: first every object (so that references can
// point anywhere), then the fields, then each component's own content check.
class Assembler {
public:
    Assembler(const ContentLibrary* library, Scene& scene);
    void buildScene(const nlohmann::json& objects, const std::string& file);

private:
    struct Pending {
        Component* component;
        const nlohmann::json* fields;
        std::string file;
        std::string pointer;
        GameObject* self;
        bool inTemplate;
    };
    using PendingList = std::vector<Pending>;

    GameObject& templateRoot(const std::string& name, const std::string& file, const std::string& pointer);
    GameObject& makeObject(const nlohmann::json& node, GameObject* parent, bool inTemplate, PendingList& out, int depth);
    void applyNode(const nlohmann::json& node, GameObject& o, bool inTemplate, PendingList& out, int depth);
    void applyFields(PendingList& list);
    GameObject* resolve(const std::string& path, GameObject& self, bool inTemplate, std::string& why);
    void checkComponents(const std::string& file);
    // Counts objects made or copied; past the limit the file is refused.
    void count(std::size_t objects, const std::string& file, const std::string& pointer);

    const ContentLibrary* library_;
    Scene& scene_;
    std::map<std::string, int> templateState_;  // 1: being built, 2: done
    std::size_t objectCount_ = 0;
    int templatesOpen_ = 0;                     // templates being built, one inside the other
    ChildIndex index_;
    std::vector<nlohmann::json> keep_;          // JSON that pending fields point into
};

}  // namespace engine
