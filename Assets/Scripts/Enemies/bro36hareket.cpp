#include "Assets/Scripts/Enemies/bro36hareket.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Trigger.h"

REGISTER_BEHAVIOUR(bro36hareket);

void bro36hareket::reflect(engine::Fields& f) { f("hiz", hiz); }

void bro36hareket::onCreate() { rb = gameObject().getComponent<engine::Body>(); }

// No frame-time factor: the content tunes mass and drag against a per-frame push.
void bro36hareket::onUpdate() {
    const float push = hiz * runtime().random.range(0.8f, 1.0f);
    if (rb) rb->addForce({push, 0.0f, 0.0f});
}

void bro36hareket::onTriggerEnter(engine::Trigger& other) {
    if (other.gameObject().compareTag("broyoket")) destroy(gameObject());
}
