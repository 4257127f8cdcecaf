/*
 * Uses a stored marker to skip the opening scene on later launches.
 */
#include "Assets/Scripts/Menus/ilkbaslangic.h"

#include "Assets/Scripts/Shared/Saturating.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/store/ProgressStore.h"

REGISTER_BEHAVIOUR(ilkbaslangic);

void ilkbaslangic::onCreate() {
    engine::ProgressStore& store = runtime().store();
    // Must read before the write below: a first launch would otherwise see its own 2 and leave at
    // once.
    if (store.getInt(kMarker) > 1) runtime().scenes().load("Menu");
    basdeg = saturating::add(basdeg, 1);
    store.setInt(kMarker, basdeg);
}

void ilkbaslangic::onUpdate() { runtime().log.write(runtime().store().getInt(kMarker)); }
