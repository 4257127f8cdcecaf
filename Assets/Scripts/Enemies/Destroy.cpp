/*
 * States the single-hit rule as data for EnemyHull, which handles the contacts.
 */
#include "Assets/Scripts/Enemies/Destroy.h"

#include "engine/core/Registry.h"

REGISTER_BEHAVIOUR(Destroy);

namespace {
// EnemyHull refers to the rule without copying it, hence the static storage.
constexpr EnemyHull::Rule kRule{
    .ignore = EnemyHull::singleIgnores,
    .count = EnemyHull::Count::SingleHit,
    .death = EnemyHull::Death::Immediate,
    .reward = EnemyHull::Reward::Score,
    .shakes = true,
    .halvesAtLine = false,
    .shieldStep = false,
};
}

Destroy::Destroy() : EnemyHull(kRule) {}

// can is not authored, since SingleHit kills whatever it holds.
void Destroy::reflect(engine::Fields& f) {
    f("blowFx", blowFx);
    f("PlayerBlow", PlayerBlow);
}
