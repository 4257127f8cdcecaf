/*
 * Hands FormationSpawner its timing and ship template. The waits total 20 s against gaps of 6 to 8
 * s.
 */
#include "Assets/Scripts/Enemies/planbolum.h"

#include "engine/core/Registry.h"

REGISTER_BEHAVIOUR(planbolum);

namespace {
constexpr FormationSpawner::Timing kTiming{
    .first = 5.0f,
    .lo = 6.0f,
    .hi = 8.0f,
    .waits = {2.0f, 4.0f, 4.0f, 4.0f, 4.0f, 2.0f},
};
}

planbolum::planbolum() : FormationSpawner(kTiming) {}

void planbolum::reflect(engine::Fields& f) { f("planBgemi", planBgemi); }
