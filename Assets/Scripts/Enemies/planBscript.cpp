/*
 * Sets up Drifter with a push table whose x pair runs from -21 to 0, and offers this object's
 * body.
 */
#include "Assets/Scripts/Enemies/planBscript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

REGISTER_BEHAVIOUR(planBscript);

namespace {
constexpr Drifter::Table kTable{.baseX = {-21.0f, 0.0f}, .baseZ = {0.0f, 3.0f}};
}

planBscript::planBscript() : Drifter(kTable) {}

engine::Body* planBscript::pushedBody() { return gameObject().getComponent<engine::Body>(); }
