/*
 * Registers the reinforcement behaviour; its settings stand in the class itself.
 */
#include "Assets/Scripts/Level/reinforcement.h"

#include "engine/core/Registry.h"

REGISTER_BEHAVIOUR(reinforcement);
