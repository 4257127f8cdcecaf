/*
 * Adds random forces each frame to the body the subclass names, with a mode and two side flags
 * choosing the ranges. Trigger entries with the bound lines set that state, so a contact shapes
 * the pushes of later frames.
 */
#include "Assets/Scripts/Enemies/Drifter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Trigger.h"

void Drifter::reflect(engine::Fields& f) {
    f("hiz1", hiz1);
    f("hiz2", hiz2);
}

void Drifter::push(engine::Body* body, Range x, Range z, float scale) {
    auto& r = runtime().random;
    // Separate statements fix the order of the draws; as arguments of one call their order would
    // be unspecified.
    const float fx = r.range(x.lo, x.hi);
    const float fz = r.range(z.lo, z.hi);
    const float s = r.range(hiz1, hiz2);
    // With s = 2, a 0.02 s frame and scale 0.5, k is 0.02, so fx = 100 gives a force of 2.
    const float k = s * runtime().time.deltaTime * scale;
    if (body) body->addForce({fx * k, 0.0f, fz * k});
}

void Drifter::onUpdate() {
    // The draws happen with or without a body, so that a seed plays the same level.
    engine::Body* b = pushedBody();
    if (limitsiniri) {
        push(b, {-100.0f, 100.0f}, {-7.0f, 2.0f}, 0.5f);
        if (solahareket) push(b, {-20.0f, -5.0f}, {-9.0f, 2.0f});
        if (sagahareket) push(b, {5.0f, 20.0f}, {-9.0f, 2.0f});
    } else {
        push(b, table_.baseX, table_.baseZ);
        extraPush(b);
        if (solahareket) push(b, {-20.0f, -5.0f}, {-5.0f, 1.0f});
        if (sagahareket) push(b, {5.0f, 20.0f}, {-5.0f, 1.0f});
    }
}

void Drifter::onTriggerEnter(engine::Trigger& other) {
    const std::string& tag = other.gameObject().tag();
    if (tag == "hizlimittag") limitsiniri = true;
    // Each side line sets both flags, so touching one replaces the push that the other turned on.
    if (tag == "saglimit") {
        sagahareket = false;
        solahareket = true;
    }
    if (tag == "sollimit") {
        sagahareket = true;
        solahareket = false;
    }
    if (tag == "tavanlimittag") limitsiniri = false;
    touched(tag);
}
