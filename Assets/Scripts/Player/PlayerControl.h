#pragma once
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Assets/Scripts/Level/LevelControl.h"
#include "Assets/Scripts/Player/shakeScript1.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/physics/Body.h"

// The player's fighter: fires its main gun, follows a dragged finger (or the pad's stick and
// d-pad, or the arrow keys and WASD) inside its bounds and out from under the buttons, shows
// the mounts its weapon level has earned, collects pick-ups and runs the spawning secret weapons.
class PlayerControl : public engine::Behaviour {
public:
    ENGINE_COMPONENT(PlayerControl)
    using Object = engine::Ref<engine::GameObject>;

    // Screen heights a second the whole lean of the stick (or a direction key) moves the
    // fighter: a thumb's pace, about the casual autopilot's finger on a level's camera.
    static constexpr float kStickSpeed = 0.6f;

    engine::Ref<engine::Body> fizik;
    float minX = 0.0f, maxX = 0.0f;
    float minZ = 0.0f, maxZ = 0.0f;
    // Kept in double like the clock it is compared with, so the cadence holds in long runs.
    double bulletTime = 0.0;
    float delayTime = 0.0f;
    engine::Template bullet;
    Object bulletOut;
    engine::Ref<engine::AudioSource> aud;
    Object silah2, silah3, silah4, silah5;
    Object launcher1, launcher2, launcher3, launcher4, launcher5, launcher6;
    int bonussayaci = 0;
    Object kalkanobjesi;
    engine::Template bonusefektobjesi;
    Object kalkan2;
    int kalkansayac = 0;
    engine::Ref<LevelControl> controlscript;
    Object scoreerisme;
    Object roketkanat;
    Object arkkanat;
    Object minigun, lasersilah, simsekgun, alevsilah, jammer, roketbonus, buzsilahbonus;
    engine::Template karadelikyoket;
    Object bluegunlauncher;
    engine::Template bombergemisi;
    float bomberSayac = 3.0f;
    engine::Template mine;
    float minesayac = 3.0f;
    engine::Template electronGun;
    float elecronGunSayac = 3.0f;
    Object nWind;
    engine::Ref<shakeScript1> shakeolustur;
    float dist = 0.0f;
    bool dragging = false;
    glm::vec3 fark{0.0f};
    Object toDrag;

    void reflect(engine::Fields& f) override;
    void onCreate() override;
    void onUpdate() override;
    void onTriggerEnter(engine::Trigger& other) override;
    // The finger drags the fighter it touches.
    bool takesPointerInput() const override { return true; }

private:
    void fireMainGun();
    void followTouch();
    void followStick(glm::vec2 steer);
    void clampToBounds();
    void keepClearOfButtons();
    void showMountsUpTo(int level);
    void showMountsOf(int level);
    void runSecretWeapons();
    void levelUp(engine::GameObject& pickup);
    void shield(engine::GameObject& pickup);
    void blackHole(engine::GameObject& hole);
    bool timedWeapon(engine::GameObject& pickup);
    engine::Sequence silahduzen(int level);
    engine::Sequence showFor(Object weapon, float seconds);

    // Objects whose contact was acted on in this frame: the shield's volume and the hull's both
    // report here, and one pick-up must not be collected twice before it is gone.
    std::vector<Object> handled_;
    // The hull mesh's own bounds, found once: the clear-of-buttons rule needs them every frame.
    const void* boundsOf_ = nullptr;
    glm::vec3 hullMin_{0.0f}, hullMax_{0.0f};
    long long handledFrame_ = -1;
    // The stick or the keys fly the fighter, from their first lean until a finger touches.
    bool byStick_ = false;
};
