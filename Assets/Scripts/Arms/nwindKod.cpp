#include "Assets/Scripts/Arms/nwindKod.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"

REGISTER_BEHAVIOUR(nwindKod);

void nwindKod::reflect(engine::Fields& f) {
    f("nWindlaser1", nWindlaser1);
    f("nWindlaser2", nWindlaser2);
}

void nwindKod::onCreate() { showBeams(false); }

void nwindKod::onUpdate() {
    sayac -= runtime().time.deltaTime;
    if (sayac > 0.0f) {
        showBeams(false);
        return;
    }
    showBeams(true);
    // One reset per firing frame: the later ones hold the counter up, which gives the long rest.
    start(reset());
}

void nwindKod::showBeams(bool shown) {
    if (nWindlaser1) nWindlaser1->setActive(shown);
    if (nWindlaser2) nWindlaser2->setActive(shown);
}

engine::Sequence nwindKod::reset() {
    co_await wait(4.0f);
    sayac = 3.0f;
}
