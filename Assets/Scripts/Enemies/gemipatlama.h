#pragma once
#include "Assets/Scripts/Enemies/EnemyHull.h"

// An enemy ship that is knocked back when it dies and explodes a moment later with a shake.
class gemipatlama : public EnemyHull {
public:
    ENGINE_COMPONENT(gemipatlama)
    gemipatlama();
    void reflect(engine::Fields& f) override;
};
