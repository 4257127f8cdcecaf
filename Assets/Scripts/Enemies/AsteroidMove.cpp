/*
 * Gives Drifter a wide base range and, while the last trigger entry was an "astro" object, two
 * further random pushes per normal-mode frame.
 */
#include "Assets/Scripts/Enemies/AsteroidMove.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"

REGISTER_BEHAVIOUR(AsteroidMove);

namespace {
// Drifter keeps a reference to this table, so it needs static storage.
constexpr Drifter::Table kTable{.baseX = {-75.0f, 75.0f}, .baseZ = {0.0f, 50.0f}};
}

AsteroidMove::AsteroidMove() : Drifter(kTable) {}

void AsteroidMove::onCreate() { fizik = gameObject().getComponent<engine::Body>(); }

void AsteroidMove::extraPush(engine::Body* body) {
    if (!rastgelegit) return;
    push(body, {-75.0f, 75.0f}, {-10.0f, 10.0f});
    // The scatter draws its own speed factor e instead of hiz1 and hiz2.
    auto& r = runtime().random;
    const float c = r.range(-20.0f, 20.0f);
    const float d = r.range(-10.0f, 10.0f);
    // A negative e reverses the push: c = 10, d = 4, e = -0.5 gives (-5, 0, -2) times t.
    const float e = r.range(-1.0f, 1.0f);
    const float t = runtime().time.deltaTime;
    if (body) body->addForce({c * e * t, 0.0f, d * e * t});
}
