#pragma once
#include <cstdint>
#include <vector>

#include <SDL.h>

namespace engine {

// Screen triangles of one pass with a depth and a blend mode each, drawn far to near (the
// painter's algorithm) through SDL_RenderGeometry, so one code path serves the GPU, phones and
// the software renderer. Consecutive triangles of one mode go in one call; opaque ones are drawn
// without blending, which the software renderer fills much faster.
class TriangleQueue {
public:
    // Triangles [first, first + count) of ordered(), drawn in one call with one mode.
    struct Run {
        std::uint32_t first;
        std::uint32_t count;
        SDL_BlendMode mode;
    };

    void clear();
    void add(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, float depth,
             SDL_BlendMode mode = SDL_BLENDMODE_NONE);
    // Orders far to near; ties keep the order added, so a mesh's decals stay on top of its hull.
    // Without it the triangles are drawn in the order added (backgrounds, sparks).
    void sort();
    // Hands the triangles to SDL; returns the number of calls.
    std::size_t submit(SDL_Renderer* renderer);
    // sort(), then submit().
    void draw(SDL_Renderer* renderer);
    std::size_t size() const { return modes_.size(); }

    // What the last submit handed over: three vertices a triangle, in drawing order.
    const std::vector<SDL_Vertex>& ordered() const { return ordered_; }
    const std::vector<Run>& runs() const { return runs_; }

private:
    std::vector<SDL_Vertex> vertices_;  // three per triangle, in the order added
    std::vector<SDL_BlendMode> modes_;  // one per triangle, in the order added
    // Per triangle: a depth key that grows towards the camera (high half) and the index added
    // (low half), so plain integer order is the drawing order.
    std::vector<std::uint64_t> order_;
    std::vector<std::uint64_t> scratch_;
    std::vector<SDL_Vertex> ordered_;
    std::vector<Run> runs_;
};

}  // namespace engine
