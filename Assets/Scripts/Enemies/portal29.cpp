/*
 * Polls the controller's zaferkontrol flag each frame. While it is clear both objects are forced
 * hidden; once it is set, two sequences run side by side, each with its own delay.
 */
#include "Assets/Scripts/Enemies/portal29.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"

REGISTER_BEHAVIOUR(portal29);

void portal29::reflect(engine::Fields& f) {
    f("portal", portal);
    f("patlama", patlama);
}

void portal29::onCreate() {
    go = scene().findWithTag("GameControl");
    ulas = LevelControl::findController(scene());
}

void portal29::onUpdate() {
    if (ulas && ulas->zaferkontrol) {
        // A new pair every frame of the victory; each only shows the same objects again.
        start(showExplosion());
        start(openPortal());
    } else {
        if (portal) portal->setActive(false);
        if (patlama) patlama->setActive(false);
    }
}

engine::Sequence portal29::showExplosion() {
    co_await wait(0.5f);
    if (patlama) patlama->setActive(true);
}

engine::Sequence portal29::openPortal() {
    co_await wait(1.0f);
    if (portal) portal->setActive(true);
    // Overlapping sequences repeat this search, and an empty result simply ends the loop.
    for (engine::GameObject* o : scene().findAllWithTag("Player")) destroy(*o);
}
