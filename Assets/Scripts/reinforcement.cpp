/*
 * Puts reinforcement in the engine's registry of behaviours and defines nothing else.
 */
#include "Assets/Scripts/reinforcement.h"

#include "engine/core/Registry.h"

REGISTER_BEHAVIOUR(reinforcement);
