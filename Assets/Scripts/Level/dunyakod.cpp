#include "Assets/Scripts/Level/dunyakod.h"

#include "Assets/Scripts/Shared/Saturating.h"
#include "Assets/Scripts/Level/LevelTools.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/physics/Trigger.h"
#include "engine/ui/Label.h"

REGISTER_BEHAVIOUR(dunyakod);

void dunyakod::reflect(engine::Fields& f) {
    f("bar1", bar1);
    f("bar2", bar2);
    f("bar3", bar3);
    f("bar4", bar4);
    f("can", can);
    f("underattack", underattack);
    f("uyari", uyari);
    f("ikazisiklari", ikazisiklari);
}

void dunyakod::onCreate() { LevelTools::show(ikazisiklari, false); }

void dunyakod::onTriggerEnter(engine::Trigger& other) {
    if (other.gameObject().tag() != "astro") return;
    const int c = can;
    can = saturating::add(c, -1);
    // The bar steps only from 3 down; a planet authored stronger says nothing until then.
    if (c == 3) {
        LevelTools::show(bar1, false);
        warn(bar2);
    }
    if (can == 1) {
        LevelTools::show(bar2, false);
        warn(bar3);
    }
    if (can == 0) {
        LevelTools::show(bar3, false);
        warn(bar4);
    }
}

void dunyakod::warn(const engine::Ref<engine::GameObject>& bar) {
    LevelTools::show(bar, true);
    LevelTools::say(underattack, "HOME PLANET UNDER ATTACK!");
    LevelTools::show(uyari, true);
    // Each hit clears on its own clock, so an earlier hit may clear a later hit's warning.
    start(textsilme());
    LevelTools::show(ikazisiklari, true);
    start(ikazsilme());
}

engine::Sequence dunyakod::textsilme() {
    co_await wait(3.0f);
    LevelTools::say(underattack, "");
    LevelTools::show(uyari, false);
}

engine::Sequence dunyakod::ikazsilme() {
    co_await wait(1.0f);
    LevelTools::show(ikazisiklari, false);
}
