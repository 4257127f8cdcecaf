#pragma once
#include "Assets/Scripts/Enemies/EnemyHull.h"

// The intermediate boss: it flies on for a moment after its last hit, then explodes, without a shake.
class arabospatlama : public EnemyHull {
public:
    ENGINE_COMPONENT(arabospatlama)
    arabospatlama();
    void reflect(engine::Fields& f) override;
};
