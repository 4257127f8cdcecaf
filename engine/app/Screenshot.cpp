/*
 * Draws the runtime's scene through FrameRenderer into a surface in memory, then reads that
 * surface back as a PNG or as single pixels. The constructor makes the surface, the software
 * renderer and the frame renderer in that order, as each needs the one before, and stops at the
 * first failure with a text in `error`. The other methods check for the piece they need, so they
 * can still be called after a failure.
 */
#include "engine/app/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/render/FrameRenderer.h"

namespace engine {

struct Screenshot::Impl {
    struct SurfaceDeleter {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    struct RendererDeleter {
        void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    };
    // Members are destroyed in reverse order, so the renderer goes before the surface it draws
    // into.
    std::unique_ptr<SDL_Surface, SurfaceDeleter> surface;
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer;
    // Declared last: it borrows the renderer and goes first.
    std::unique_ptr<FrameRenderer> frame;
    std::string error;
};

Screenshot::Screenshot(int width, int height) : impl_(std::make_unique<Impl>()), width_(width), height_(height) {
    if (width <= 0 || height <= 0) {
        impl_->error = "screenshot size must be positive";
        return;
    }
    // XRGB: a picture without an alpha channel, so blending never leaves holes in the PNG.
    impl_->surface.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888));
    // Without a surface the renderer stays null too, so the one test below catches either failure.
    if (impl_->surface) impl_->renderer.reset(SDL_CreateSoftwareRenderer(impl_->surface.get()));
    if (!impl_->renderer) {
        impl_->error = std::string("cannot make a software renderer: ") + SDL_GetError();
        return;
    }
    impl_->frame = std::make_unique<FrameRenderer>(impl_->renderer.get());
}

Screenshot::~Screenshot() = default;

const std::string& Screenshot::error() const { return impl_->error; }

void Screenshot::draw(Runtime& runtime) {
    if (!impl_->frame) return;
    impl_->frame->draw(runtime, SDL_Rect{0, 0, width_, height_});
    // SDL may queue draw calls; presenting carries them out, so that `savePng` and `pixel` read
    // the finished picture.
    SDL_RenderPresent(impl_->renderer.get());
}

std::optional<std::string> Screenshot::savePng(const std::string& path) const {
    if (!impl_->surface) return impl_->error;
    if (IMG_SavePNG(impl_->surface.get(), path.c_str()) != 0) return "cannot write " + path + ": " + IMG_GetError();
    return std::nullopt;
}

// Gives -1 in all three parts outside the picture or without one, which no real colour can be.
glm::ivec3 Screenshot::pixel(int x, int y) const {
    SDL_Surface* s = impl_->surface.get();
    if (!s || x < 0 || y < 0 || x >= width_ || y >= height_) return glm::ivec3(-1);
    // Rows lie in memory from the top: at height 100, y 0 reads row 99.
    const int row = height_ - 1 - y;
    const auto* line = static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(row) * s->pitch;
    Uint32 value;
    SDL_memcpy(&value, line + static_cast<std::ptrdiff_t>(x) * 4, sizeof value);
    Uint8 r, g, b;
    SDL_GetRGB(value, s->format, &r, &g, &b);
    return {r, g, b};
}

std::size_t Screenshot::meshesDrawn() const { return impl_->frame ? impl_->frame->stats().meshes : 0; }
std::size_t Screenshot::trianglesDrawn() const { return impl_->frame ? impl_->frame->stats().triangles : 0; }
std::size_t Screenshot::particlesDrawn() const { return impl_->frame ? impl_->frame->stats().particles : 0; }

}  // namespace engine
