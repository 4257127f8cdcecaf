/*
 * Schedules the delayed destruction of its own object once, at creation.
 */
#include "Assets/Scripts/Enemies/FxEraser.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

REGISTER_BEHAVIOUR(FxEraser);

void FxEraser::onCreate() { destroy(gameObject(), 3.0f); }
