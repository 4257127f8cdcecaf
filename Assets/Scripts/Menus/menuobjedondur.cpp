/*
 * Turns its object by a fixed step per frame, so the speed follows the frame rate: 60 frames a
 * second give 6 degrees.
 */
#include "Assets/Scripts/Menus/menuobjedondur.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/physics/Body.h"

REGISTER_BEHAVIOUR(menuobjedondur);

void menuobjedondur::onCreate() { fizik = gameObject().getComponent<engine::Body>(); }

void menuobjedondur::onUpdate() { transform().rotate({0.0f, 0.0f, 0.1f}); }
