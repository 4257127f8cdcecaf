#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

// The menu's display gun: a volley of eight shots 5 s after creation, then one every 4 s.
class menuates : public engine::Behaviour {
public:
    ENGINE_COMPONENT(menuates)

    engine::Template bullet3D;

    void reflect(engine::Fields& f) override;
    void onUpdate() override;

private:
    engine::Sequence ateset();

    float sayac = 5.0f;
};
