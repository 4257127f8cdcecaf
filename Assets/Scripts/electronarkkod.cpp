/*
 * Puts electronarkkod in the engine's registry of behaviours and defines nothing else.
 */
#include "Assets/Scripts/electronarkkod.h"

#include "engine/core/Registry.h"

REGISTER_BEHAVIOUR(electronarkkod);
