#include "Assets/Scripts/Enemies/dusmanates.h"

#include "engine/core/Registry.h"

REGISTER_BEHAVIOUR(dusmanates);
