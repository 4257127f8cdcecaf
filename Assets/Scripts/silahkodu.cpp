/*
 * Puts silahkodu in the engine's registry of behaviours and defines nothing else.
 */
#include "Assets/Scripts/silahkodu.h"

#include "engine/core/Registry.h"

REGISTER_BEHAVIOUR(silahkodu);
