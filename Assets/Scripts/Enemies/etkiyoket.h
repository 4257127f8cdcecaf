#pragma once
#include "engine/core/Behaviour.h"

// Removes its own effect object 0.2 s after it appears.
class etkiyoket : public engine::Behaviour {
public:
    ENGINE_COMPONENT(etkiyoket)
    void onCreate() override;
};
