#include "Assets/Scripts/Level/Limits.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/physics/Body.h"
#include "engine/physics/Trigger.h"

REGISTER_BEHAVIOUR(Limits);

void Limits::onTriggerExit(engine::Trigger& other) {
    if (gameObject().compareTag("astro")) return;
    // A craft whose hull is a child volume leaves whole, with the body that carries it.
    engine::Body* body = other.body();
    destroy(body ? body->gameObject() : other.gameObject());
}
