/*
 * Gives the same per-update push as zeminkod, four times as strong: -0.04 against -0.01 along z.
 */
#include "Assets/Scripts/Menus/zeminkod2.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/physics/Body.h"

REGISTER_BEHAVIOUR(zeminkod2);

void zeminkod2::onCreate() { rb = gameObject().getComponent<engine::Body>(); }

void zeminkod2::onUpdate() {
    if (rb) rb->addForce({0.0f, 0.0f, -0.04f});
}
