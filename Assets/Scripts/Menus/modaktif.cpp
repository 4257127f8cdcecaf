/*
 * Stores 1 under "endlessac", the exact value endlesmenuaktif tests for.
 */
#include "Assets/Scripts/Menus/modaktif.h"

#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/store/ProgressStore.h"

REGISTER_BEHAVIOUR(modaktif);

void modaktif::onCreate() { runtime().store().setInt("endlessac", 1); }
