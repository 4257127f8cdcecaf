#include "Assets/Scripts/Player/hareketkodlari.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

REGISTER_BEHAVIOUR(hareketkodlari);

// The hooks do not say which finger pressed: take the one that has just begun (on a press) or
// moved (on a drag), else the first one, else the mouse.
glm::vec2 hareketkodlari::pointer(bool pressing) const {
    const engine::Input& in = runtime().input();
    const engine::TouchPhase wanted = pressing ? engine::TouchPhase::Began : engine::TouchPhase::Moved;
    for (const engine::Touch& t : in.touches())
        if (t.phase == wanted) return t.position;
    if (in.touchCount() > 0) return in.touch(0).position;
    return in.mousePosition();
}

void hareketkodlari::onPointerDown() {
    engine::Camera* cam = engine::Camera::main(scene());
    if (!cam) return;
    const glm::vec3 s = cam->worldToScreen(transform().position());
    const glm::vec2 p = pointer(true);
    // The third component keeps minus the press depth, so pointer - fark lands at that depth.
    fark = glm::vec3(p, 0.0f) - s;
    runtime().log.write("faretılandı");
}

void hareketkodlari::onPointerDrag() {
    engine::Camera* cam = engine::Camera::main(scene());
    if (!cam) return;
    const glm::vec2 p = pointer(false);
    transform().setPosition(cam->screenToWorld(glm::vec3(p, 0.0f) - fark));
    runtime().log.write("sürüklemeyapıldı");
}
