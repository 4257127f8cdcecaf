/*
 * Hands FormationSpawner its timing and its ship template. The six waits add up to 20 s, less than
 * the shortest gap of 55 s.
 */
#include "Assets/Scripts/Enemies/planAolusturma.h"

#include "engine/core/Registry.h"

REGISTER_BEHAVIOUR(planAolusturma);

namespace {
constexpr FormationSpawner::Timing kTiming{
    .first = 75.0f,
    .lo = 55.0f,
    .hi = 75.0f,
    .waits = {2.0f, 4.0f, 4.0f, 4.0f, 4.0f, 2.0f},
};
}

planAolusturma::planAolusturma() : FormationSpawner(kTiming) {}

void planAolusturma::reflect(engine::Fields& f) { f("planAgemi", planAgemi); }
