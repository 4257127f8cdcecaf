#pragma once
#include "engine/core/Behaviour.h"

// Opens the boss mode for good ("bossac") when its object is created; content puts it on an
// object that exists only once the mode is earned.
class modaktif2 : public engine::Behaviour {
public:
    ENGINE_COMPONENT(modaktif2)
    void onCreate() override;
};
