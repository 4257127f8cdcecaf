#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

// Which colour of the renderer a triangle takes.
enum class Tone : std::uint8_t {
    Body,   // the mesh's body colour under the renderer's colour, lit
    Trim,   // a darker shade of the body colour, lit
    Glow,   // the mesh's glow colour under the renderer's glow colour, unlit (engines, cores)
    Paint,  // the triangle's tint as it is, lit (canopies, land and ice of a planet)
};

// A low-poly triangle mesh in its own space: ships point their nose along +z (enemies and
// bosses along -z, the way they fly) with their top facing +y. Faces wind so that
// cross(b - a, c - a) points outwards; the drawing culls faces turned away from the camera.
struct Mesh {
    struct Triangle {
        std::array<std::uint16_t, 3> v;
        Tone tone;
        glm::vec3 tint;   // multiplies the tone's colour: two-coloured planets, painted stripes
    };
    std::vector<glm::vec3> vertices;
    std::vector<Triangle> triangles;
    glm::vec3 body{0.7f};         // natural colours, which the renderer's colours tint
    glm::vec3 glow{1.0f, 0.6f, 0.25f};
    float radius = 0.0f;          // of the bounding sphere about the origin
    float halo = 0.0f;            // radius of a soft glow drawn behind; 0 draws none
    float haloStart = 0.0f;       // share of the halo's radius at full strength (an atmosphere)
    bool unlit = false;           // every tone drawn at full colour (bullets, beams)
};

}  // namespace engine
