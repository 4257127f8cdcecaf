/*
 * Sets up a boss scene from the stored difficulty, then brings one more boss through a delayed
 * sequence. Difficulty 1 hides both extra bosses, 2 shows boss1 alone and 3 shows both.
 */
#include "Assets/Scripts/Level/bosslevel.h"

#include "Assets/Scripts/Level/LevelTools.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/store/ProgressStore.h"

REGISTER_BEHAVIOUR(bosslevel);

void bosslevel::reflect(engine::Fields& f) {
    f("boss1", boss1);
    f("boss2", boss2);
    f("sonsuzboss", sonsuzboss);
}

void bosslevel::onCreate() {
    // Any other difficulty leaves both extra bosses as the scene authored them.
    switch (runtime().store().getInt("bosslevel")) {
    case 1:
        LevelTools::show(boss1, false);
        LevelTools::show(boss2, false);
        break;
    case 2:
        LevelTools::show(boss1, true);
        LevelTools::show(boss2, false);
        break;
    case 3:
        LevelTools::show(boss1, true);
        LevelTools::show(boss2, true);
        break;
    default:
        break;
    }
    start(bossekle());
}

engine::Sequence bosslevel::bossekle() {
    co_await wait(5.0f);
    // The position is read after the wait, so the boss appears where this object stands at that
    // moment.
    spawn(sonsuzboss, transform().position());
}
