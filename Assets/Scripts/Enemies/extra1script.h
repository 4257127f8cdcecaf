#pragma once
#include "Assets/Scripts/Level/LevelControl.h"
#include "engine/core/Behaviour.h"

// Extra enemies for high scores: from 6000 on, one every 2 s from the template of the score's
// band. Bands share their bounds, so a score on a bound runs two band steps on the one countdown.
class extra1script : public engine::Behaviour {
public:
    ENGINE_COMPONENT(extra1script)

    engine::Template extradusman1, extradusman2, extradusman3, extradusman4, extradusman5,
        extradusman6, extradusman7, extradusman8, extradusman9, extradusman10;
    engine::Ref<engine::GameObject> extrakod;
    engine::Ref<LevelControl> scpriptulas;
    float sayac = 5.0f;   // shared by all bands

    void reflect(engine::Fields& f) override;
    void onCreate() override;
    void onUpdate() override;

private:
    void bandStep(const engine::Template& enemy);
};
