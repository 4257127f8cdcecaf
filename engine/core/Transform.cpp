/*
 * Converts between local and world placement by walking up the parents, and between Euler angles
 * and quaternions. Only local values are stored and world ones are worked out on each call, so
 * moving a parent moves its children without any update. The world setters solve for the local
 * value that yields the requested world one under the current parent.
 */
#include "engine/core/Transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"

namespace engine {

glm::quat eulerToQuat(glm::vec3 d) {
    const glm::vec3 r = glm::radians(d);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

glm::vec3 quatToEuler(glm::quat q) {
    // Inverse of Ry * Rx * Rz.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // Rounding can push the sine just past 1, where asin would give NaN.
    const float sx = glm::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx), y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x near 90 or -90 degrees, y and z turn about the same axis, so z is fixed at 0 and
        // y takes the whole turn: (90, 30, 10) reads back as (90, 20, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    auto wrap = [](float deg) {
        float w = std::fmod(deg, 360.0f);
        if (w < 0) w += 360.0f;
        // A tiny negative angle plus 360 can round to exactly 360, which must read as 0.
        if (w >= 360.0f) w -= 360.0f;
        return w;
    };
    return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

void Transform::setLocalEulerAngles(glm::vec3 degrees) { rot_ = eulerToQuat(degrees); }

glm::mat4 Transform::localToWorld() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), pos_) * glm::mat4_cast(rot_) * glm::scale(glm::mat4(1.0f), scale_);
    if (const GameObject* p = owner_->parent()) return p->transform().localToWorld() * m;
    return m;
}

glm::mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

glm::vec3 Transform::position() const {
    if (const GameObject* p = owner_->parent()) return glm::vec3(p->transform().localToWorld() * glm::vec4(pos_, 1.0f));
    return pos_;
}

glm::quat Transform::rotation() const {
    if (const GameObject* p = owner_->parent()) return p->transform().rotation() * rot_;
    return rot_;
}

glm::vec3 Transform::lossyScale() const {
    // Multiplies per axis, leaving out the skew that a rotated child of an unevenly scaled parent
    // gets.
    if (const GameObject* p = owner_->parent()) return p->transform().lossyScale() * scale_;
    return scale_;
}

void Transform::setPosition(glm::vec3 p) {
    if (const GameObject* parent = owner_->parent()) {
        // With an unrotated parent at x 10 and scale 2, world x 14 becomes local x 2.
        pos_ = glm::vec3(parent->transform().worldToLocal() * glm::vec4(p, 1.0f));
    } else {
        pos_ = p;
    }
}

void Transform::setRotation(glm::quat r) {
    r = glm::normalize(r);
    if (const GameObject* parent = owner_->parent()) {
        rot_ = glm::normalize(glm::inverse(parent->transform().rotation()) * r);
    } else {
        rot_ = r;
    }
}

glm::vec3 Transform::eulerAngles() const { return quatToEuler(rotation()); }
void Transform::setEulerAngles(glm::vec3 degrees) { setRotation(eulerToQuat(degrees)); }
void Transform::rotate(glm::vec3 degrees) { rot_ = glm::normalize(rot_ * eulerToQuat(degrees)); }

}  // namespace engine
