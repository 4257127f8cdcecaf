#pragma once
#include <memory>

#include <SDL.h>
#include <glm/vec4.hpp>

#include "engine/render/TriangleQueue.h"

namespace engine {

class Starfield;

// Draws a Starfield behind everything: a backdrop of faint clouds of colour over the
// background colour, and three layers of stars drifting down the viewport at different
// speeds. Every star's place follows from its index, so the same time gives the same picture.
class StarfieldDrawer {
public:
    StarfieldDrawer();
    ~StarfieldDrawer();
    StarfieldDrawer(const StarfieldDrawer&) = delete;
    StarfieldDrawer& operator=(const StarfieldDrawer&) = delete;

    // Covers the whole viewport: nothing needs clearing under it.
    void draw(SDL_Renderer* renderer, const Starfield& field, SDL_Rect viewport, double time, glm::vec4 background);

private:
    struct TextureDeleter {
        void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
    };
    void drawBackdrop(SDL_Renderer* renderer, const Starfield& field, SDL_Rect viewport, double time, glm::vec4 background);
    void bakeBackdrop(SDL_Renderer* renderer, int w, int h, glm::vec4 background, glm::vec4 tint);

    // The clouds are baked once per size and colour into an opaque picture, so each frame
    // costs one copy instead of blending large gradients (slow on the software renderer).
    std::unique_ptr<SDL_Texture, TextureDeleter> backdrop_;
    SDL_Renderer* bakedFor_ = nullptr;
    int bakedW_ = 0, bakedH_ = 0;
    glm::vec4 bakedBackground_{-1.0f}, bakedTint_{-1.0f};
    TriangleQueue stars_;
};

}  // namespace engine
