/*
 * Turns its object about a configurable axis, scaled by the fixed step and not by the frame's real
 * duration.
 */
#include "Assets/Scripts/Menus/arkaplanrotate.h"

#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

REGISTER_BEHAVIOUR(arkaplanrotate);

void arkaplanrotate::reflect(engine::Fields& f) {
    f("rotateVector", rotateVector);
    f("speed", speed);
}

void arkaplanrotate::onUpdate() { transform().rotate(rotateVector * speed * engine::Time::fixedDeltaTime); }
