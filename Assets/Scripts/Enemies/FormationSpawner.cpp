/*
 * Counts down in frame time and starts spawn sequences that can overlap, each reading its pauses
 * from the shared timing.
 */
#include "Assets/Scripts/Enemies/FormationSpawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

void FormationSpawner::onCreate() { kontrolcu = true; }

void FormationSpawner::onUpdate() {
    sayac -= runtime().time.deltaTime;
    if (sayac < 0.0f && kontrolcu) {
        start(run());
        sayac = runtime().random.range(timing_.lo, timing_.hi);
    }
}

engine::Sequence FormationSpawner::run() {
    for (std::size_t i = 0; i < 5; ++i) {
        // The waits are gaps, not offsets: with lev3plan's numbers the second ship comes 4 + 17 =
        // 21 s into the run.
        co_await wait(timing_.waits[i]);
        spawn(ship(), transform().position());
    }
    co_await wait(timing_.waits[5]);
}
