/*
 * Reveals four objects on a timed sequence started at creation, while a separate per-frame check
 * watches for the ways out to the menu.
 */
#include "Assets/Scripts/Menus/credits.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"

REGISTER_BEHAVIOUR(credits);

namespace {
void showObject(const engine::Ref<engine::GameObject>& r) {
    if (r) r->setActive(true);
}
}  // namespace

void credits::reflect(engine::Fields& f) {
    f("tarkun", tarkun);
    f("velmora", velmora);
    f("altyz", altyz);
    f("nextbtn", nextbtn);
}

void credits::onCreate() { start(tarkunzel()); }

void credits::onUpdate() {
    engine::Runtime& rt = runtime();
    elapsed_ += rt.time.deltaTime;
    const engine::Input& in = rt.input();
    bool tapped = in.mouseButtonDown(0);
    // A touch counts only in the frame it begins, so a finger already resting on the screen does
    // not leave.
    for (const engine::Touch& t : in.touches()) tapped = tapped || t.phase == engine::TouchPhase::Began;
    if (in.backDown() || (tapped && elapsed_ >= kTapAfter)) {
        // Set before the load, so the menu does not start at a scale left over from here.
        rt.time.timeScale = 1.0f;
        rt.scenes().load("Menu");
    }
}

engine::Sequence credits::tarkunzel() {
    // Each wait counts from the previous reveal, so changing one shifts all later ones.
    co_await wait(1.5f);
    showObject(tarkun);
    co_await wait(2.0f);
    showObject(velmora);
    co_await wait(2.5f);
    showObject(altyz);
    co_await wait(3.0f);
    showObject(nextbtn);
}
