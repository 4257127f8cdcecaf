/*
 * Connects a behaviour to its scene: sequences go to the scheduler, spawning and destroying to the
 * scene. onActivation turns visibility changes into hooks, with onCreate on the first show and
 * onShow on later ones. Hiding or death stops the behaviour's sequences.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

void Behaviour::start(Sequence s) {
    // A hidden behaviour runs nothing; its sequence never starts.
    if (!gameObject().activeInHierarchy() || gameObject().destroyed()) return;
    scene().scheduler().start(*this, std::move(s));
}

void Behaviour::stopSequences() { scene().scheduler().stopOwner(*this); }

// An empty reference spawns nothing and returns null.
GameObject* Behaviour::spawn(const RefBase& original, glm::vec3 position, glm::quat rotation) {
    GameObject* o = original.object();
    return o ? scene().instantiate(*o, position, rotation) : nullptr;
}

GameObject* Behaviour::spawn(GameObject& original, glm::vec3 position, glm::quat rotation) {
    return scene().instantiate(original, position, rotation);
}

void Behaviour::destroy(GameObject& o, float delay) { scene().destroy(o, delay); }

void Behaviour::destroy(const RefBase& o, float delay) {
    if (GameObject* g = o.object()) scene().destroy(*g, delay);
}

void Behaviour::onLive() {}

void Behaviour::onActivation(bool shown) {
    if (shown) {
        if (!created_) {
            // Set before onCreate runs, so a show arriving during that call goes to onShow instead
            // of creating twice.
            created_ = true;
            createdFrame_ = runtime().time.frameCount;
            onCreate();
        } else {
            onShow();
        }
    } else {
        stopSequences();
        // A behaviour hidden before its first show gets no onHide.
        if (created_) onHide();
    }
}

void Behaviour::onDead() { stopSequences(); }

}  // namespace engine
