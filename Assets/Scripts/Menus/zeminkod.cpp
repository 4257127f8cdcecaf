/*
 * Looks up its body once on creation and pushes it each update; without one it does nothing.
 */
#include "Assets/Scripts/Menus/zeminkod.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/physics/Body.h"

REGISTER_BEHAVIOUR(zeminkod);

void zeminkod::onCreate() { rb = gameObject().getComponent<engine::Body>(); }

void zeminkod::onUpdate() {
    if (rb) rb->addForce({0.0f, 0.0f, -0.01f});
}
