#pragma once
#include "Assets/Scripts/Enemies/EnemyGun.h"

// A boss's gun: irregular fire, the first shot 2 to 7 s after it appears, then every 5 to 10 s.
class bossates : public EnemyGun {
public:
    ENGINE_COMPONENT(bossates)
    void onCreate() override;

protected:
    float nextCountdown() override;
};
