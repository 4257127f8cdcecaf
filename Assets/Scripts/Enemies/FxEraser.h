#pragma once
#include "engine/core/Behaviour.h"

// Removes its own effect object 3 s after it appears.
class FxEraser : public engine::Behaviour {
public:
    ENGINE_COMPONENT(FxEraser)
    void onCreate() override;
};
