/*
 * Turns trigger contacts into hits, deaths and rewards, steered by the Rule the subclass passed
 * in. onCreate looks up the partners that rule needs; a contact then goes through onTriggerEnter
 * to hit, which counts it, and on a kill to die and pay. dead_ guards against a second death,
 * while a delayed explosion finishes later as a sequence.
 */
#include "Assets/Scripts/Enemies/EnemyHull.h"

#include <algorithm>
#include <limits>
#include <string>

#include "Assets/Scripts/Shared/Saturating.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

bool EnemyHull::ignores(TagSet set, std::string_view tag) {
    return std::find(set.begin(), set.end(), tag) != set.end();
}

void EnemyHull::reflectShip(engine::Fields& f) {
    f("blowFx", blowFx);
    f("PlayerBlow", PlayerBlow);
    f("mermipatlamasiiki", mermipatlamasiiki);
    f("can", can);
}

void EnemyHull::reflectBoss(engine::Fields& f) {
    f("blowFx", blowFx);
    f("PlayerBlow", PlayerBlow);
    f("mermipatlamasiiki", mermipatlamasiiki);
    f("bosscantext", bosscantext);
    f("can", can);
}

void EnemyHull::onCreate() {
    gameCtrl = scene().findWithTag("GameControl");
    control = LevelControl::findController(scene());
    // Without shaking the lookup is skipped and shakeolustur stays empty, which shake() accepts.
    engine::GameObject* cam = rule_.shakes ? scene().findWithTag("ScreenShake") : nullptr;
    if (cam) shakeolustur = cam->getComponent<shakeScript1>();
    if (rule_.death == Death::KnockBack) fizik = gameObject().getComponent<engine::Body>();
    if (rule_.death != Death::Immediate) col = gameObject().getComponent<engine::Trigger>();
}

void EnemyHull::onTriggerEnter(engine::Trigger& other) {
    // A dying ship has switched its volume off, but contacts found in the same physics step
    // still arrive; they must not kill it twice (double points, the volume switched back on).
    if (dead_) return;
    engine::GameObject& o = other.gameObject();
    const std::string& tag = o.tag();

    // Integer division: 5 becomes 2, and 1 becomes 0 without dying until the next hit.
    if (rule_.halvesAtLine && tag == "hizlimittag") can /= 2;
    // Any tag missing from the ignore set is a hit, so a new harmless tag must be added there.
    if (!ignores(rule_.ignore, tag)) {
        hit();
        if (tag != "dunya") destroy(o);
    }
    // "Player" is in none of the three ignore sets declared in the class, so under them a ram has
    // already counted as a hit and destroyed the fighter.
    if (tag == "Player") {
        spawn(PlayerBlow, o.transform().position(), o.transform().rotation());
        if (control) control->GameOver();
        if (rule_.shakes) shake();
    }
    // dead_ is tested again because, under a rule that counts the shield as a hit, the hull may
    // have just died.
    if (rule_.shieldStep && tag == "kalkan" && !dead_) {
        o.setActive(false);
        spawn(blowFx, transform().position(), transform().rotation());
        destroy(gameObject());
        dead_ = true;
    }
    if (tag == "rexmermi") spawn(mermipatlamasiiki, o.transform().position(), o.transform().rotation());
}

void EnemyHull::hit() {
    // The Boss case needs the count before this hit: from can = 2 the label shows 2, then 1, and
    // that second hit kills.
    const int before = can;
    // Saturates, so that endless hits on a hull that never dies stay defined.
    if (can > std::numeric_limits<int>::min()) --can;
    switch (rule_.count) {
    case Count::HitPoints:
        if (can <= 0) die();
        break;
    case Count::SingleHit:
        die();
        break;
    case Count::Boss:
        if (bosscantext) bosscantext->setText(std::to_string(before));
        // Only the step from 1 to 0 kills: a boss authored with 0 or less never dies.
        if (before == 1) die();
        break;
    }
}

void EnemyHull::die() {
    if (rule_.count != Count::Boss) dead_ = true;
    switch (rule_.death) {
    case Death::KnockBack:
        if (fizik) {
            auto& r = runtime().random;
            fizik->angularVelocity = r.insideUnitSphere() * 2.0f;
            const float x = r.range(-50.0f, 50.0f);
            const float z = r.range(-70.0f, -50.0f);
            const float s = r.range(-55.0f, -30.0f);
            const float t = runtime().time.deltaTime;
            // z and s are both negative, so the push points toward positive z: z = -60 and s = -40
            // give 2400 t. The x direction stays random.
            fizik->addForce({x * s * t, 0.0f, z * s * t});
        }
        [[fallthrough]];
    case Death::Delayed:
        if (col) col->setEnabled(false);
        start(delayedExplosion());
        break;
    case Death::Immediate:
        destroy(gameObject());
        spawn(blowFx, transform().position(), transform().rotation());
        if (rule_.shakes) shake();
        break;
    }
    // Paid at the moment of death, so a delayed death pays before it explodes.
    pay();
}

void EnemyHull::pay() {
    if (!control) return;
    switch (rule_.reward) {
    case Reward::Score: control->ScoreUp(10); break;
    case Reward::Victory: control->zafer(); break;
    // Straight into the field: the score label and the store catch up at the next kill.
    case Reward::Bonus: control->score = saturating::add(control->score, 20); break;
    }
}

engine::Sequence EnemyHull::delayedExplosion() {
    co_await wait(0.3f);
    // The position is read after the wait, so the blast appears where the ship has drifted to.
    spawn(blowFx, transform().position(), transform().rotation());
    destroy(gameObject());
    if (rule_.shakes) shake();
}

void EnemyHull::shake() {
    if (shakeolustur) shakeolustur->camShake();
}

// Both the line and the shield are in shipIgnores, so neither counts as a hit, yet the two flags
// at the end still make them act.
const EnemyHull::Rule EnemyHull::knockBackShip{
    .ignore = EnemyHull::shipIgnores,
    .count = EnemyHull::Count::HitPoints,
    .death = EnemyHull::Death::KnockBack,
    .reward = EnemyHull::Reward::Score,
    .shakes = true,
    .halvesAtLine = true,
    .shieldStep = true,
};
