/*
 * Paints the sky in two steps: an opaque backdrop that fills the viewport, then star quads blended
 * over it by addition. The backdrop is computed on the CPU into a texture and kept until the
 * renderer, the size or a colour changes; without one a plain fill takes its place. Scrolling and
 * twinkling are worked out from the time passed in, so nothing is carried from frame to frame but
 * the baked picture and its key.
 */
#include "engine/render/StarfieldDrawer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Starfield.h"
#include "engine/render/ViewportMap.h"

namespace engine {

namespace {

// Mixes index and salt into 24 bits and divides by 2^24. A float holds 24 bits exactly, so the
// result stays below 1. Another salt gives the same star an unrelated number; reusing one would
// tie two traits together.
float hash01(unsigned i, unsigned salt) {
    unsigned h = i * 0x9E3779B1u + salt * 0x85EBCA77u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0x1000000);
}

// Takes a double so that the fraction survives large times. Floor, unlike truncation, also wraps
// negative values upwards: -0.25 gives 0.75.
float wrap01(double v) { return static_cast<float>(v - std::floor(v)); }

struct Cloud {
    float x, y, radius;  // in viewport widths, y down from the top
    glm::vec3 color;
};

// Placed by hand: deep blue and violet, mostly off the middle where the play is busiest.
constexpr Cloud kClouds[] = {
    {0.1f, 0.2f, 0.5f, {0.05f, 0.025f, 0.09f}},
    {0.9f, 0.55f, 0.55f, {0.015f, 0.035f, 0.09f}},
    {0.3f, 0.85f, 0.4f, {0.01f, 0.05f, 0.07f}},
    {0.7f, 0.02f, 0.35f, {0.07f, 0.02f, 0.06f}},
};
// The nearest stars move at factor 1.0 and the farthest at 0.25, so at 0.15 the clouds trail them
// all and look farthest away.
constexpr float kCloudScroll = 0.15f;  // of the near stars' speed

}  // namespace

StarfieldDrawer::StarfieldDrawer() = default;
StarfieldDrawer::~StarfieldDrawer() = default;

// The key is stored before anything can fail, so a failed bake is not tried again each frame;
// drawBackdrop fills with the plain colour until the size, a colour or the renderer changes.
void StarfieldDrawer::bakeBackdrop(SDL_Renderer* renderer, int w, int h, glm::vec4 background, glm::vec4 tint) {
    backdrop_.reset();
    bakedFor_ = renderer;
    bakedW_ = w;
    bakedH_ = h;
    bakedBackground_ = background;
    bakedTint_ = tint;
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> pic(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888), SDL_FreeSurface);
    if (!pic) return;
    const float fw = static_cast<float>(w), aspect = static_cast<float>(h) / fw;
    // Each cloud also once a screen above and below, so the picture tiles as it scrolls.
    struct Patch {
        float cy, ry;
        // Pixel bounds, the ends exclusive, cut to the picture.
        int x0, x1, y0, y1;
        glm::vec3 colour;
        std::vector<float> dx2;  // per column of the patch: the squared distance across
    };
    std::vector<Patch> patches;
    for (const Cloud& k : kClouds) {
        for (float wrap : {-aspect, 0.0f, aspect}) {
            Patch p;
            // The cloud's y is a share of the height; times the aspect it is in widths, like the
            // radius. At 720 by 1280 the aspect is 1.78, so 0.2 becomes 0.36.
            p.cy = k.y * aspect + wrap;
            p.ry = k.radius * 1.3f;
            const float rx = k.radius;
            p.y0 = std::max(0, static_cast<int>((p.cy - p.ry) * fw));
            // The + 1 takes in the last, partly covered pixel. Surplus pixels do no harm, as the
            // distance test below rejects them.
            p.y1 = std::min(h, static_cast<int>((p.cy + p.ry) * fw) + 1);
            p.x0 = std::max(0, static_cast<int>((k.x - rx) * fw));
            p.x1 = std::min(w, static_cast<int>((k.x + rx) * fw) + 1);
            p.colour = k.color * glm::vec3(tint);
            for (int x = p.x0; x < p.x1; ++x) {
                const float dx = (static_cast<float>(x) / fw - k.x) / rx;
                p.dx2.push_back(dx * dx);
            }
            patches.push_back(std::move(p));
        }
    }
    // Row by row, each pixel summing the clouds in the same order: one row of light in memory
    // instead of the whole sky, which took longer to page in than to compute.
    const SDL_PixelFormat& f = *pic->format;
    std::vector<glm::vec3> line(static_cast<std::size_t>(w));
    for (int y = 0; y < h; ++y) {
        std::fill(line.begin(), line.end(), glm::vec3(background));
        for (const Patch& p : patches) {
            if (y < p.y0 || y >= p.y1) continue;
            const float dy = (static_cast<float>(y) / fw - p.cy) / p.ry;
            const float dy2 = dy * dy;
            for (int x = p.x0; x < p.x1; ++x) {
                const float d2 = p.dx2[static_cast<std::size_t>(x - p.x0)] + dy2;
                // The squared falloff reaches zero with no slope, so a cloud has no visible rim:
                // full at the centre, 0.56 halfway out (d2 = 0.25), nothing at the edge.
                if (d2 < 1.0f) line[static_cast<std::size_t>(x)] += p.colour * (1.0f - d2) * (1.0f - d2);
            }
        }
        // Rows are stepped by the pitch in bytes, which may be more than w pixels.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pic->pixels) + static_cast<std::ptrdiff_t>(y) * pic->pitch);
        for (int x = 0; x < w; ++x) {
            const SDL_Color out = toColor(glm::vec4(line[static_cast<std::size_t>(x)], 1.0f));
            row[x] = static_cast<Uint32>(out.r) << f.Rshift | static_cast<Uint32>(out.g) << f.Gshift | static_cast<Uint32>(out.b) << f.Bshift;
        }
    }
    // The target's own format where the renderer takes it, so the software renderer copies rows.
    backdrop_.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, w, h));
    // A texture that could not be filled is dropped, so that the next line can build one from the
    // surface instead.
    if (backdrop_ && SDL_UpdateTexture(backdrop_.get(), nullptr, pic->pixels, pic->pitch) != 0) backdrop_.reset();
    if (!backdrop_) backdrop_.reset(SDL_CreateTextureFromSurface(renderer, pic.get()));
    if (backdrop_) SDL_SetTextureBlendMode(backdrop_.get(), SDL_BLENDMODE_NONE);
}

