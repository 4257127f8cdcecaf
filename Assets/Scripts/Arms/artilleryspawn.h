#pragma once
#include "Assets/Scripts/Shared/StrikeSpawner.h"

// The artillery barrage: rockets launched from below the arena for eight seconds.
class artilleryspawn : public StrikeSpawner {
public:
    ENGINE_COMPONENT(artilleryspawn)

    engine::Template roketobjesi;

    artilleryspawn() : StrikeSpawner(0.2f, 8.0f) {}
    void reflect(engine::Fields& f) override { f("roketobjesi", roketobjesi); }

protected:
    const engine::Template& craft() const override { return roketobjesi; }
    glm::vec3 launchPosition() override;
};
