#pragma once
#include "engine/core/Behaviour.h"

// A wall that deletes the enemies and green-laser shots that reach it.
class yokedici : public engine::Behaviour {
public:
    ENGINE_COMPONENT(yokedici)
    void onTriggerEnter(engine::Trigger& other) override;
};
