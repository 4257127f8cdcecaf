/*
 * Registers the behaviour; the rest of its code is in the header.
 */
#include "Assets/Scripts/Arms/electronarkkod.h"

#include "engine/core/Registry.h"

REGISTER_BEHAVIOUR(electronarkkod);
