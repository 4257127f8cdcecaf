#include "Assets/Scripts/Menus/credits.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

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

engine::Sequence credits::tarkunzel() {
    co_await wait(1.5f);
    showObject(tarkun);
    co_await wait(2.0f);
    showObject(velmora);
    co_await wait(2.5f);
    showObject(altyz);
    co_await wait(3.0f);
    showObject(nextbtn);
}
