#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace engine {

class Trigger;

// A game behaviour: hooks the frame calls, and helpers for the common scene operations.
class Behaviour : public Component {
public:
    // Creation step: runs once, when the object is first shown in a running scene.
    virtual void onCreate() {}
    // Per-frame step of a shown behaviour, after physics and input routing. The empty default
    // marks the class as having none, and the frame stops calling it; overrides never call it.
    virtual void onUpdate() { noStep_ = true; }
    virtual void onTriggerEnter(Trigger&) {}
    virtual void onTriggerExit(Trigger&) {}
    // The pointer pressed on, or moved while pressing on, this object's trigger volume.
    virtual void onPointerDown() {}
    virtual void onPointerDrag() {}
    // Whether it takes pointer presses on its object: pointer rays pass through the volumes of
    // objects where no behaviour does, so that a wide bound cannot hide a ship from the finger.
    virtual bool takesPointerInput() const { return false; }
    // The object became shown or hidden (after creation).
    virtual void onShow() {}
    virtual void onHide() {}

    bool created() const { return created_; }
    // A switched-off behaviour gets no per-frame step; contacts and pointer hooks still arrive.
    bool enabled = true;

    // Starts a sequence at once, up to its first wait; it ends with this behaviour's object.
    void start(Sequence s);
    // Ends every sequence this behaviour started.
    void stopSequences();
    static Wait wait(float seconds) { return Wait{seconds}; }

    // Common operations, forwarded to the scene of this behaviour.
    GameObject* spawn(const RefBase& original, glm::vec3 position, glm::quat rotation = glm::quat(1, 0, 0, 0));
    GameObject* spawn(GameObject& original, glm::vec3 position, glm::quat rotation = glm::quat(1, 0, 0, 0));
    void destroy(GameObject& o, float delay = 0.0f);
    void destroy(const RefBase& o, float delay = 0.0f);

    void onLive() override;
    void onActivation(bool shown) override;
    void onDead() override;

private:
    friend class Scene;
    bool created_ = false;
    bool noStep_ = false;
    long long createdFrame_ = -1;
    std::size_t updateIndex_ = 0;
};

}  // namespace engine
