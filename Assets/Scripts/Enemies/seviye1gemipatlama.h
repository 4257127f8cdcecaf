#pragma once
#include "Assets/Scripts/Enemies/EnemyHull.h"

// An enemy that explodes the moment its last hit point goes.
class seviye1gemipatlama : public EnemyHull {
public:
    ENGINE_COMPONENT(seviye1gemipatlama)
    seviye1gemipatlama();
    void reflect(engine::Fields& f) override;
};
