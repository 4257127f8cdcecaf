#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

class GameObject;

// Position, rotation and scale relative to the parent. Euler angles are in degrees, applied
// about z, then x, then y, so that authored rotations read as they did in the original tools.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    glm::vec3 localPosition() const { return pos_; }
    glm::quat localRotation() const { return rot_; }
    glm::vec3 localScale() const { return scale_; }
    void setLocalPosition(glm::vec3 p) { pos_ = p; }
    void setLocalRotation(glm::quat r) { rot_ = glm::normalize(r); }
    void setLocalScale(glm::vec3 s) { scale_ = s; }
    void setLocalEulerAngles(glm::vec3 degrees);

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void setPosition(glm::vec3 p);
    void setRotation(glm::quat r);
    glm::vec3 eulerAngles() const;
    void setEulerAngles(glm::vec3 degrees);

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    // Moves by an offset in world space.
    void translate(glm::vec3 worldOffset) { setPosition(position() + worldOffset); }
    // Turns by Euler angles in degrees about the object's own axes.
    void rotate(glm::vec3 degrees);

    glm::mat4 localToWorld() const;
    glm::mat4 worldToLocal() const;

    GameObject& gameObject() const { return *owner_; }

private:
    GameObject* owner_;
    glm::vec3 pos_{0.0f};
    glm::quat rot_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale_{1.0f};
};

// Quaternion from Euler angles in degrees (z, then x, then y).
glm::quat eulerToQuat(glm::vec3 degrees);
// Euler angles in degrees, each in [0, 360), of a rotation.
glm::vec3 quatToEuler(glm::quat q);

}  // namespace engine
