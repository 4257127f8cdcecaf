#pragma once
#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/TriangleQueue.h"

namespace engine {

class Camera;
class MeshPicture;
class Scene;
struct UiElement;
struct UiRect;

// Draws a scene's UI with an SDL renderer: the shown canvases (panels, buttons, sliders,
// scroll bars, labels, mesh pictures) and the world-space Text3D labels. Text is DejaVu Sans (Bold), rendered
// white once per (text, pixel size, weight, wrap width, alignment) and tinted when drawn, so a
// label rewritten every frame with the same text costs one cache lookup. The cache drops the
// least recently drawn texts beyond its cap.
//
// Layout comes from engine/ui/UiLayout.h for a screen of Runtime::screenSize pixels, the same
// maths input routing uses; that screen is then stretched onto `viewport`. So presses land on
// what is drawn as long as input positions are given in that screen's pixels.
class UiRenderer {
public:
    static constexpr std::size_t kTextCacheCap = 512;

    // The renderer is borrowed and must outlive this object. Fonts are looked for in
    // `fontDir`; without them text is skipped and everything else is still drawn.
    explicit UiRenderer(SDL_Renderer* renderer, std::string fontDir = "/usr/share/fonts/truetype/dejavu");
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Draws the world texts (when the scene has a main camera), then every canvas on top, into
    // `viewport` (window pixels, origin top left). Call it after the 3D pass of a frame.
    void draw(Scene& scene, SDL_Rect viewport);
    // The two halves of draw(), for a caller that wants something in between.
    void drawWorldText(Scene& scene, const Camera& camera, SDL_Rect viewport);
    void drawCanvases(Scene& scene, SDL_Rect viewport);

    bool hasFonts() const { return fontsFound_; }
    std::size_t cachedTexts() const { return lru_.size(); }

private:
    struct TextureDeleter {
        void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
    };
    struct FontDeleter {
        void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
    };
    using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;
    using FontPtr = std::unique_ptr<TTF_Font, FontDeleter>;
    struct CachedText {
        std::string key;
        TexturePtr texture;
        int w = 0, h = 0;
    };
    // Maps screen pixels (origin bottom left) into the viewport.
    struct Mapping {
        SDL_Rect viewport;
        glm::vec2 screen;
        glm::vec2 k;  // viewport pixels per screen pixel
        SDL_FRect rect(const UiRect& r) const;
        // The viewport pixels of `r`, for the renderer's clip.
        SDL_Rect clip(const UiRect& r) const;
        SDL_FPoint point(glm::vec2 p) const;
    };

    Mapping mapping(const Scene& scene, SDL_Rect viewport) const;
    void drawElement(const UiElement& e, const Mapping& m);
    // The ring around the widget the keys' and the pad's focus is on.
    void drawFocusRing(const UiElement& e, const Mapping& m);
    void fill(const SDL_FRect& r, glm::vec4 color, float radius);
    void fillCircle(SDL_FPoint c, float radius, glm::vec4 color);
    void fillStar(const SDL_FRect& r, glm::vec4 color);
    // The picture's mesh, lit and sorted far to near, fitted into `r`.
    void drawMeshPicture(const MeshPicture& p, const SDL_FRect& r);
    // A white text texture, from the cache or rendered now; null when there is nothing to draw.
    const CachedText* text(const std::string& s, int pixels, bool bold, int wrapWidth, int align);
    void drawText(const std::string& s, const SDL_FRect& box, float pixels, bool bold, bool wrap, int align, glm::vec4 color);
    TTF_Font* font(int pixels, bool bold);

    SDL_Renderer* renderer_;
    std::string fontDir_;
    bool ttfStarted_ = false;
    bool fontsFound_ = false;
    std::map<std::pair<int, bool>, FontPtr> fonts_;
    std::list<CachedText> lru_;  // most recently drawn first
    std::unordered_map<std::string, std::list<CachedText>::iterator> byKey_;
    double pictureTime_ = 0.0;          // real seconds, which turn the mesh pictures
    std::vector<glm::vec3> placed_;     // a picture's vertices, posed and scaled
    TriangleQueue picture_;
};

}  // namespace engine
