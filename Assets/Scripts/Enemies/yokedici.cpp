/*
 * Destroys whatever enters its trigger tagged "astro" or "yesillazer"; objects with other tags are
 * left alone.
 */
#include "Assets/Scripts/Enemies/yokedici.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/physics/Trigger.h"

REGISTER_BEHAVIOUR(yokedici);

void yokedici::onTriggerEnter(engine::Trigger& other) {
    engine::GameObject& o = other.gameObject();
    if (o.compareTag("astro") || o.compareTag("yesillazer")) destroy(o);
}
