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
    void clear();
    void add(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, float depth,
             SDL_BlendMode mode = SDL_BLENDMODE_NONE);
    // Sorts far to near, then draws.
    void draw(SDL_Renderer* renderer);
    // Draws in the order added (backgrounds, sparks).
    void drawUnsorted(SDL_Renderer* renderer);
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        float depth;
        std::uint32_t index;
        SDL_BlendMode mode;
    };
    void drawInOrder(SDL_Renderer* renderer);
    void flush(SDL_Renderer* renderer, SDL_BlendMode mode);

    std::vector<SDL_Vertex> vertices_;  // three per triangle, in the order added
    std::vector<Entry> entries_;
    std::vector<SDL_Vertex> run_;
};

}  // namespace engine
