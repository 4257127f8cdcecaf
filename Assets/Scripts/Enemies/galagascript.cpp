#include "Assets/Scripts/Enemies/galagascript.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"

REGISTER_BEHAVIOUR(galagascript);

void galagascript::onCreate() {
    finalPos = transform().position();
    transform().setPosition(finalPos + glm::vec3(0.0f, 0.0f, 30.0f));
    zaman = runtime().random.range(2, 8);
}

void galagascript::onUpdate() {
    // The same margin as the timed sequences, so a step falls on the frame a wait would end.
    constexpr double kMargin = 1e-5;
    const double now = runtime().time.time;
    while (!due_.empty() && due_.front() <= now + kMargin) {
        due_.pop_front();
        glide();
    }
    due_.push_back(now + kDelay);
}

// Booked steps belong to the shown object, as sequences would: hiding drops them.
void galagascript::onHide() { due_.clear(); }

void galagascript::glide() {
    pos = finalPos;
    const glm::vec3 p = transform().position();
    const float f = std::clamp(runtime().time.deltaTime * static_cast<float>(zaman), 0.0f, 1.0f);
    transform().setPosition(p + (pos - p) * f);
}
