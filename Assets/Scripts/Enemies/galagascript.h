#pragma once
#include <deque>

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"

// The fly-in: the enemy appears 30 units up the screen from its spawn point, hangs there for
// 1.5 s and then glides back to it. Every frame books one glide step 1.5 s ahead; the steps
// keep coming for as long as it lives, so whatever pushes it away later is pulled back.
class galagascript : public engine::Behaviour {
public:
    ENGINE_COMPONENT(galagascript)

    glm::vec3 finalPos{0.0f};   // where it was spawned
    glm::vec3 pos{0.0f};        // the glide target
    int zaman = 2;              // glide rate per second, 2 to 7

    void onCreate() override;
    void onUpdate() override;
    void onHide() override;

private:
    static constexpr float kDelay = 1.5f;
    void glide();

    // Due times of the booked steps, in order: one queue instead of a sequence per frame.
    std::deque<double> due_;
};
