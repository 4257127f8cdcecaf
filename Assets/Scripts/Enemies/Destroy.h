#pragma once
#include "Assets/Scripts/Enemies/EnemyHull.h"

// A single-hit object: whatever it counts as a hit blows both up, walls and bounds included.
class Destroy : public EnemyHull {
public:
    ENGINE_COMPONENT(Destroy)
    Destroy();
    void reflect(engine::Fields& f) override;
};
