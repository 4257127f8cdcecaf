/*
 * Polls the level controller and the "astro" tag each frame to choose between clearing up and
 * spawning a boss. Victory is tested before the countdown, so it takes effect even during the
 * first 4 s. Spawning relies on the tag: a boss without "astro" would not hold back the next one.
 */
#include "Assets/Scripts/Enemies/bosscontrol.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

REGISTER_BEHAVIOUR(bosscontrol);

void bosscontrol::reflect(engine::Fields& f) {
    f("boss1", boss1);
    f("boss2", boss2);
    f("boss3", boss3);
    f("boss4", boss4);
    f("boss5", boss5);
    f("boss6", boss6);
    f("boss7", boss7);
    f("boss8", boss8);
    f("boss9", boss9);
    f("boss10", boss10);
}

void bosscontrol::onCreate() {
    boskodu = scene().findWithTag("GameControl");
    scpriptulas = LevelControl::findController(scene());
}

const engine::Template& bosscontrol::bossFor(int score) const {
    static constexpr std::array<int, 9> kTops{40, 95, 155, 205, 245, 305, 405, 505, 605};
    // Ten bosses for nine tops, so a score above the last top still has an entry. Tops are
    // inclusive: 40 gives boss1, 41 gives boss2, 606 gives boss10.
    const std::array<const engine::Template*, 10> bosses{&boss1, &boss2, &boss3, &boss4, &boss5,
                                                         &boss6, &boss7, &boss8, &boss9, &boss10};
    std::size_t band = 0;
    while (band < kTops.size() && score > kTops[band]) ++band;
    return *bosses[band];
}

void bosscontrol::onUpdate() {
    sayac -= runtime().time.deltaTime;
    if (scpriptulas && scpriptulas->zaferkontrol) {
        for (engine::GameObject* o : scene().findAllWithTag("astro")) destroy(*o);
        // This branch repeats each frame until the object goes, so enemies that appear during the
        // half second are cleared too.
        start(leave());
        return;
    }
    if (sayac > 0.0f) return;
    // The countdown is never reset: from now on every frame without an enemy brings a boss.
    if (scene().findWithTag("astro")) {
        runtime().log.write("Şart sağlamadı");
        return;
    }
    if (scpriptulas) spawn(bossFor(scpriptulas->score), transform().position());
}

engine::Sequence bosscontrol::leave() {
    co_await wait(0.5f);
    destroy(gameObject());
}
