#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"

// Menu backdrop: turns its object about its own axes by rotateVector x speed x the fixed step,
// in degrees, every frame (1 degree about -x with the defaults).
class arkaplanrotate : public engine::Behaviour {
public:
    ENGINE_COMPONENT(arkaplanrotate)

    glm::vec3 rotateVector{-1.0f, 0.0f, 0.0f};
    float speed = 50.0f;

    void reflect(engine::Fields& f) override;
    void onUpdate() override;
};
