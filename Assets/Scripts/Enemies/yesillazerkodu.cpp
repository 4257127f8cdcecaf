/*
 * Turns the shot by 90 degrees once, then adds force along z every frame, so it gathers speed
 * instead of moving at a fixed pace.
 */
#include "Assets/Scripts/Enemies/yesillazerkodu.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/physics/Trigger.h"

REGISTER_BEHAVIOUR(yesillazerkodu);

void yesillazerkodu::onCreate() {
    fizik = gameObject().getComponent<engine::Body>();
    transform().rotate({90.0f, 0.0f, 0.0f});
}

void yesillazerkodu::onUpdate() {
    if (fizik) fizik->addForce({0.0f, 0.0f, hiz});
}

void yesillazerkodu::onTriggerEnter(engine::Trigger& other) {
    if (other.gameObject().compareTag("Limit")) destroy(gameObject());
}
