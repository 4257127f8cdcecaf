/*
 * Shows a short notice and hides it after a delay, using a message number to tell the current
 * delay from outdated ones.
 */
#include "Assets/Scripts/Menus/kilituyari.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/ui/Label.h"

REGISTER_BEHAVIOUR(kilituyari);

void kilituyari::reflect(engine::Fields& f) {
    f("bildirim", bildirim);
    f("yazi", yazi);
    f("sure", sure);
    f.op("kilitmesaji", &kilituyari::kilitmesaji);
}

void kilituyari::onCreate() {
    if (bildirim) bildirim->setActive(false);
}

void kilituyari::onHide() {
    if (bildirim) bildirim->setActive(false);
}

void kilituyari::kilitmesaji(const std::string& metin) {
    if (yazi) yazi->text = metin;
    if (bildirim) bildirim->setActive(true);
    start(sustur(++mesajno));
}

engine::Sequence kilituyari::sustur(int no) {
    // With sure at 2, presses at 0 s and 1.5 s start two waits: the first ends with no 1 against
    // mesajno 2 and does nothing, the second hides the notice at 3.5 s.
    co_await wait(sure);
    if (no == mesajno && bildirim) bildirim->setActive(false);
}
