#pragma once
#include "Assets/Scripts/Level/LevelControl.h"
#include "engine/core/Behaviour.h"

// The arrow that points at the artillery button whenever the artillery is ready.
class lev2artillerry : public engine::Behaviour {
public:
    ENGINE_COMPONENT(lev2artillerry)

    engine::Ref<engine::GameObject> okobjesi;
    engine::Ref<engine::GameObject> okkodu;
    engine::Ref<LevelControl> scriptulas;

    void reflect(engine::Fields& f) override;
    void onCreate() override;
    void onUpdate() override;

    void okonlandır();
};
