#pragma once
#include "Assets/Scripts/Enemies/FormationSpawner.h"

// A slow formation: runs every 6 to 20 s, each spreading its five ships over a minute.
class lev3plan : public FormationSpawner {
public:
    ENGINE_COMPONENT(lev3plan)
    lev3plan();

    engine::Template planBgemi;

    void reflect(engine::Fields& f) override;

protected:
    const engine::Template& ship() const override { return planBgemi; }
};
