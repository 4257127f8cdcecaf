#pragma once
#include "Assets/Scripts/Shared/StrikeSpawner.h"

// The reinforcement wave: allied ships that enter from the right for thirteen seconds.
class reinforcement : public StrikeSpawner {
public:
    ENGINE_COMPONENT(reinforcement)

    engine::Template destekgemisi;

    reinforcement() : StrikeSpawner(0.6f, 13.0f) {}
    void reflect(engine::Fields& f) override { f("destekgemisi", destekgemisi); }

protected:
    const engine::Template& craft() const override { return destekgemisi; }
    glm::vec3 launchPosition() override { return {20.0f, 0.0f, 10.0f}; }
};
