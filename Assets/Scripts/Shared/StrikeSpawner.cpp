#include "Assets/Scripts/Shared/StrikeSpawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

void StrikeSpawner::onUpdate() {
    // Started every frame; the first to finish hides the object, and hiding ends the rest.
    start(hideLater());
    olusturmasuresi -= runtime().time.deltaTime;
    if (olusturmasuresi > 0.0f) return;
    spawn(craft(), launchPosition());
    olusturmasuresi = interval_;
}

engine::Sequence StrikeSpawner::hideLater() {
    co_await wait(runTime_);
    gameObject().setActive(false);
}
