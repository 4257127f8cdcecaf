#include "Assets/Scripts/Shared/TimedSpawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

void TimedSpawner::onUpdate() {
    zamansayaci -= runtime().time.deltaTime;
    // Strictly below zero, and a full interval after each shot: the overshoot is dropped.
    if (!(zamansayaci < 0.0f)) return;
    spawn(projectile(), transform().position());
    zamansayaci = nextMin_ == nextMax_ ? nextMin_ : runtime().random.range(nextMin_, nextMax_);
}
