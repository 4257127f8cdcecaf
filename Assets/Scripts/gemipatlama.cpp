#include "Assets/Scripts/gemipatlama.h"

#include "engine/core/Registry.h"

REGISTER_BEHAVIOUR(gemipatlama);

namespace {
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

gemipatlama::gemipatlama() : EnemyHull(kRule) {}

void gemipatlama::reflect(engine::Fields& f) {
    reflectShip(f);
}
