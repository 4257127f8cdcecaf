#pragma once
#include "Assets/Scripts/Enemies/EnemyGun.h"

// An enemy ship's gun: the first shot 1.5 s after it appears, then one every 3 s.
class dusmanates : public EnemyGun {
public:
    ENGINE_COMPONENT(dusmanates)
    dusmanates() { atessayac = 1.5f; }

protected:
    float nextCountdown() override { return 3.0f; }
};
