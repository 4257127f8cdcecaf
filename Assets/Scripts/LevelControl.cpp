/*
 * Finds the scene's LevelControl by its object's tag, or gives null.
 */
#include "Assets/Scripts/LevelControl.h"

#include "engine/core/Scene.h"

LevelControl* LevelControl::findController(engine::Scene& scene) {
    engine::GameObject* o = scene.findWithTag("GameControl");
    return o ? o->getComponent<LevelControl>() : nullptr;
}
