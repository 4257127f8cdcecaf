#pragma once

namespace engine {

// The clocks of one run. The time scale belongs to the run, not to a scene, so it survives loads.
struct Time {
    static constexpr float fixedDeltaTime = 0.02f;

    float deltaTime = 0.0f;          // frame time, scaled
    float unscaledDeltaTime = 0.0f;
    double time = 0.0;               // elapsed game time, scaled
    double unscaledTime = 0.0;
    float timeScale = 1.0f;
    long long frameCount = 0;

    // Starts a frame of dt real seconds.
    void advance(float dt) {
        unscaledDeltaTime = dt;
        deltaTime = dt * timeScale;
        time += deltaTime;
        unscaledTime += dt;
        ++frameCount;
    }
};

}  // namespace engine
