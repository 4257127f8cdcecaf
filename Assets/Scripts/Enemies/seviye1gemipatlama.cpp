/*
 * Chooses by table how EnemyHull treats this enemy: it counts hit points, dies immediately,
 * rewards with score and does not shake. The handling itself is in the base class.
 */
#include "Assets/Scripts/Enemies/seviye1gemipatlama.h"

#include "engine/core/Registry.h"

REGISTER_BEHAVIOUR(seviye1gemipatlama);

namespace {
constexpr EnemyHull::Rule kRule{
    .ignore = EnemyHull::shipIgnores,
    .count = EnemyHull::Count::HitPoints,
    .death = EnemyHull::Death::Immediate,
    .reward = EnemyHull::Reward::Score,
    .shakes = false,
    .halvesAtLine = true,
    .shieldStep = true,
};
}

seviye1gemipatlama::seviye1gemipatlama() : EnemyHull(kRule) {}

void seviye1gemipatlama::reflect(engine::Fields& f) {
    reflectShip(f);
}
