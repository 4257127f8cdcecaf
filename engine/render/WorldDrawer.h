#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include <SDL.h>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Camera.h"
#include "engine/render/TriangleQueue.h"
#include "engine/render/ViewportMap.h"

namespace engine {

class MeshRenderer;
class ParticleBurst;
class Scene;
struct Mesh;

// The 3D pass: every shown mesh renderer, flat-shaded with one directional light and sorted
// per triangle far to near, then the sparks of every particle burst on top, added as light.
class WorldDrawer {
public:
    struct Stats {
        std::size_t meshes = 0;
        std::size_t triangles = 0;
        std::size_t particles = 0;
        // Where the pass spent its time: placing, lighting and culling the triangles; ordering
        // them; and handing them to SDL, which fills them there on the software renderer.
        double projectSeconds = 0.0;
        double sortSeconds = 0.0;
        double submitSeconds = 0.0;
        std::size_t calls = 0;  // SDL_RenderGeometry calls
    };

    // `time` turns the show-only spins of the renderers.
    void draw(SDL_Renderer* renderer, Scene& scene, const Camera& camera, const ViewportMap& map, double time);
    const Stats& stats() const { return stats_; }
    // The last frame's triangles as handed to SDL, meshes then sparks.
    const TriangleQueue& meshTriangles() const { return solid_; }
    const TriangleQueue& sparkTriangles() const { return sparks_; }

    // Direction towards the light (upper left, a little towards the top of the screen).
    static glm::vec3 lightDirection();

private:
    void addMesh(const MeshRenderer& r, const Mesh& mesh, double time, float farClip);
    void addHalo(glm::vec3 centre, float radius, float start, glm::vec4 color);
    // One triangle of the mesh whose vertices addMesh has just placed, by their indices.
    void addTriangle(const std::array<std::uint16_t, 3>& v, glm::vec3 base, float alpha, bool lit);
    void addParticles(const ParticleBurst& burst);
    SDL_Vertex vertex(glm::vec3 screen, SDL_Color c) const;
    bool offscreen(glm::vec3 screen, float radiusPixels) const;

    CameraView view_;
    ViewportMap map_;
    TriangleQueue solid_;
    TriangleQueue sparks_;
    std::vector<glm::vec3> world_;    // per-mesh scratch: vertices in world space
    std::vector<glm::vec3> screen_;   // and on the screen, with depth
    std::vector<SDL_FPoint> points_;  // and in the target's pixels
    glm::vec3 lightDirection_{0.0f, 1.0f, 0.0f};
    Stats stats_;
};

}  // namespace engine
