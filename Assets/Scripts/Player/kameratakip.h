#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"

// Follows an object at the offset it had on creation, keeping its own rotation.
class kameratakip : public engine::Behaviour {
public:
    ENGINE_COMPONENT(kameratakip)

    engine::Ref<engine::GameObject> kure;
    glm::vec3 aradakifark{0.0f};

    void reflect(engine::Fields& f) override;
    void onCreate() override;
    void onUpdate() override;
};
