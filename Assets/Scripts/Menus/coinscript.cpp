/*
 * Flies a copy of a template coin from a given world point to where the target appears on screen.
 * startcoinmove works out the end point once, through worldUnder and onScreen, and movecoin then
 * moves the copy a little each frame.
 */
#include "Assets/Scripts/Menus/coinscript.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/Widget.h"

REGISTER_BEHAVIOUR(coinscript);

void coinscript::reflect(engine::Fields& f) {
    f("speed", speed);
    f("target", target);
    f("cointemplate", cointemplate);
    f("cam", cam);
}

void coinscript::onCreate() {
    // A camera assigned in content takes precedence over the scene's main one.
    if (!cam) cam = engine::Camera::main(scene());
}

glm::vec2 coinscript::onScreen(const engine::GameObject& o) const {
    // A widget is laid out by its canvas, not by its transform: take where it is drawn.
    if (const auto* w = o.getComponent<engine::Widget>()) {
        const auto elements = engine::layoutUi(scene(), runtime().screenSize);
        if (const engine::UiElement* e = engine::findElement(elements, w)) return e->rect.center();
    }
    const glm::vec3 p = o.transform().position();
    return {p.x, p.y};
}

glm::vec3 coinscript::worldUnder(const engine::GameObject& o) const {
    if (!cam) return glm::vec3(0.0f);
    const glm::vec2 s = onScreen(o);
    // The depth is the camera's negated z: a camera at z = -10 gives a depth of 10, which reaches
    // the plane z = 0 when it looks straight along z.
    return cam->screenToWorld(s.x, s.y, -cam->transform().position().z);
}

void coinscript::startcoinmove(glm::vec3 _intial) {
    if (!cam || !target) return;
    const glm::vec3 endpos = worldUnder(*target);
    engine::GameObject* original = cointemplate.get();
    if (!original) return;
    engine::GameObject* coin = scene().instantiate(*original, _intial, glm::quat(1, 0, 0, 0), &gameObject());
    if (coin) start(movecoin(coin, _intial, endpos));
}

engine::Sequence coinscript::movecoin(engine::Ref<engine::GameObject> obj, glm::vec3 startpos, glm::vec3 endpos) {
    float t = 0.0f;
    while (t < 1.0f) {
        co_await wait(0.0f);
        // The coin may have been destroyed during the wait, so the reference is checked again
        // before each use.
        if (!obj) co_return;
        // speed is the share of the path covered per second: 2 takes half a second over any
        // distance. The clamp makes the last step land exactly on endpos.
        t = std::clamp(t + speed * runtime().time.deltaTime, 0.0f, 1.0f);
        obj->transform().setPosition(glm::mix(startpos, endpos, t));
    }
}
