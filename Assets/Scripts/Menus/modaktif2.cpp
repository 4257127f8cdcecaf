/*
 * Stores 1 under "bossac", the exact value endlesmenuaktif tests for.
 */
#include "Assets/Scripts/Menus/modaktif2.h"

#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/store/ProgressStore.h"

REGISTER_BEHAVIOUR(modaktif2);

void modaktif2::onCreate() { runtime().store().setInt("bossac", 1); }
