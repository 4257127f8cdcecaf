#pragma once
#include <string>

#include "engine/core/Behaviour.h"

// On the black hole's entry effect: remembers the level and leaves for "gecis" a second later;
// isinlanma brings the fighter back from there.
class karadelik : public engine::Behaviour {
public:
    ENGINE_COMPONENT(karadelik)

    std::string sahneismi;   // the level that was left

    void onCreate() override;
    void onUpdate() override;

private:
    engine::Sequence redirect();
};
