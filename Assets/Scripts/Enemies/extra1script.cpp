/*
 * Turns the controller's score into timed enemy spawns. Each frame onUpdate walks the band table
 * and calls bandStep for every band that holds the score. The one countdown moves only inside
 * bandStep, so it stands still while the score is below 6000 or no controller was found.
 */
#include "Assets/Scripts/Enemies/extra1script.h"

#include <array>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

REGISTER_BEHAVIOUR(extra1script);

void extra1script::reflect(engine::Fields& f) {
    f("extradusman1", extradusman1);
    f("extradusman2", extradusman2);
    f("extradusman3", extradusman3);
    f("extradusman4", extradusman4);
    f("extradusman5", extradusman5);
    f("extradusman6", extradusman6);
    f("extradusman7", extradusman7);
    f("extradusman8", extradusman8);
    f("extradusman9", extradusman9);
    f("extradusman10", extradusman10);
}

void extra1script::onCreate() {
    extrakod = scene().findWithTag("GameControl");
    scpriptulas = LevelControl::findController(scene());
}

void extra1script::onUpdate() {
    if (!scpriptulas) return;
    struct Band {
        int lo, hi;
        const engine::Template* enemy;
    };
    // Not static, because the pointers refer to this instance's own templates.
    const std::array<Band, 10> bands{{
        {6000, 7500, &extradusman1},
        {7500, 9000, &extradusman2},
        {9000, 10500, &extradusman3},
        {10500, 12000, &extradusman4},
        {12000, 13500, &extradusman5},
        {13500, 15000, &extradusman6},
        {15000, 17000, &extradusman7},
        {17000, 19000, &extradusman8},
        {19000, 21000, &extradusman9},
        {21000, std::numeric_limits<int>::max(), &extradusman10},
    }};
    for (const Band& b : bands) {
        // Read each time: nothing in a step changes the score, but the bands are tested in turn.
        const int score = scpriptulas->score;
        // Both ends count, so 7500 matches the first two bands: the countdown loses the frame time
        // twice, and whichever step brings it to 0 spawns its own band's enemy.
        if (score >= b.lo && score <= b.hi) bandStep(*b.enemy);
    }
}

void extra1script::bandStep(const engine::Template& enemy) {
    sayac -= runtime().time.deltaTime;
    if (sayac > 0.0f) return;
    auto& r = runtime().random;
    const float x = r.range(-9.0f, 9.0f);
    const float z = r.range(35.0f, 40.0f);
    spawn(enemy, {x, 0.0f, z});
    // Replaces the initial 5 s, and keeps the second step on a shared bound from spawning again in
    // an ordinary frame.
    sayac = 2.0f;
}
