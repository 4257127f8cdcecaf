/*
 * Builds an EnemyHull from a rule of its own and reflects its fields through reflectShip.
 */
#include "Assets/Scripts/galagagemipatlama.h"

#include "engine/core/Registry.h"

REGISTER_BEHAVIOUR(galagagemipatlama);

namespace {
// At namespace scope the rule outlives every hull constructed from it.
constexpr EnemyHull::Rule kRule{
    .ignore = EnemyHull::shipIgnores,
    .count = EnemyHull::Count::HitPoints,
    .death = EnemyHull::Death::KnockBack,
    .reward = EnemyHull::Reward::Score,
    .shakes = true,
    .halvesAtLine = true,
    .shieldStep = true,
};
}

galagagemipatlama::galagagemipatlama() : EnemyHull(kRule) {}

void galagagemipatlama::reflect(engine::Fields& f) {
    reflectShip(f);
}
