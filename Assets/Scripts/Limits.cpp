/*
 * Deletes objects that leave its trigger volume, unless its own object is tagged "astro".
 */
#include "Assets/Scripts/Limits.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/physics/Trigger.h"

REGISTER_BEHAVIOUR(Limits);

void Limits::onTriggerExit(engine::Trigger& other) {
    if (gameObject().compareTag("astro")) return;
    destroy(other.gameObject());
}
