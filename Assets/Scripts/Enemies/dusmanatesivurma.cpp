/*
 * Looks up the level controller once at creation, then sorts each contact by tag: "Player" ends
 * the game, "kalkan" absorbs the shot, and other tags are ignored.
 */
#include "Assets/Scripts/Enemies/dusmanatesivurma.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/physics/Trigger.h"

REGISTER_BEHAVIOUR(dusmanatesivurma);

void dusmanatesivurma::reflect(engine::Fields& f) { f("PlayerBlow", PlayerBlow); }

void dusmanatesivurma::onCreate() {
    gamecontrolobjesi = scene().findWithTag("GameControl");
    control = LevelControl::findController(scene());
}

void dusmanatesivurma::onTriggerEnter(engine::Trigger& other) {
    engine::GameObject& o = other.gameObject();
    if (o.compareTag("Player")) {
        // Without a controller only this call is skipped; the fighter still explodes.
        if (control) control->GameOver();
        spawn(PlayerBlow, o.transform().position(), o.transform().rotation());
        destroy(gameObject());
        destroy(o);
    } else if (o.compareTag("kalkan")) {
        destroy(gameObject());
        // Deactivated rather than destroyed, so the same shield object can be switched on again.
        o.setActive(false);
    }
}
