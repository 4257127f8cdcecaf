/*
 * Supplies the timing and the ship template that FormationSpawner works with.
 */
#include "Assets/Scripts/Enemies/lev3plan.h"

#include "engine/core/Registry.h"

REGISTER_BEHAVIOUR(lev3plan);

namespace {
// FormationSpawner keeps only a reference, so this must outlive the spawner. The fifth ship comes
// at 4 + 17 + 16 + 12 + 13 = 62 s.
constexpr FormationSpawner::Timing kTiming{
    .first = 5.0f,
    .lo = 6.0f,
    .hi = 20.0f,
    .waits = {4.0f, 17.0f, 16.0f, 12.0f, 13.0f, 10.0f},
};
}

lev3plan::lev3plan() : FormationSpawner(kTiming) {}

void lev3plan::reflect(engine::Fields& f) { f("planBgemi", planBgemi); }
