#pragma once
#include "engine/core/Behaviour.h"

// Opens the endless mode for good ("endlessac") when its object is created; content puts it on an
// object that exists only once the mode is earned.
class modaktif : public engine::Behaviour {
public:
    ENGINE_COMPONENT(modaktif)
    void onCreate() override;
};
