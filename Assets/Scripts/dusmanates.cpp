/*
 * Puts dusmanates in the engine's registry of behaviours and defines nothing else.
 */
#include "Assets/Scripts/dusmanates.h"

#include "engine/core/Registry.h"

REGISTER_BEHAVIOUR(dusmanates);
