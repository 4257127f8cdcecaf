/*
 * Hands FormationSpawner its timing and its ship template. The six waits add up to 20 s, less than
 * the shortest gap of 65 s.
 */
#include "Assets/Scripts/Enemies/planBolusturma.h"

#include "engine/core/Registry.h"

REGISTER_BEHAVIOUR(planBolusturma);

namespace {
constexpr FormationSpawner::Timing kTiming{
    .first = 45.0f,
    .lo = 65.0f,
    .hi = 85.0f,
    .waits = {2.0f, 4.0f, 4.0f, 4.0f, 4.0f, 2.0f},
};
}

planBolusturma::planBolusturma() : FormationSpawner(kTiming) {}

void planBolusturma::reflect(engine::Fields& f) { f("planBgemi", planBgemi); }
