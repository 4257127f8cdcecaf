#pragma once
#include "Assets/Scripts/Enemies/FormationSpawner.h"

// A dense formation: a run every 6 to 8 s, so three or four overlap.
class planbolum : public FormationSpawner {
public:
    ENGINE_COMPONENT(planbolum)
    planbolum();

    engine::Template planBgemi;

    void reflect(engine::Fields& f) override;

protected:
    const engine::Template& ship() const override { return planBgemi; }
};
