/*
 * Measures the offset from kure once on creation and reapplies it every update; without kure the
 * object stays put.
 */
#include "Assets/Scripts/Player/kameratakip.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

REGISTER_BEHAVIOUR(kameratakip);

void kameratakip::reflect(engine::Fields& f) { f("kure", kure); }

void kameratakip::onCreate() {
    if (kure) aradakifark = transform().position() - kure->transform().position();
}

void kameratakip::onUpdate() {
    if (kure) transform().setPosition(kure->transform().position() + aradakifark);
}
