/*
 * Sets up EnemyHull with a rule that equals bosspatlama's in every entry but the reward, which is
 * Bonus instead of Victory.
 */
#include "Assets/Scripts/Enemies/bmbk.h"

#include "engine/core/Registry.h"

REGISTER_BEHAVIOUR(bmbk);

namespace {
constexpr EnemyHull::Rule kRule{
    .ignore = EnemyHull::bossIgnores,
    .count = EnemyHull::Count::Boss,
    .death = EnemyHull::Death::Immediate,
    .reward = EnemyHull::Reward::Bonus,
    .shakes = true,
    .halvesAtLine = false,
    .shieldStep = false,
};
}

bmbk::bmbk() : EnemyHull(kRule) {}

void bmbk::reflect(engine::Fields& f) {
    reflectBoss(f);
}
