#pragma once
#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

// A rigid body that moves its object in the play plane. Forces added during a frame are applied
// in the next frame's physics step: v += F/m dt, v *= max(0, 1 - drag dt), p += v dt, and
// likewise for torque, angular velocity and angularDrag (mass stands in for inertia). A mass of
// zero or less counts as 1. Kinematic bodies and bodies of hidden objects are not moved.
class Body : public Component {
public:
    ENGINE_COMPONENT(Body)

    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool kinematic = false;          // moved only by whoever sets its position
    glm::vec3 velocity{0.0f};
    glm::vec3 angularVelocity{0.0f};  // radians per second about the world axes

    enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };
    void addForce(glm::vec3 f, ForceMode mode = ForceMode::Force);
    void addTorque(glm::vec3 t, ForceMode mode = ForceMode::Force);

    glm::vec3 position() const;
    void setPosition(glm::vec3 p);
    glm::quat rotation() const;
    void setRotation(glm::quat r);
    void setEulerAngles(glm::vec3 degrees);
    glm::vec3 forward() const;

    // The forces and torques added since the last step, which applies and clears them.
    glm::vec3 force() const { return force_; }
    glm::vec3 torque() const { return torque_; }

    void reflect(Fields& f) override;
    void onLive() override;
    void onDead() override;

private:
    // Written by the physics world alone (and the forces by addForce and addTorque).
    friend class PhysicsWorld;
    glm::vec3 force_{0.0f};
    glm::vec3 torque_{0.0f};
    std::uint32_t slot_ = 0xFFFFFFFFu;  // place in the world's body list
    // Which volume's poses moved it through the current step, when one did.
    std::uint32_t movedBy_ = 0;
};

}  // namespace engine
