/*
 * Moves a ship in two ways at once: the transform is shifted directly each update, and the body
 * gets a velocity from the input axes. The operations sag, sol and dur only set the tilt and hizx
 * through drift; onUpdate then applies hizx until another operation replaces it.
 */
#include "Assets/Scripts/Player/playerkontrolucd.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

REGISTER_BEHAVIOUR(playerkontrolucd);

void playerkontrolucd::reflect(engine::Fields& f) {
    f("hiz", hiz);
    f("playerVol", playerVol);
    f.op("sag", &playerkontrolucd::sag);
    f.op("sol", &playerkontrolucd::sol);
    f.op("dur", &playerkontrolucd::dur);
}

void playerkontrolucd::onCreate() { rb = gameObject().getComponent<engine::Body>(); }

void playerkontrolucd::onUpdate() {
    // A whole unit per frame, not per second: the ship's cruise is tied to the frame rate.
    transform().translate(transform().forward());
    // Scaled by time, unlike the cruise: at 25 and a 0.02 s frame the shift is 0.5 units.
    transform().translate({hizx * runtime().time.deltaTime, 0.0f, 0.0f});
    const float h = runtime().input().axis("Horizontal");
    const float v = runtime().input().axis("Vertical");
    if (!rb) return;
    const float k = static_cast<float>(hiz);
    rb->addForce({h * k, 0.0f, v * k});
    // Overwrites the velocity, so centred axes stop the body's own motion at once and y stays 0.
    rb->velocity = {h * k * playerVol, 0.0f, v * k * playerVol};
}

void playerkontrolucd::sag() { drift({0.0f, 2.0f, -6.0f}, 25.0f, "sagagidiyor"); }
void playerkontrolucd::sol() { drift({0.0f, -2.0f, 6.0f}, -25.0f, "solagidiyor"); }
void playerkontrolucd::dur() { drift({0.0f, 0.0f, 0.0f}, 0.0f, "duruyor"); }

// Absolute settings, so pressing a button twice changes nothing more.
void playerkontrolucd::drift(glm::vec3 tilt, float speed, const char* line) {
    if (rb) rb->setEulerAngles(tilt);
    hizx = speed;
    runtime().log.write(line);
}
