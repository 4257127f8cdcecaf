/*
 * Registers the launcher behaviour, which is otherwise defined in its header.
 */
#include "Assets/Scripts/Arms/roketlauncher.h"

#include "engine/core/Registry.h"

REGISTER_BEHAVIOUR(roketlauncher);
