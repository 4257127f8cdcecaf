/*
 * Supplies random delays for the countdown inherited from EnemyGun.
 */
#include "Assets/Scripts/Enemies/bossates.h"

#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"

REGISTER_BEHAVIOUR(bossates);

// Sets the countdown directly, so the first shot has its own shorter range.
void bossates::onCreate() { atessayac = runtime().random.range(2.0f, 7.0f); }

float bossates::nextCountdown() { return runtime().random.range(5.0f, 10.0f); }
