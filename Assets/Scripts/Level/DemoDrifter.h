#pragma once
#include "engine/core/Behaviour.h"
#include "engine/physics/Body.h"

// Drifts at a random velocity and wraps around the edges of an arena; the demo scene's rocks.
class DemoDrifter : public engine::Behaviour {
public:
    ENGINE_COMPONENT(DemoDrifter)

    float speed = 3.0f;
    glm::vec3 halfArena{20.0f, 0.0f, 40.0f};

    void reflect(engine::Fields& f) override;
    void onCreate() override;
    void onUpdate() override;

private:
    engine::Ref<engine::Body> body_;
};
