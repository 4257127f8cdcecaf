/*
 * Counts down in frame time and spawns the craft at one fixed point, drawing a new random gap
 * after each spawn.
 */
#include "Assets/Scripts/Enemies/broolustur.h"

#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"

REGISTER_BEHAVIOUR(broolustur);

void broolustur::reflect(engine::Fields& f) { f("bro7", bro7); }

void broolustur::onUpdate() {
    olusturmasuresi -= runtime().time.deltaTime;
    if (olusturmasuresi > 0.0f) return;
    spawn(bro7, {-20.0f, 0.0f, 10.0f});
    olusturmasuresi = runtime().random.range(4.0f, 6.0f);
}
