/*
 * Starts a sequence at creation that waits, then destroys its own object.
 */
#include "Assets/Scripts/Menus/panelyoketme.h"

#include "engine/core/Registry.h"

REGISTER_BEHAVIOUR(panelyoketme);

void panelyoketme::onCreate() { start(yoketme()); }

engine::Sequence panelyoketme::yoketme() {
    co_await wait(7.31f);
    destroy(gameObject());
}
