#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

// Dims a level's own buttons and labels while one of its end panels is up: the dimming panel
// (authored below the panels and above the rest) is shown once either panel is.
class hudkarart : public engine::Behaviour {
public:
    ENGINE_COMPONENT(hudkarart)

    engine::Ref<engine::GameObject> panel1, panel2, karartma;

    void reflect(engine::Fields& f) override;
    void onUpdate() override;
};
