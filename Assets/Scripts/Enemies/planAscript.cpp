/*
 * Sets up Drifter with a push table whose x pair runs from 0 to 35, and offers this object's body.
 */
#include "Assets/Scripts/Enemies/planAscript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

REGISTER_BEHAVIOUR(planAscript);

namespace {
constexpr Drifter::Table kTable{.baseX = {0.0f, 35.0f}, .baseZ = {0.0f, 6.0f}};
}

planAscript::planAscript() : Drifter(kTable) {}

engine::Body* planAscript::pushedBody() { return gameObject().getComponent<engine::Body>(); }
