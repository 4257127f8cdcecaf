#pragma once
#include <algorithm>

#include "Assets/Scripts/Enemies/EnemyGun.h"

// An enemy ship's gun: the first shot `firstShot` seconds after it appears (1.5 unless its
// template says otherwise), then one every `every` seconds (3). A template sets how hard it shoots.
class dusmanates : public EnemyGun {
public:
    ENGINE_COMPONENT(dusmanates)
    dusmanates() { atessayac = 1.5f; }
    void reflect(engine::Fields& f) override;

    float every = 3.0f;

protected:
    // A template with no pause would fire every frame.
    float nextCountdown() override { return std::max(every, 0.25f); }
};
