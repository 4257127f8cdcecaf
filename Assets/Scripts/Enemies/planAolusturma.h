#pragma once
#include "Assets/Scripts/Enemies/FormationSpawner.h"

// The first formation plan: a run 75 s in and then every 55 to 75 s, a ship every 4 s.
class planAolusturma : public FormationSpawner {
public:
    ENGINE_COMPONENT(planAolusturma)
    planAolusturma();

    engine::Template planAgemi;

    void reflect(engine::Fields& f) override;

protected:
    const engine::Template& ship() const override { return planAgemi; }
};
