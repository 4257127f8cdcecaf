/*
 * Makes a half turn about the y axis on creation, with no work per frame.
 */
#include "Assets/Scripts/Player/gemiduzeltme.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

REGISTER_BEHAVIOUR(gemiduzeltme);

void gemiduzeltme::onCreate() {
    rb = gameObject().getComponent<engine::Body>();
    transform().rotate({0.0f, 180.0f, 0.0f});
}
