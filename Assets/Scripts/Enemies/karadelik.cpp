/*
 * Stores the current scene's name at creation, then loads "gecis" after a wait.
 */
#include "Assets/Scripts/Enemies/karadelik.h"

#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/store/ProgressStore.h"

REGISTER_BEHAVIOUR(karadelik);

void karadelik::onCreate() {
    sahneismi = scene().name();
    // Saved before the scene changes, because isinlanma reads this same key to know where to
    // return.
    runtime().store().setString("sahneismihafiza", sahneismi);
    start(redirect());
}

void karadelik::onUpdate() { runtime().log.write(sahneismi); }

engine::Sequence karadelik::redirect() {
    co_await wait(1.0f);
    runtime().scenes().load("gecis");
}
