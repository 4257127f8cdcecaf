#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}

// A flying coin: a copy of the coin template travels from a world point to the place in the
// world where the camera sees the target screen element.
class coinscript : public engine::Behaviour {
public:
    ENGINE_COMPONENT(coinscript)

    float speed = 1.0f;                   // flights per second
    engine::Ref<engine::GameObject> target;
    engine::Template cointemplate;
    engine::Ref<engine::Camera> cam;

    void reflect(engine::Fields& f) override;
    void onCreate() override;
    // Starts a flight from the world point `_intial`; nothing calls it but code.
    void startcoinmove(glm::vec3 _intial);
    // The point of the flight's depth that the camera sees where `o` is drawn; (0, 0, 0)
    // without a camera.
    glm::vec3 worldUnder(const engine::GameObject& o) const;

private:
    glm::vec2 onScreen(const engine::GameObject& o) const;
    engine::Sequence movecoin(engine::Ref<engine::GameObject> obj, glm::vec3 startpos, glm::vec3 endpos);
};
