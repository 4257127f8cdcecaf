#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Body;
}

// A ground layer of the menu: pushes its body down the screen with (0, 0, -0.01) every frame.
class zeminkod : public engine::Behaviour {
public:
    ENGINE_COMPONENT(zeminkod)
    void onCreate() override;
    void onUpdate() override;

private:
    engine::Ref<engine::Body> rb;
};
