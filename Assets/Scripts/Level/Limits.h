#pragma once
#include "engine/core/Behaviour.h"

// The arena's edge: whatever leaves its volume is deleted, unless the volume is itself an
// enemy's ("astro"), which only passes things by.
class Limits : public engine::Behaviour {
public:
    ENGINE_COMPONENT(Limits)
    void onTriggerExit(engine::Trigger& other) override;
};
