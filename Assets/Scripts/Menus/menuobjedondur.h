#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Body;
}

// Menu scenery: turns its object by 0.1 degree about its own third axis every frame.
class menuobjedondur : public engine::Behaviour {
public:
    ENGINE_COMPONENT(menuobjedondur)
    void onCreate() override;
    void onUpdate() override;

private:
    engine::Ref<engine::Body> fizik;
};
