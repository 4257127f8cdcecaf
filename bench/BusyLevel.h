/*
 * Fills the scene it is given in one pass: camera, meshes, spark bursts, then the canvas with its
 * widgets. Positions come from a running counter instead of a random source, so every build gives
 * the same layout and timings stay comparable. The counter runs on through the loops, so a changed
 * loop shifts whatever is placed after it.
 */
#pragma once
// The busy level frame the drawing programs time: 300 meshes (about 15,000 triangles), 500
// sparks, a starfield and a few widgets, spread over the visible play plane of a 720 x 1280
// screen.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/Starfield.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"

namespace bench {

namespace busy {

// The name serves both as the object's name and as the mesh to draw.
inline void mesh(engine::Scene& s, const std::string& name, glm::vec3 at, float scale) {
    engine::GameObject& o = s.create(name);
    o.transform().setLocalPosition(at);
    o.transform().setLocalScale(glm::vec3(scale));
    auto& r = o.addComponent<engine::MeshRenderer>();
    r.mesh = name;
    if (name == "asteroid") r.tumble = 30.0f;
}

template <class W>
W& widget(engine::Scene& s, engine::GameObject& canvas, glm::vec2 at, glm::vec2 size) {
    engine::GameObject& o = s.create("widget", &canvas);
    auto& w = o.addComponent<W>();
    // With anchors and pivot at zero, position and size are plain offsets from the parent's
    // corner.
    w.anchorMin = w.anchorMax = w.pivot = glm::vec2(0.0f);
    w.position = at;
    w.size = size;
    return w;
}

}  // namespace busy

inline void buildBusyLevel(engine::Scene& s) {
    using busy::mesh;
    using busy::widget;
    engine::GameObject& cam = s.create("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setLocalPosition({0, 30, 0});
    // Pitched by 90 degrees to look straight down on the play plane from a height of 30.
    cam.transform().setLocalEulerAngles({90, 0, 0});
    cam.addComponent<engine::Camera>();
    cam.addComponent<engine::Starfield>();

    // A fixed spread over the visible 19 x 34 units of the play plane.
    int n = 0;
    auto spot = [&n]() {
        ++n;
        // The remainders give x from -9 to 9 and z from -15 to 15; n = 1 lands on (9, 0, 7). As 19
        // and 31 share no factor, a spot repeats only after 589 calls, and 307 are made.
        return glm::vec3(-9.0f + static_cast<float>(n * 37 % 19), 0.0f, -15.0f + static_cast<float>(n * 53 % 31));
    };
    // These three and the loops of 120, 60, 100 and 17 make up the 300 meshes; a change to one
    // count needs a matching change in another.
    mesh(s, "planet", {0, -12, -30}, 22.0f);
    mesh(s, "fighter9", {0, 0, -9}, 1.2f);
    mesh(s, "boss1", {0, 0, 14}, 1.0f);
    for (int i = 0; i < 120; ++i) mesh(s, "asteroid", spot(), 0.6f + 0.1f * static_cast<float>(i % 5));
    const char* enemies[] = {"enemy1", "enemy2", "enemy3", "enemy4"};
    for (int i = 0; i < 60; ++i) mesh(s, enemies[i % 4], spot(), 1.0f);
    // Every fifth one is a rocket: 20 rockets and 80 bullets.
    for (int i = 0; i < 100; ++i) mesh(s, i % 5 ? "bullet" : "rocket", spot(), 1.0f);
    const char* extras[] = {"pickup_bonus", "pickup_shield", "pickup_weapon", "mine", "drone", "blackhole", "portal", "coin"};
    for (int i = 0; i < 17; ++i) mesh(s, extras[i % 8], spot(), 1.0f);

    for (int i = 0; i < 10; ++i) {
        engine::GameObject& fx = s.create("sparks");
        fx.transform().setLocalPosition(spot());
        auto& b = fx.addComponent<engine::ParticleBurst>();
        // Ten bursts of 50 give the 500 sparks.
        b.count = 50;
        b.lifetime = 1000.0f;  // still alive however long the program runs
        b.speed = 3.0f;
    }

    engine::GameObject& canvas = s.create("Canvas");
    canvas.addComponent<engine::Canvas>();
    auto& bar = widget<engine::Panel>(s, canvas, {0, 1180}, {720, 100});
    bar.color = {0, 0, 0, 0.5f};
    auto& score = widget<engine::Label>(s, canvas, {20, 1190}, {400, 80});
    score.text = "Score: 1250";
    score.align = "left";
    for (int i = 0; i < 3; ++i) {
        // Left edges at 40, 270 and 500 leave gaps of 30, and the last button ends at 700, inside
        // the 720 width.
        auto& b = widget<engine::Button>(s, canvas, {40.0f + 230.0f * static_cast<float>(i), 40}, {200, 90});
        // The third button is disabled, so both states are drawn.
        b.interactable = i != 2;
        engine::GameObject& caption = s.create("caption", &b.gameObject());
        auto& l = caption.addComponent<engine::Label>();
        l.anchorMin = glm::vec2(0);
        // Anchors from 0 to 1 with no extra size stretch the caption over its button.
        l.anchorMax = glm::vec2(1);
        l.size = glm::vec2(0);
        l.text = i == 0 ? "Artillery" : i == 1 ? "Allies" : "Bomb";
    }
}

}  // namespace bench
