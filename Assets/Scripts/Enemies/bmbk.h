#pragma once
#include "Assets/Scripts/Enemies/EnemyHull.h"

// A boss-style target: hit points like a boss, and 20 points when it goes instead of a victory.
class bmbk : public EnemyHull {
public:
    ENGINE_COMPONENT(bmbk)
    bmbk();
    void reflect(engine::Fields& f) override;
};
