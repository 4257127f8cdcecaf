/*
 * Registers the rocket pod behaviour, which is otherwise defined in its header.
 */
#include "Assets/Scripts/Arms/roketbonusscript.h"

#include "engine/core/Registry.h"

REGISTER_BEHAVIOUR(roketbonusscript);
