/*
 * Registers the gun mount behaviour, which is otherwise defined in its header.
 */
#include "Assets/Scripts/Arms/silahkodu.h"

#include "engine/core/Registry.h"

REGISTER_BEHAVIOUR(silahkodu);
