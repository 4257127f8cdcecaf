#pragma once
#include "engine/core/Behaviour.h"
#include "engine/physics/Body.h"

// Turns a ship model that was built facing backwards once, on creation.
class gemiduzeltme : public engine::Behaviour {
public:
    ENGINE_COMPONENT(gemiduzeltme)

    engine::Ref<engine::Body> rb;

    void onCreate() override;
};
