#include "engine/render/Shading.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace engine {

namespace {

// A cool fill from the lower right keeps the shadowed faces readable against black space.
const glm::vec3 kFillDirection = glm::normalize(glm::vec3(0.6f, 0.35f, -0.7f));
const glm::vec3 kFillColor{0.35f, 0.45f, 0.75f};
constexpr float kAmbient = 0.24f;
constexpr float kFill = 0.22f;
constexpr float kSpecular = 0.3f;

}  // namespace

glm::vec3 lightDirection() { return glm::normalize(glm::vec3(-0.45f, 1.0f, 0.5f)); }

glm::vec3 shadeFace(glm::vec3 base, glm::vec3 normal, glm::vec3 light, glm::vec3 toEye) {
    const float diffuse = std::max(0.0f, glm::dot(normal, light));
    const float fill = std::max(0.0f, glm::dot(normal, kFillDirection));
    // The 24th power by squaring: std::pow took a tenth of the shading.
    const float h = std::max(0.0f, glm::dot(normal, glm::normalize(light + toEye)));
    const float h3 = h * h * h, h6 = h3 * h3, h12 = h6 * h6;
    const float shine = h12 * h12;
    return base * (kAmbient + (1.0f - kAmbient) * diffuse) + base * kFillColor * (kFill * fill) + glm::vec3(kSpecular * shine);
}

FaceTone faceTone(const Mesh::Triangle& tri, glm::vec3 body, glm::vec3 glow, float bodyAlpha, float glowAlpha, bool unlit) {
    switch (tri.tone) {
    case Tone::Body: return {body * tri.tint, bodyAlpha, !unlit};
    case Tone::Trim: return {body * 0.5f * tri.tint, bodyAlpha, !unlit};
    case Tone::Glow: return {glow * tri.tint, glowAlpha, false};
    case Tone::Paint: return {tri.tint, bodyAlpha, !unlit};
    }
    return {body, bodyAlpha, !unlit};
}

}  // namespace engine
