#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"

// Spins the black hole by the same angle every frame.
class karadelik1 : public engine::Behaviour {
public:
    ENGINE_COMPONENT(karadelik1)

    glm::vec3 rotateVector{-1.0f, 0.0f, 0.0f};   // degrees about its own axes per unit of speed
    float speed = 50.0f;

    void reflect(engine::Fields& f) override;
    void onUpdate() override;
};
