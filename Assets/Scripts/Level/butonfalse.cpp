/*
 * Polls a stored flag every frame: at 1 it closes the button after a short delay, otherwise it
 * keeps the button active and x2texobje hidden.
 */
#include "Assets/Scripts/Level/butonfalse.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/store/ProgressStore.h"

REGISTER_BEHAVIOUR(butonfalse);

namespace {
void show(const engine::Ref<engine::GameObject>& o, bool shown) {
    if (o) o->setActive(shown);
}
}  // namespace

void butonfalse::reflect(engine::Fields& f) {
    f("isin1", isin1);
    f("isin2", isin2);
    f("isinson", isinson);
    f("x2texobje", x2texobje);
}

void butonfalse::onCreate() { show(isinson, false); }

void butonfalse::onUpdate() {
    if (runtime().store().getInt("falsemi") == 1) {
        // One per frame; the first to finish hides the button, which ends the others.
        start(closing());
    } else {
        gameObject().setActive(true);
        show(x2texobje, false);
    }
}

engine::Sequence butonfalse::closing() {
    co_await wait(0.8f);
    show(x2texobje, true);
    // The steps below still run, because a coroutine gives up control only at a co_await and none
    // follows.
    gameObject().setActive(false);
    show(isin1, false);
    show(isin2, false);
    show(isinson, true);
}
