#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"

// A called-in support strike: while shown it launches its craft at a fixed interval and hides
// itself a fixed time after it was shown. Its countdown is never reset, so the first call of a
// level waits, and later calls launch at once.
class StrikeSpawner : public engine::Behaviour {
public:
    float olusturmasuresi = 5.0f;

    void onUpdate() override;

protected:
    StrikeSpawner(float interval, float runTime) : interval_(interval), runTime_(runTime) {}
    virtual const engine::Template& craft() const = 0;
    virtual glm::vec3 launchPosition() = 0;

private:
    engine::Sequence hideLater();

    float interval_;
    float runTime_;
};
