#pragma once
#include <functional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Mesh.h"

namespace engine {

// Puts low-poly meshes together from convex parts. Every part is the convex hull of its
// points, so faces always wind outwards whatever order the points come in; a model is a few
// overlapping parts, which the per-triangle depth sort of the drawing layers correctly.
class MeshBuilder {
public:
    using Points = std::vector<glm::vec3>;
    // A cross-section of a loft: at `z`, half width `w`, from `bottom` up to `top`.
    struct Section {
        float z, w, bottom, top;
    };

    // Point sets of common parts.
    // Hexagonal cross-sections along z; a section of width 0 is a single point (a nose).
    static Points loft(const std::vector<Section>& sections, glm::vec3 offset = glm::vec3(0.0f), float shoulder = 0.55f);
    // A convex outline in the xz plane raised from `bottom` to `top`, its top shrunk by `bevel`
    // towards the outline's centre.
    static Points slab(const std::vector<glm::vec2>& outlineXZ, float bottom, float top, float bevel);
    static Points box(glm::vec3 center, glm::vec3 half);
    // Prisms of `sides` sides around the z or the y axis.
    static Points tubeZ(glm::vec3 center, float radius, float length, int sides);
    static Points tubeY(glm::vec3 center, float radius, float height, int sides);
    // A geodesic sphere; `jitter` moves each point in or out by up to that share of the radius.
    static Points ball(glm::vec3 center, float radius, int subdivisions, float jitter = 0.0f, unsigned seed = 0);
    static Points moved(Points p, glm::vec3 by);

    // Tone and tint of the parts added from now on.
    MeshBuilder& tone(Tone t, glm::vec3 tint = glm::vec3(1.0f));
    // The convex hull of the points (at least four, not all in one plane).
    MeshBuilder& hull(const Points& points);
    // The same part and its mirror image across x = 0.
    MeshBuilder& mirrored(const Points& points);
    // A flat ring facing +y, seen from above.
    MeshBuilder& annulus(glm::vec3 center, float inner, float outer, int segments);

    // Retones the triangles added since `first` by their centre and normal.
    using Painter = std::function<void(glm::vec3 centre, glm::vec3 normal, Tone& tone, glm::vec3& tint)>;
    MeshBuilder& paint(std::size_t first, const Painter& painter);
    std::size_t triangleCount() const { return mesh_.triangles.size(); }

    // Turns everything half round the vertical axis (enemies fly nose down the screen).
    MeshBuilder& turnAround();
    MeshBuilder& scale(float s);
    MeshBuilder& colours(glm::vec3 body, glm::vec3 glow);
    MeshBuilder& halo(float radius, float start = 0.0f);
    MeshBuilder& unlit();

    Mesh build();

private:
    Mesh mesh_;
    Tone tone_ = Tone::Body;
    glm::vec3 tint_{1.0f};
};

}  // namespace engine
