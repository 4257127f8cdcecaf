#pragma once
#include "engine/core/Behaviour.h"
#include "engine/physics/Body.h"

// A tongue of fire that rises and leaves at a slant, gone three seconds after its first frame.
class ates3dobje : public engine::Behaviour {
public:
    ENGINE_COMPONENT(ates3dobje)

    engine::Ref<engine::Body> fizik;

    void onCreate() override;
    void onUpdate() override;
};
