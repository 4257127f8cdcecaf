#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Service.h"

namespace engine {

class Behaviour;
class PhysicsWorld;
class Runtime;

// One loaded scene: its live objects, its template pool, its physics and its sequences.
class Scene {
public:
    Scene(Runtime& runtime, std::string name, int buildIndex = -1);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    Runtime& runtime() const { return *runtime_; }
    PhysicsWorld& physics() { return *physics_; }
    // The runtime's equipScene hands every new scene its physics world through here.
    template <class W>
    void setPhysics(std::unique_ptr<W> world) {
        physics_ = world.get();
        physicsOwner_ = std::move(world);
    }
    Scheduler& scheduler() { return scheduler_; }

    // Building. Objects made before start() run their creation steps in start(); objects made
    // after it join the running scene when they are finished (see instantiate()).
    GameObject& create(std::string name, GameObject* parent = nullptr);
    // An object of the template pool: never found, never updated, never in physics.
    GameObject& createTemplate(std::string name, GameObject* parent = nullptr);
    void addTemplateName(const std::string& name, GameObject& root);
    GameObject* templateNamed(std::string_view name) const;
    // Runs the creation steps of every shown object built so far, in creation order.
    void start();
    bool started() const { return started_; }

    // Searches see only shown live objects; a search that finds nothing gives null or empty.
    GameObject* find(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    std::size_t countWithTag(std::string_view tag) const;
    // Finds any live object (shown or not) by its path from the root ("/a/b").
    GameObject* findPath(std::string_view path) const;

    // A copy of a template or of a live object; references inside the copied tree point into the
    // copy. The copy is shown or hidden as the original is now; a shown copy is created at once.
    GameObject* instantiate(GameObject& original, glm::vec3 position, glm::quat rotation, GameObject* parent = nullptr);
    // Copies a tree without running creation steps; used to build scenes from templates.
    GameObject& copyTree(GameObject& original, GameObject* parent, bool asTemplate);
    // Destroys at the end of the frame in which the delay has run out; the earliest request wins.
    void destroy(GameObject& o, float delay = 0.0f);
    bool destroyRequested(const GameObject& o) const;

    // The frame's parts that belong to the scene.
    void updateBehaviours();
    void runSequences() { scheduler_.resumeDue(); }
    void destroyDue();

    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::size_t liveCount() const;
    const std::vector<Behaviour*>& behaviours() const { return behaviours_; }

    // Called by GameObject.
    void onTagChanged(GameObject& o, const std::string& oldTag);
    void onActivationChanged(std::vector<GameObject*>& changed);

private:
    friend class GameObject;
    GameObject& make(std::string name, GameObject* parent, bool asTemplate);
    void goLive(GameObject& root);
    void goLiveRec(GameObject& o, std::vector<GameObject*>& order);
    void createBehaviours(const std::vector<GameObject*>& order);
    void destroyNow(GameObject& o);
    void indexTag(GameObject& o);
    void unindexTag(GameObject& o, const std::string& tag);

    Runtime* runtime_;
    std::string name_;
    int buildIndex_;
    bool started_ = false;
    std::vector<std::unique_ptr<GameObject>> objects_;
    // Transparent hashing lets the per-frame tag searches look up a string_view without a copy.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    template <class V>
    using TextMap = std::unordered_map<std::string, V, TextHash, std::equal_to<>>;
    TextMap<std::vector<GameObject*>> byTag_;
    TextMap<GameObject*> templates_;
    std::vector<Behaviour*> behaviours_;           // creation order; null once destroyed
    std::size_t behaviourGaps_ = 0;                // nulls in behaviours_
    std::vector<ObjectHandle> pendingDestroy_;
    std::unique_ptr<Service> physicsOwner_;
    PhysicsWorld* physics_ = nullptr;
    Scheduler scheduler_;
};

inline Runtime& Component::runtime() const { return scene().runtime(); }

}  // namespace engine