void StarfieldDrawer::drawBackdrop(SDL_Renderer* renderer, const Starfield& field, SDL_Rect vp, double time, glm::vec4 background) {
    // The initial null renderer forces the first bake. A field colour that is animated would bake
    // again on each change, which costs a whole picture.
    if (field.nebula && (renderer != bakedFor_ || vp.w != bakedW_ || vp.h != bakedH_ || background != bakedBackground_ || field.color != bakedTint_))
        bakeBackdrop(renderer, vp.w, vp.h, background, field.color);
    if (!field.nebula || !backdrop_) {
        const SDL_Color bg = toColor(background);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, bg.r, bg.g, bg.b, 255);
        SDL_RenderFillRect(renderer, &vp);
        return;
    }
    // The same picture is drawn twice, one viewport height apart, to close the gap above the
    // scrolled copy. With height 1280, speed 0.02 and time 100 the offset is about 384, so the
    // copies start at 384 and -896.
    const int offset = static_cast<int>(wrap01(time * field.speed * kCloudScroll) * static_cast<float>(vp.h));
    const SDL_Rect lower{vp.x, vp.y + offset, vp.w, vp.h}, upper{vp.x, vp.y + offset - vp.h, vp.w, vp.h};
    SDL_RenderCopy(renderer, backdrop_.get(), nullptr, &lower);
    SDL_RenderCopy(renderer, backdrop_.get(), nullptr, &upper);
}

void StarfieldDrawer::draw(SDL_Renderer* renderer, const Starfield& field, SDL_Rect vp, double time, glm::vec4 background) {
    drawBackdrop(renderer, field, vp, time, background);
    stars_.clear();
    const float w = static_cast<float>(vp.w), h = static_cast<float>(vp.h);
    const float px = h / 1280.0f;  // stars keep their look on any screen size
    auto at = [&](float x, float y) { return SDL_FPoint{static_cast<float>(vp.x) + x * w, static_cast<float>(vp.y) + y * h}; };
    const glm::vec3 tint(field.color);

    // A negative count draws no stars, and the upper limit bounds the work per frame.
    const int count = std::clamp(field.count, 0, 5000);
    for (int i = 0; i < count; ++i) {
        const unsigned u = static_cast<unsigned>(i);
        // Far, middle and near get about 60, 28 and 12 percent: the second draw splits the
        // remaining 40 percent by 0.7.
        const int layer = hash01(u, 3) < 0.6f ? 0 : (hash01(u, 4) < 0.7f ? 1 : 2);  // most stars are far
        const float layerSpeed = 0.25f + 0.375f * static_cast<float>(layer);
        const float x = hash01(u, 1);
        // The place is computed from the total time, not stepped, so changing the speed in play
        // makes the stars jump.
        const float y = wrap01(hash01(u, 2) + time * field.speed * layerSpeed);
        // Swings between 0.5 and 1 at a rate and phase of the star's own. The fmod keeps the float
        // argument small enough for smooth steps in a long session.
        const float twinkle = 0.75f + 0.25f * std::sin(static_cast<float>(std::fmod(time, 1000.0)) * (1.5f + 3.0f * hash01(u, 5)) + 6.28f * hash01(u, 6));
        const float bright = (0.35f + 0.22f * static_cast<float>(layer) + 0.25f * hash01(u, 7)) * twinkle;
        const float hue = hash01(u, 8);
        const glm::vec3 base = hue < 0.2f ? glm::vec3(0.7f, 0.8f, 1.0f) : hue > 0.9f ? glm::vec3(1.0f, 0.85f, 0.65f) : glm::vec3(1.0f);
        const SDL_Color c = toColor(glm::vec4(base * tint * bright, field.color.a));
        // Half the side of the square. The floor of 0.6 keeps a star over a pixel wide on small
        // viewports.
        const float s = std::max(0.6f, (0.8f + 0.7f * static_cast<float>(layer)) * px);
        const SDL_FPoint p = at(x, y);
        const SDL_Vertex a{{p.x - s, p.y - s}, c, {0, 0}}, b{{p.x + s, p.y - s}, c, {0, 0}};
        const SDL_Vertex d{{p.x - s, p.y + s}, c, {0, 0}}, e{{p.x + s, p.y + s}, c, {0, 0}};
        stars_.add(a, b, e, 0.0f, SDL_BLENDMODE_ADD);
        stars_.add(a, e, d, 0.0f, SDL_BLENDMODE_ADD);
    }
    // Submitted without sorting: addition gives the same light in whichever order the stars come.
    stars_.submit(renderer);
}

}  // namespace engine
