/*
 * Maps points between world space and screen pixels for one camera, and picks the camera a scene
 * is drawn with. The forward path freezes transform and projection into a view and projects
 * through it; the reverse path undoes the same pixel scale, and rays are built on that reverse
 * path. Both scales derive from the runtime's current screen height, so a stored view goes stale
 * when the screen size changes.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
constexpr float kMinDepth = 1e-6f;
}  // namespace

void Camera::reflect(Fields& f) {
    f("fieldOfView", fieldOfView);
    f("nearClip", nearClip);
    f("farClip", farClip);
    f("orthographic", orthographic);
    f("orthographicSize", orthographicSize);
    f("background", background);
}

glm::vec2 Camera::screenSize() const { return runtime().screenSize; }

float Camera::focalPixels() const {
    const float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
    // Half the screen height spans half the angle: 60 degrees on 1080 pixels gives 540 / tan(30°),
    // about 935. The clamp keeps the tangent away from 0 and from its pole at 180 degrees.
    return 0.5f * screenSize().y / std::tan(glm::radians(fov) * 0.5f);
}

CameraView Camera::view() const {
    const Transform& t = transform();
    const glm::quat q = t.rotation();
    CameraView v;
    v.eye = t.position();
    v.right = q * glm::vec3(1, 0, 0);
    v.up = q * glm::vec3(0, 1, 0);
    v.forward = q * glm::vec3(0, 0, 1);
    v.focal = focalPixels();
    v.orthographic = orthographic;
    v.orthoScale = orthoPixels();
    v.half = screenSize() * 0.5f;
    v.nearClip = nearClip;
    return v;
}

glm::vec3 Camera::worldToScreen(glm::vec3 world) const { return view().project(world); }

glm::vec3 Camera::screenToWorld(float x, float y, float depth) const {
    const Transform& t = transform();
    const glm::quat q = t.rotation();
    const glm::vec2 half = screenSize() * 0.5f;
    // World units per pixel at this depth, the inverse of CameraView::pixelsPerUnit for positive
    // depths.
    const float k = orthographic ? 1.0f / orthoPixels() : depth / focalPixels();
    const float cx = (x - half.x) * k;
    const float cy = (y - half.y) * k;
    return t.position() + q * glm::vec3(cx, cy, depth);
}

Ray Camera::screenPointToRay(float x, float y) const {
    // The floor keeps the point off the eye when nearClip is 0, as normalizing a zero vector below
    // would give NaN.
    const glm::vec3 onNear = screenToWorld(x, y, std::max(nearClip, kMinDepth));
    if (orthographic) return {onNear, transform().rotation() * glm::vec3(0, 0, 1)};
    return {onNear, glm::normalize(onNear - transform().position())};
}

// With size 10 on 1080 pixels this is 54; the floor prevents division by zero.
float Camera::orthoPixels() const { return 0.5f * screenSize().y / std::max(orthographicSize, 1e-3f); }

Camera* Camera::main(Scene& scene) {
    for (GameObject* o : scene.findAllWithTag("MainCamera"))
        if (Camera* c = o->getComponent<Camera>()) return c;
    for (const auto& o : scene.objects()) {
        if (o->isTemplate() || o->destroyed() || !o->activeInHierarchy()) continue;
        if (Camera* c = o->getComponent<Camera>()) return c;
    }
    return nullptr;
}

}  // namespace engine
