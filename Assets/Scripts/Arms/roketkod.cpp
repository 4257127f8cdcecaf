/*
 * Drives a rocket that ends in one of two ways: contact with an "astro" object, or a random fuse
 * started on creation. Until then it adds a force along z every frame.
 */
#include "Assets/Scripts/Arms/roketkod.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Trigger.h"

REGISTER_BEHAVIOUR(roketkod);

void roketkod::reflect(engine::Fields& f) {
    f("patlama1", patlama1);
    f("patlama2", patlama2);
    f("baslik2", baslik2);
}

void roketkod::onCreate() {
    fizik = gameObject().getComponent<engine::Body>();
    transform().rotate({90.0f, 0.0f, 0.0f});
    start(fuse());
}

void roketkod::onUpdate() {
    if (fizik) fizik->addForce({0.0f, 0.0f, hiz});
}

void roketkod::onTriggerEnter(engine::Trigger& other) {
    // Entries with other tags leave the rocket and its fuse running.
    if (!other.gameObject().compareTag("astro")) return;
    destroy(gameObject());
    // Burst here: the fuse must not also release the payload later in this frame.
    stopSequences();
    spawn(patlama1, transform().position());
}

engine::Sequence roketkod::fuse() {
    // Drawn per rocket, so rockets launched together can burst at different times.
    co_await wait(runtime().random.range(1.0f, 4.5f));
    const glm::vec3 here = transform().position();
    spawn(baslik2, here);
    destroy(gameObject());
    spawn(patlama2, here);
}
