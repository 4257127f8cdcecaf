/*
 * Runs a boss-mode level: onCreate() prepares the fields and starts the spawn() loop, onUpdate()
 * runs the clocks and watches the planet, and scored() moves the stages on. The loop reads what
 * the others write: bonusset from onUpdate(), boss from scored(), and oyundevam, cleared by an
 * ending. The stage templates double as switches, since spawn() copies only active ones.
 */
#include "Assets/Scripts/Level/bossmodegamecontrol.h"

#include "Assets/Scripts/Shared/Saturating.h"
#include "Assets/Scripts/Level/LevelTools.h"
#include "Assets/Scripts/Level/bosskod.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Label.h"

REGISTER_BEHAVIOUR(bossmodegamecontrol);

void bossmodegamecontrol::reflect(engine::Fields& f) {
    f("asteroid", asteroid);
    f("asteroid2", asteroid2);
    f("asteroid3", asteroid3);
    f("asteroid4", asteroid4);
    reflectShared(f);
}

void bossmodegamecontrol::onCreate() {
    LevelTools::show(asteroid, true);
    findSpawnerAndPlanet();
    score = 0;
    // The loop waits 2 s before it looks at the stages, so hiding three of them after this start
    // is in time.
    start(spawn());
    LevelTools::show(asteroid2, false);
    LevelTools::show(asteroid3, false);
    LevelTools::show(asteroid4, false);
    readProgress();
    artilleryAbility().prepare();
    reinforcementAbility().prepare();
}

void bossmodegamecontrol::onUpdate() {
    const float dt = runtime().time.deltaTime;
    kankanbonussure -= dt;
    if (kankanbonussure <= 0.0f) {
        spawn(kalkanbonus, LevelTools::dropPosition(runtime().random, randomPos));
        // The first shield comes after the field's initial 30 s, later ones 60 s apart.
        kankanbonussure = 60.0f;
    }
    leaveOnEscape();
    bonusset -= dt;
    LevelTools::expireExplosions(scene(), 3.0f);
    // The fighter stays where it is: in boss mode only its own hit ends it.
    if (planetFell()) {
        GameOver();
        // beginDefeat() leaves oyundevam alone, so the waves are stopped here.
        oyundevam = false;
        oyunBittiKontrol = true;
    }
    artilleryAbility().tick(dt);
    reinforcementAbility().tick(dt);
}

void bossmodegamecontrol::scored(int v) {
    payScore(v);
    // Each event walks through the stages already passed: at 1600, asteroid2 is shown and hidden
    // again, leaving asteroid3 on. The limits are strict, so 500 still belongs to the first stage.
    if (score > 500) {
        LevelTools::show(asteroid2, true);
        LevelTools::show(asteroid, false);
        if (score > 1500) {
            LevelTools::show(asteroid3, true);
            LevelTools::show(asteroid2, false);
            if (score > 3000) {
                LevelTools::show(asteroid4, true);
                LevelTools::show(asteroid3, false);
            }
        }
    }
    if (score >= setdeger) {
        // Ends the asteroid cycles in spawn(); the bonus drops go on.
        boss = true;
        // Called at every event past the threshold; the spawner leaves after its first boss.
        if (scpriptulas) scpriptulas->bossolustur();
    }
}

void bossmodegamecontrol::GameOver() { beginDefeat(); }

void bossmodegamecontrol::won() {
    beginVictory();
    LevelTools::sweep(scene(), "astro");
    start(victorypanelacma());
}

engine::Sequence bossmodegamecontrol::spawn() {
    engine::Random& random = runtime().random;
    co_await wait(2.0f);
    for (;;) {
        // Tested before every cycle, so the boss or an ending cuts a wave short.
        for (int cycle = 0; cycle < asteroidset && oyundevam && !boss; ++cycle) {
            runtime().log.write("donguye girildi");
            for (const engine::Template* t : {&asteroid, &asteroid2, &asteroid3, &asteroid4}) {
                const glm::vec3 at = LevelTools::dropPosition(random, randomPos);
                // A hidden stage's copy would be inert and never go away; the draw still happens.
                if (*t && (*t)->activeSelf()) spawn(*t, at);
            }
            co_await wait(olusturmasuresi);
        }
        if (bonusset < 0.0f) {
            // The loop's only exit: after an ending it idles in 5 s steps until the bonus clock
            // has run below zero.
            if (!oyundevam) co_return;
            spawn(bonus, LevelTools::dropPosition(random, randomPos));
            bonusset = 10.0f;
        }
        co_await wait(5.0f);
        // Waves grow longer: an authored 1 gives 1, 11, then 21 cycles.
        asteroidset = saturating::add(asteroidset, 10);
    }
}

engine::Sequence bossmodegamecontrol::victorypanelacma() {
    co_await wait(2.0f);
    // A defeat in the meantime keeps its own panel alone on the screen.
    if (lost()) co_return;
    showEndPanel(victoryPanel);
}
