/*
 * Puts roketbonusscript in the engine's registry of behaviours and defines nothing else.
 */
#include "Assets/Scripts/roketbonusscript.h"

#include "engine/core/Registry.h"

REGISTER_BEHAVIOUR(roketbonusscript);
