/*
 * Splits what acts on a body into what waits and what takes effect at once, and leaves its pose to
 * the object's transform, with no copy kept here. Force and Acceleration gather in force_ and
 * torque_ until the physics step, while Impulse and VelocityChange alter the velocities directly.
 * onLive() enters the body in the scene's physics world and onDead() takes it out.
 */
#include "engine/physics/Body.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Body::addForce(glm::vec3 f, ForceMode mode) {
    switch (mode) {
    case ForceMode::Force: force_ += f; break;
    // Scaled by mass so that the step's division cancels it: 3 at mass 2 queues 6 and comes out as
    // 3 again.
    case ForceMode::Acceleration: force_ += f * mass; break;
    case ForceMode::Impulse: velocity += f / (mass > 0.0f ? mass : 1.0f); break;
    case ForceMode::VelocityChange: velocity += f; break;
    }
}

void Body::addTorque(glm::vec3 t, ForceMode mode) {
    switch (mode) {
    case ForceMode::Force: torque_ += t; break;
    case ForceMode::Acceleration: torque_ += t * mass; break;
    case ForceMode::Impulse: angularVelocity += t / (mass > 0.0f ? mass : 1.0f); break;
    case ForceMode::VelocityChange: angularVelocity += t; break;
    }
}

glm::vec3 Body::position() const { return transform().position(); }
void Body::setPosition(glm::vec3 p) { transform().setPosition(p); }
glm::quat Body::rotation() const { return transform().rotation(); }
void Body::setRotation(glm::quat r) { transform().setRotation(r); }
void Body::setEulerAngles(glm::vec3 degrees) { transform().setEulerAngles(degrees); }
glm::vec3 Body::forward() const { return transform().forward(); }

void Body::reflect(Fields& f) {
    f("mass", mass);
    f("drag", drag);
    f("angularDrag", angularDrag);
    f("kinematic", kinematic);
    f("velocity", velocity);
    f("angularVelocity", angularVelocity);
}

void Body::onLive() { scene().physics().add(*this); }
void Body::onDead() { scene().physics().remove(*this); }

}  // namespace engine
