/*
 * Puts roketlauncher in the engine's registry of behaviours and defines nothing else.
 */
#include "Assets/Scripts/roketlauncher.h"

#include "engine/core/Registry.h"

REGISTER_BEHAVIOUR(roketlauncher);
