#pragma once
#include "engine/core/Behaviour.h"

// Menu backdrop: turns its object by 0.2 degree about its own third axis every frame.
class arakaplanrotate : public engine::Behaviour {
public:
    ENGINE_COMPONENT(arakaplanrotate)
    void onUpdate() override;
};
