/*
 * Puts minigunsilahkod in the engine's registry of behaviours and defines nothing else.
 */
#include "Assets/Scripts/minigunsilahkod.h"

#include "engine/core/Registry.h"

REGISTER_BEHAVIOUR(minigunsilahkod);
