#pragma once
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine {

// A ray from the camera into the world; direction has unit length.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    glm::vec3 at(float distance) const { return origin + direction * distance; }
};

// A camera's placement and projection frozen for one frame, cheap enough to apply per vertex.
struct CameraView {
    glm::vec3 eye{0.0f};
    glm::vec3 right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
    float focal = 1.0f;        // perspective: pixels per world unit at depth 1
    bool orthographic = false;
    float orthoScale = 1.0f;   // orthographic: pixels per world unit at every depth
    glm::vec2 half{0.0f};      // half the screen size in pixels
    float nearClip = 0.3f;

    // Pixels per world unit for something at this depth.
    float pixelsPerUnit(float depth) const {
        return orthographic ? orthoScale : focal / std::max(std::abs(depth), 1e-6f);
    }

    glm::vec3 toCamera(glm::vec3 world) const {
        const glm::vec3 d = world - eye;
        return {glm::dot(d, right), glm::dot(d, up), glm::dot(d, forward)};
    }
    // Screen pixels (origin bottom left) and the depth along the forward axis.
    glm::vec3 project(glm::vec3 world) const {
        const glm::vec3 c = toCamera(world);
        const float k = pixelsPerUnit(c.z);
        return {half.x + c.x * k, half.y + c.y * k, c.z};
    }
};

// A camera looking along its object's forward axis (rotation * +z), with the
// object's up (rotation * +y) pointing up the screen and its right (rotation * +x) pointing
// right. Screen points are pixels of Runtime::screenSize with the origin at the bottom left.
// Perspective by default; an orthographic camera shows orthographicSize world units from the
// screen's centre to its top edge at every depth, so a drag at any depth follows the finger.
class Camera : public Component {
public:
    ENGINE_COMPONENT(Camera)

    float fieldOfView = 60.0f;   // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 10.0f;
    glm::vec4 background{0.02f, 0.02f, 0.05f, 1.0f};

    void reflect(Fields& f) override;

    // (x, y) in screen pixels and the depth along the forward axis; points behind the camera
    // get a depth of 0 or below and screen coordinates that mean nothing.
    glm::vec3 worldToScreen(glm::vec3 world) const;
    // The world point seen at screen pixel (x, y) at the given depth along the forward axis.
    glm::vec3 screenToWorld(float x, float y, float depth) const;
    glm::vec3 screenToWorld(glm::vec3 screen) const { return screenToWorld(screen.x, screen.y, screen.z); }
    // The ray through screen pixel (x, y), starting on the near plane.
    Ray screenPointToRay(float x, float y) const;
    Ray screenPointToRay(glm::vec2 p) const { return screenPointToRay(p.x, p.y); }

    CameraView view() const;
    glm::vec2 screenSize() const;
    // Pixels per world unit at depth 1: the focal length of the projection.
    float focalPixels() const;
    // Pixels per world unit of an orthographic camera.
    float orthoPixels() const;

    // The camera that draws the scene: the first shown camera tagged "MainCamera", else the
    // first shown camera; null when there is none.
    static Camera* main(Scene& scene);
};

}  // namespace engine
