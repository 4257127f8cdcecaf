/*
 * Schedules the delayed destruction of its own object once, at creation.
 */
#include "Assets/Scripts/Enemies/etkiyoket.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

REGISTER_BEHAVIOUR(etkiyoket);

void etkiyoket::onCreate() { destroy(gameObject(), 0.2f); }
