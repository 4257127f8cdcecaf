#pragma once
#include "engine/core/Behaviour.h"

// A level button of the per-level flag scheme: the button named "1" is always open; any other
// opens when the store entry under its own name is not 0. Read once, when the menu is built.
// Its caption also shows the best stars the level was won with, filled and empty.
class locksystem1 : public engine::Behaviour {
public:
    ENGINE_COMPONENT(locksystem1)
    void onCreate() override;
};
