#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

// The endless and boss mode buttons: each is pressable only when its mode flag is exactly 1.
class endlesmenuaktif : public engine::Behaviour {
public:
    ENGINE_COMPONENT(endlesmenuaktif)

    engine::Ref<engine::Button> endlessbutton;
    engine::Ref<engine::Button> bossbutton;

    void reflect(engine::Fields& f) override;
    void onCreate() override;
};
