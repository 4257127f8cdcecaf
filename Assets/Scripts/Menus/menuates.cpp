/*
 * Counts down each frame and starts a timed volley at zero.
 */
#include "Assets/Scripts/Menus/menuates.h"

#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

REGISTER_BEHAVIOUR(menuates);

void menuates::reflect(engine::Fields& f) { f("bullet3D", bullet3D); }

void menuates::onUpdate() {
    sayac -= runtime().time.deltaTime;
    if (sayac < 0.0f) {
        start(ateset());
        sayac = 4.0f;
    }
}

engine::Sequence menuates::ateset() {
    // Eight waits of 0.2 s take about 1.6 s, well inside the 4 s period, so volleys do not
    // overlap.
    for (int i = 0; i < 8; ++i) {
        spawn(bullet3D, transform().position());
        co_await wait(0.2f);
    }
}
