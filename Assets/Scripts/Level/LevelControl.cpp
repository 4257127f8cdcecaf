#include "Assets/Scripts/Level/LevelControl.h"

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"

LevelControl* LevelControl::findController(engine::Scene& scene) {
    engine::GameObject* o = scene.findWithTag("GameControl");
    return o ? o->getComponent<LevelControl>() : nullptr;
}

void LevelControl::leaveOnEscape() {
    if (!runtime().input().keyDown(engine::Key::Escape)) return;
    if (runtime().scenes().load("Menu")) runtime().time.timeScale = 1.0f;
}
