#include "Assets/Scripts/Enemies/karadelik1.h"

#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

REGISTER_BEHAVIOUR(karadelik1);

void karadelik1::reflect(engine::Fields& f) {
    f("rotateVector", rotateVector);
    f("speed", speed);
}

// The fixed step, not the frame time: the angle per frame does not depend on the frame rate.
void karadelik1::onUpdate() { transform().rotate(rotateVector * speed * engine::Time::fixedDeltaTime); }
