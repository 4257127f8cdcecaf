/*
 * Registers the minigun behaviour, which is otherwise defined in its header.
 */
#include "Assets/Scripts/Arms/minigunsilahkod.h"

#include "engine/core/Registry.h"

REGISTER_BEHAVIOUR(minigunsilahkod);
