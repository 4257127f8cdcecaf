/*
 * Pushes its body toward negative x every frame and books its own removal on creation, with or
 * without a body.
 */
#include "Assets/Scripts/Arms/destekgemisihareket.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

REGISTER_BEHAVIOUR(destekgemisihareket);

void destekgemisihareket::onCreate() {
    rb = gameObject().getComponent<engine::Body>();
    destroy(gameObject(), 8.0f);
}

void destekgemisihareket::onUpdate() {
    if (rb) rb->addForce({-hiz, 0.0f, 0.0f});
}
