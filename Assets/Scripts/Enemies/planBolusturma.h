#pragma once
#include "Assets/Scripts/Enemies/FormationSpawner.h"

// The second formation plan: a run 45 s in and then every 65 to 85 s, a ship every 4 s.
class planBolusturma : public FormationSpawner {
public:
    ENGINE_COMPONENT(planBolusturma)
    planBolusturma();

    engine::Template planBgemi;

    void reflect(engine::Fields& f) override;

protected:
    const engine::Template& ship() const override { return planBgemi; }
};
