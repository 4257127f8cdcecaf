/*
 * Turns its object by a fixed angle per frame, so its speed follows the frame rate.
 */
#include "Assets/Scripts/Menus/arakaplanrotate.h"

#include "engine/core/Registry.h"
#include "engine/core/Transform.h"

REGISTER_BEHAVIOUR(arakaplanrotate);

void arakaplanrotate::onUpdate() { transform().rotate({0.0f, 0.0f, 0.2f}); }
