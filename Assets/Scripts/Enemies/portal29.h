#pragma once
#include "Assets/Scripts/Level/LevelControl.h"
#include "engine/core/Behaviour.h"

// The portal level's ending: hidden during play; after the victory an explosion shows, then
// the portal, and the fighter is gone as if it had flown through.
class portal29 : public engine::Behaviour {
public:
    ENGINE_COMPONENT(portal29)

    engine::Ref<LevelControl> ulas;
    engine::Ref<engine::GameObject> go;
    engine::Ref<engine::GameObject> portal;
    engine::Ref<engine::GameObject> patlama;

    void reflect(engine::Fields& f) override;
    void onCreate() override;
    void onUpdate() override;

private:
    engine::Sequence showExplosion();
    engine::Sequence openPortal();
};
