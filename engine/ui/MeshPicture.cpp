/*
 * Works out the picture's rotation from the time alone, keeping no angle between calls, and checks
 * the authored values. The mesh name test goes through one function pointer shared by all
 * pictures.
 */
#include "engine/ui/MeshPicture.h"

#include <atomic>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {

std::atomic<MeshPicture::MeshNameCheck> meshNameCheck{nullptr};

}  // namespace

void MeshPicture::setMeshNameCheck(MeshNameCheck check) { meshNameCheck.store(check); }

// With heading 0 and turn 30, 13 seconds give 390 degrees, which wraps to 30.
glm::mat3 MeshPicture::pose(double seconds) const {
    // Wrapped so that a long session keeps the float angle exact.
    const double degrees = std::fmod(static_cast<double>(heading) + static_cast<double>(turn) * seconds, 360.0);
    const glm::mat4 spin = glm::rotate(glm::mat4(1.0f), glm::radians(static_cast<float>(degrees)), glm::vec3(0, 1, 0));
    const glm::mat4 lean = glm::rotate(glm::mat4(1.0f), glm::radians(tilt), glm::vec3(1, 0, 0));
    // The right-hand factor acts first: the mesh spins about its own up axis, then leans, so the
    // tilt stays fixed to the view.
    return glm::mat3(lean * spin);
}

void MeshPicture::reflect(Fields& f) {
    Widget::reflect(f);
    f("mesh", mesh);
    f("color", color);
    f("glowColor", glowColor);
    f("scale", scale);
    f("emissive", emissive);
    f("seed", seed);
    f("turn", turn);
    f("heading", heading);
    f("tilt", tilt);
    f("fill", fill);
}

std::optional<std::string> MeshPicture::contentError() const {
    // Loaded once, so the pointer tested is the pointer called.
    if (const MeshNameCheck check = meshNameCheck.load(); check && !check(mesh)) return "unknown mesh \"" + mesh + "\"";
    if (!(scale.x > 0.0f && scale.y > 0.0f && scale.z > 0.0f)) return "scale must be above 0 each way";
    if (!(fill > 0.0f && fill <= 1.0f)) return "fill must be above 0 and at most 1";
    return std::nullopt;
}

}  // namespace engine
