#pragma once
#include "engine/core/Behaviour.h"
#include "engine/physics/Body.h"

// A ship that flies forward on its own, drifts sideways by buttons and steers by the axes.
class playerkontrolucd : public engine::Behaviour {
public:
    ENGINE_COMPONENT(playerkontrolucd)

    int hiz = 10;
    float hizx = 0.0f;
    float playerVol = 0.0f;
    engine::Ref<engine::Body> rb;

    void reflect(engine::Fields& f) override;
    void onCreate() override;
    void onUpdate() override;

    void sag();
    void sol();
    void dur();

private:
    void drift(glm::vec3 tilt, float speed, const char* line);
};
