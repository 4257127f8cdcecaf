/*
 * Hands EnemyHull the rule for this enemy at construction and exposes the ship fields; no hit or
 * death logic is added here.
 */
#include "Assets/Scripts/Enemies/arabospatlama.h"

#include "engine/core/Registry.h"

REGISTER_BEHAVIOUR(arabospatlama);

namespace {
constexpr EnemyHull::Rule kRule{
    .ignore = EnemyHull::shipIgnores,
    .count = EnemyHull::Count::HitPoints,
    .death = EnemyHull::Death::Delayed,
    .reward = EnemyHull::Reward::Score,
    .shakes = false,
    .halvesAtLine = true,
    .shieldStep = true,
};
}

arabospatlama::arabospatlama() : EnemyHull(kRule) {}

void arabospatlama::reflect(engine::Fields& f) {
    reflectShip(f);
}
