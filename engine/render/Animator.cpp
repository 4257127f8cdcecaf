/*
 * Moves an object, and zooms a camera on it, by summing a list of small motions each frame. Game
 * code sets named bools and triggers; onUpdate() reads them, advances every motion's progress and
 * adds the results into one offset and one zoom. Both are applied as changes relative to the last
 * frame's, so they don't accumulate. A motion is one index across the four parallel arrays, with
 * its running state in progress_ and elapsed_ at the same index.
 */
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {

// Eases both ends, with zero slope at 0 and 1: 0.25 gives 0.0625 * 2.5 = 0.156.
float smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Incommensurate frequencies (rad/s) so the shake never settles into a visible loop; a fixed
// pattern keeps runs with the same inputs identical.
constexpr float kShakeFreq[3] = {53.0f, 61.0f, 47.0f};
constexpr float kShakePhase[3] = {0.0f, 1.7f, 3.1f};

}  // namespace

void Animator::reflect(Fields& f) {
    f("motionParams", motionParams);
    f("motionKinds", motionKinds);
    f("motionOffsets", motionOffsets);
    f("motionTimes", motionTimes);
}

// Lengths are checked first because the motion code reads all four arrays with one index.
std::optional<std::string> Animator::contentError() const {
    const std::size_t n = motionParams.size();
    if (motionKinds.size() != n || motionOffsets.size() != n || motionTimes.size() != n)
        return "motionParams, motionKinds, motionOffsets and motionTimes must have the same length";
    for (const std::string& k : motionKinds)
        if (k != "pose" && k != "shake" && k != "zoom") return "motion kind \"" + k + "\" is not \"pose\", \"zoom\" or \"shake\"";
    return std::nullopt;
}

// The flag is part of the key, so a bool and a trigger may share a name.
Animator::Param* Animator::param(std::string_view name, bool trigger) {
    for (Param& p : params_)
        if (p.name == name && p.trigger == trigger) return &p;
    return nullptr;
}

const Animator::Param* Animator::param(std::string_view name, bool trigger) const {
    for (const Param& p : params_)
        if (p.name == name && p.trigger == trigger) return &p;
    return nullptr;
}

void Animator::setBool(std::string_view name, bool value) {
    if (Param* p = param(name, false)) p->value = value;
    else params_.push_back({std::string(name), value, false});
}

bool Animator::getBool(std::string_view name) const {
    const Param* p = param(name, false);
    return p && p->value;
}

void Animator::setTrigger(std::string_view name) {
    if (Param* p = param(name, true)) p->value = true;
    else params_.push_back({std::string(name), true, true});
}

void Animator::resetTrigger(std::string_view name) {
    if (Param* p = param(name, true)) p->value = false;
}

bool Animator::getTrigger(std::string_view name) const {
    const Param* p = param(name, true);
    return p && p->value;
}

// Progress runs linearly from 0 to 1 and only the result is eased, so a bool flipped midway turns
// back from where it stands. With a time of 0.5 and dt of 0.1 the step is 0.2, and 0.9 stops at 1.
float Animator::easePose(std::size_t i, float dt) {
    const float time = std::max(motionTimes[i], 1e-4f);
    float& progress = progress_[i];
    const float target = getBool(motionParams[i]) ? 1.0f : 0.0f;
    const float step = dt / time;
    progress = progress < target ? std::min(target, progress + step) : std::max(target, progress - step);
    return smooth(progress);
}

void Animator::applyZoom(float zoom) {
    Camera* cam = gameObject().getComponent<Camera>();
    if (!cam) return;
    // The floor keeps the scale above zero, as the next frame divides by it. Zoom 0.2 then 0.5
    // gives scales 0.8 and 0.5: a size of 10 becomes 8, then 8 * 0.625 = 5.
    const float scale = std::max(0.1f, 1.0f - zoom);
    // Undo the last frame's zoom first, so authored sizes survive any number of frames.
    const float change = scale / appliedZoomScale_;
    cam->orthographicSize *= change;
    cam->fieldOfView = std::clamp(cam->fieldOfView * change, 1.0f, 179.0f);
    appliedZoomScale_ = scale;
}

glm::vec3 Animator::motionOffset(std::size_t i, float dt) {
    const float time = std::max(motionTimes[i], 1e-4f);
    const glm::vec3 amount = motionOffsets[i];
    float& progress = progress_[i];
    if (motionKinds[i] == "pose") return amount * easePose(i, dt);
    if (Param* p = param(motionParams[i], true); p && p->value) {
        // A shake fired while one runs starts it again at full strength.
        p->value = false;
        // For a shake, progress holds the seconds left, not a 0 to 1 fraction.
        progress = time;
        elapsed_[i] = 0.0f;
    }
    if (progress <= 0.0f) return glm::vec3(0.0f);
    progress = std::max(0.0f, progress - dt);
    elapsed_[i] += dt;
    const float envelope = progress / time;
    glm::vec3 wave;
    for (int a = 0; a < 3; ++a) wave[a] = std::sin(elapsed_[i] * kShakeFreq[a] + kShakePhase[a]);
    return amount * wave * envelope;
}

void Animator::onUpdate() {
    if (contentError()) return;
    progress_.resize(motionParams.size(), 0.0f);
    elapsed_.resize(motionParams.size(), 0.0f);
    const float dt = runtime().time.deltaTime;
    glm::vec3 local(0.0f);
    float zoom = 0.0f;
    for (std::size_t i = 0; i < motionParams.size(); ++i) {
        if (motionKinds[i] == "zoom") zoom += motionOffsets[i].x * easePose(i, dt);
        else local += motionOffset(i, dt);
    }
    // Called at zero zoom too, which brings the scale back to 1.
    applyZoom(zoom);
    Transform& t = transform();
    // Turned into the parent's axes, in which localPosition is expressed.
    const glm::vec3 offset = t.localRotation() * local;
    t.setLocalPosition(t.localPosition() + offset - applied_);
    applied_ = offset;
}

}  // namespace engine
