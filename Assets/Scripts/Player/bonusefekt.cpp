/*
 * Spawns its effect with the position and rotation of the entering object, if that is tagged
 * "Player"; other objects are ignored.
 */
#include "Assets/Scripts/Player/bonusefekt.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/physics/Trigger.h"

REGISTER_BEHAVIOUR(bonusefekt);

void bonusefekt::reflect(engine::Fields& f) { f("bonusefekti", bonusefekti); }

void bonusefekt::onTriggerEnter(engine::Trigger& other) {
    engine::GameObject& o = other.gameObject();
    if (o.compareTag("Player")) spawn(bonusefekti, o.transform().position(), o.transform().rotation());
}
