/*
 * Builds EnemyHull with the boss rule: boss counting, immediate death with a shake, and Victory as
 * the reward. The fields exposed are the boss set, as in bmbk.
 */
#include "Assets/Scripts/Enemies/bosspatlama.h"

#include "engine/core/Registry.h"

REGISTER_BEHAVIOUR(bosspatlama);

namespace {
constexpr EnemyHull::Rule kRule{
    .ignore = EnemyHull::bossIgnores,
    .count = EnemyHull::Count::Boss,
    .death = EnemyHull::Death::Immediate,
    .reward = EnemyHull::Reward::Victory,
    .shakes = true,
    .halvesAtLine = false,
    .shieldStep = false,
};
}

bosspatlama::bosspatlama() : EnemyHull(kRule) {}

void bosspatlama::reflect(engine::Fields& f) {
    reflectBoss(f);
}
