#include "Assets/Scripts/Level/bosskod.h"

#include "Assets/Scripts/Level/LevelControl.h"
#include "Assets/Scripts/Level/LevelTools.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"

REGISTER_BEHAVIOUR(bosskod);

void bosskod::reflect(engine::Fields& f) {
    f("boss", boss);
    f("bosscan", bosscan);
}

void bosskod::onCreate() {
    boskodu = scene().findWithTag("GameControl");
    scpriptulas = LevelControl::findController(scene());
    LevelTools::show(boss, true);
}

void bosskod::bossolustur() { start(bosgecikme()); }

engine::Sequence bosskod::bosgecikme() {
    co_await wait(4.0f);
    // A level lost while the boss was on its way stays lost: no boss comes.
    if (scpriptulas && scpriptulas->lost()) co_return;
    spawn(boss, transform().position());
    // Going ends every other pending spawn, so later calls bring no second boss.
    destroy(gameObject());
}
