/*
 * Reacts only to objects tagged "rexmermi": the shot is destroyed, two stored counters go up by
 * one, and the same rock is moved instead of being replaced.
 */
#include "Assets/Scripts/Level/DemoTarget.h"

#include "Assets/Scripts/Shared/Saturating.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Trigger.h"
#include "engine/store/ProgressStore.h"

REGISTER_BEHAVIOUR(DemoTarget);

void DemoTarget::reflect(engine::Fields& f) {
    f("blast", blast);
    f("top", top);
}

void DemoTarget::onTriggerEnter(engine::Trigger& other) {
    if (other.gameObject().tag() != "rexmermi") return;
    destroy(other.gameObject());
    // Must come before the move below, or the blast would appear at the top.
    spawn(blast, transform().position());
    if (auto* sound = gameObject().getComponent<engine::AudioSource>()) sound->play();
    auto& store = runtime().store();
    store.setInt("inscore", saturating::add(store.getInt("inscore"), 1));
    store.setInt("unlock", saturating::add(store.getInt("unlock"), 1));
    glm::vec3 p = transform().position();
    // Only z changes, so the rock returns in its own column.
    transform().setPosition({p.x, p.y, top});
}
