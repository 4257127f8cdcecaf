/*
 * Spawns an effect and a craft at its own position when a countdown has run out and few enough
 * tagged objects exist.
 */
#include "Assets/Scripts/Player/silahistasyonu.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

REGISTER_BEHAVIOUR(silahistasyonu);

void silahistasyonu::reflect(engine::Fields& f) {
    f("istasyon", istasyon);
    f("patlamaefekt", patlamaefekt);
}

void silahistasyonu::onUpdate() {
    // The countdown runs on below zero while two or more crafts live, so the next launch comes in
    // the first frame that finds at most one.
    hiz -= runtime().time.deltaTime;
    const std::size_t crafts = scene().countWithTag("upgradetag");
    if (hiz > 0.0f || crafts > 1) return;
    const glm::vec3 here = transform().position();
    spawn(patlamaefekt, here);
    spawn(istasyon, here);
    hiz = 5.0f;
}
