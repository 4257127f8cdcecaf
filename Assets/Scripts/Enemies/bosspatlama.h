#pragma once
#include "Assets/Scripts/Enemies/EnemyHull.h"

// A campaign boss: its label shows the hit points, and its last one wins the level.
class bosspatlama : public EnemyHull {
public:
    ENGINE_COMPONENT(bosspatlama)
    bosspatlama();
    void reflect(engine::Fields& f) override;
};
