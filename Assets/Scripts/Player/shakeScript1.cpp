/*
 * Turns three operations into animator parameters: camShake fires a one-off trigger, while
 * cambasma sets a bool that holds until cambcekme clears it. Without an animator they do nothing.
 */
#include "Assets/Scripts/Player/shakeScript1.h"

#include "engine/core/Registry.h"

REGISTER_BEHAVIOUR(shakeScript1);

void shakeScript1::reflect(engine::Fields& f) {
    f("camAnim", camAnim);
    f.op("camShake", &shakeScript1::camShake);
    f.op("cambasma", &shakeScript1::cambasma);
    f.op("cambcekme", &shakeScript1::cambcekme);
}

void shakeScript1::camShake() {
    if (camAnim) camAnim->setTrigger("shake");
}

void shakeScript1::cambasma() {
    if (camAnim) camAnim->setBool("cambas", true);
}

void shakeScript1::cambcekme() {
    if (camAnim) camAnim->setBool("cambas", false);
}
