#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"

namespace engine {

// Boolean and trigger parameters driving small authored motions of its object. Motion i is
// described by entry i of the four motion lists:
//   motionParams   the parameter that drives it
//   motionKinds    "pose": eases to the offset while the boolean is true and back when false;
//                  "zoom": eases like a pose, narrowing the view of the object's camera by the
//                  fraction in the offset's first component (the push-in of an orthographic
//                  camera, which moving closer would not show);
//                  "shake": a fired trigger shakes the object for the motion's time
//   motionOffsets  the pose offset, or the shake amplitude per axis, along the object's own
//                  right, up and forward axes
//   motionTimes    seconds of the ease, or of the shake
// The motions add their offset to the local position on top of whatever else moves the object,
// so a follow behaviour and a shake on the same camera do not fight. Runs on the scaled frame
// time: a paused game holds its pose.
class Animator : public Behaviour {
public:
    ENGINE_COMPONENT(Animator)

    std::vector<std::string> motionParams{"cambas", "shake"};
    std::vector<std::string> motionKinds{"pose", "shake"};
    std::vector<glm::vec3> motionOffsets{{0.0f, 0.0f, 2.5f}, {0.35f, 0.35f, 0.0f}};
    std::vector<float> motionTimes{0.25f, 0.3f};

    void reflect(Fields& f) override;
    std::optional<std::string> contentError() const override;
    void onUpdate() override;

    void setBool(std::string_view name, bool value);
    // False for a parameter never set.
    bool getBool(std::string_view name) const;
    // Stays set until a shake motion of that name takes it, or until reset.
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool getTrigger(std::string_view name) const;

    // The offset the motions add to the local position now, in the parent's space.
    glm::vec3 appliedOffset() const { return applied_; }

private:
    struct Param {
        std::string name;
        bool value;
        bool trigger;
    };
    Param* param(std::string_view name, bool trigger);
    const Param* param(std::string_view name, bool trigger) const;
    glm::vec3 motionOffset(std::size_t i, float dt);
    float easePose(std::size_t i, float dt);
    void applyZoom(float zoom);

    std::vector<Param> params_;
    std::vector<float> progress_;   // per motion: pose weight 0..1, or shake time left
    std::vector<float> elapsed_;    // per motion: seconds since its shake began
    glm::vec3 applied_{0.0f};
    float appliedZoomScale_ = 1.0f;
};

}  // namespace engine
