/*
 * Draws a scene's text and widgets through SDL: world text first, if there is a main camera, then
 * the laid-out canvas elements over it. A Mapping turns reference coordinates, whose y points up,
 * into viewport pixels, whose y points down, and the shape and text helpers work in those pixels.
 * Rendered strings are kept as white textures in a cache ordered by last use and tinted when
 * drawn. Mesh pictures are posed, shaded and sorted on the CPU, at the time drawCanvases stores
 * before it draws any element.
 */
#include "engine/render/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/Shading.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/MeshPicture.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text3D.h"
#include "engine/ui/UiLayout.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
// Corner radii in reference pixels: enough to read as rounded on a phone, never a pill.
constexpr float kButtonRadius = 14.0f;
constexpr float kPanelRadius = 18.0f;
// Fonts of a size are kept open while few sizes are in use; past this they are reopened.
constexpr std::size_t kFontCap = 24;

// The clamp comes before the narrowing to a byte, since shading can exceed 1 and would wrap round
// to a dark value.
SDL_Color toColor(glm::vec4 c) {
    auto ch = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

// Leaves the renderer's colour, blend mode and clip as the caller had them.
class RenderStateGuard {
public:
    explicit RenderStateGuard(SDL_Renderer* r) : r_(r) {
        SDL_GetRenderDrawColor(r_, &c_.r, &c_.g, &c_.b, &c_.a);
        SDL_GetRenderDrawBlendMode(r_, &blend_);
        // Asked separately because the clip rectangle alone does not tell whether clipping is on;
        // the destructor passes null to turn it off again.
        clipped_ = SDL_RenderIsClipEnabled(r_) == SDL_TRUE;
        SDL_RenderGetClipRect(r_, &clip_);
    }
    ~RenderStateGuard() {
        SDL_SetRenderDrawColor(r_, c_.r, c_.g, c_.b, c_.a);
        SDL_SetRenderDrawBlendMode(r_, blend_);
        SDL_RenderSetClipRect(r_, clipped_ ? &clip_ : nullptr);
    }
    // A copy would restore the state a second time, at the wrong moment.
    RenderStateGuard(const RenderStateGuard&) = delete;
    RenderStateGuard& operator=(const RenderStateGuard&) = delete;

private:
    SDL_Renderer* r_;
    SDL_Color c_{};
    SDL_BlendMode blend_ = SDL_BLENDMODE_NONE;
    bool clipped_ = false;
    SDL_Rect clip_{};
};

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

}  // namespace

// With y up, the top left pixel corner comes from min.x and max.y. On a 720 by 1280 screen shown
// at half size from the origin, (100, 200) to (300, 260) becomes x 50, y 510, 100 wide and 30
// high.
SDL_FRect UiRenderer::Mapping::rect(const UiRect& r) const {
    const SDL_FPoint p = point({r.min.x, r.max.y});
    return {p.x, p.y, (r.max.x - r.min.x) * k.x, (r.max.y - r.min.y) * k.y};
}

SDL_Rect UiRenderer::Mapping::clip(const UiRect& r) const {
    const SDL_FRect f = rect(r);
    // Whole pixels, rounded inwards; never zero wide, which SDL would take for no clip at all.
    const int x0 = static_cast<int>(std::ceil(f.x)), y0 = static_cast<int>(std::ceil(f.y));
    // An edge pair of 10.2 and 19.7 becomes 11 and 19, so a clip 8 pixels wide that does not reach
    // into partly covered pixels.
    const int x1 = static_cast<int>(std::floor(f.x + f.w)), y1 = static_cast<int>(std::floor(f.y + f.h));
    return {x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
}

SDL_FPoint UiRenderer::Mapping::point(glm::vec2 p) const {
    return {static_cast<float>(viewport.x) + p.x * k.x, static_cast<float>(viewport.y) + (screen.y - p.y) * k.y};
}

UiRenderer::UiRenderer(SDL_Renderer* renderer, std::string fontDir) : renderer_(renderer), fontDir_(std::move(fontDir)) {
    // A failure here or in finding the fonts turns off text alone; shapes and mesh pictures still
    // draw.
    ttfStarted_ = TTF_Init() == 0;
    if (!ttfStarted_) {
        SDL_Log("text disabled: %s", TTF_GetError());
        return;
    }
    // Opens both faces once as a probe. If either is missing, text() returns null for both
    // weights.
    fontsFound_ = font(16, false) && font(16, true);
    if (!fontsFound_) SDL_Log("text disabled: no DejaVu Sans in %s", fontDir_.c_str());
}

UiRenderer::~UiRenderer() {
    // Textures and fonts go before the font engine does.
    byKey_.clear();
    // The map went first because its values are iterators into this list.
    lru_.clear();
    fonts_.clear();
    if (ttfStarted_) TTF_Quit();
}

// The two axes scale separately, and an empty reference screen falls back to a scale of 1 instead
// of dividing by zero.
UiRenderer::Mapping UiRenderer::mapping(const Scene& scene, SDL_Rect viewport) const {
    Mapping m;
    m.viewport = viewport;
    m.screen = scene.runtime().screenSize;
    m.k = {m.screen.x > 0 ? static_cast<float>(viewport.w) / m.screen.x : 1.0f,
           m.screen.y > 0 ? static_cast<float>(viewport.h) / m.screen.y : 1.0f};
    return m;
}

void UiRenderer::draw(Scene& scene, SDL_Rect viewport) {
    if (Camera* cam = Camera::main(scene)) drawWorldText(scene, *cam, viewport);
    drawCanvases(scene, viewport);
}

void UiRenderer::drawCanvases(Scene& scene, SDL_Rect viewport) {
    const Mapping m = mapping(scene, viewport);
    // Elements are drawn in the order the layout returns them, so later ones cover earlier ones.
    const std::vector<UiElement> elements = layoutUi(scene, m.screen);
    if (elements.empty()) return;
    pictureTime_ = scene.runtime().time.unscaledTime;  // pictures turn on while the game is paused
    RenderStateGuard keep(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // Content scrolled off the canvas must not spill over the letterbox bars, nor scrolled
    // pages out of the window that shows them.
    const UiRect screen{{0.0f, 0.0f}, m.screen};
    std::optional<SDL_Rect> current;
    for (const UiElement& e : elements) {
        const UiRect seen = e.clip.intersect(screen);
        if (seen.empty()) continue;  // its window is off the screen
        const SDL_Rect clip = m.clip(seen);
        // Neighbouring elements often share a window, so the clip is set just when it changes. The
        // empty optional makes the first element set it.
        if (!current || !SDL_RectEquals(&clip, &*current)) {
            SDL_RenderSetClipRect(renderer_, &clip);
            current = clip;
        }
        drawElement(e, m);
        // Drawn under the element's own clip, so a ring at the edge of a scrolled window is cut
        // off with it.
        if (e.widget->focusRing()) drawFocusRing(e, m);
    }
}

void UiRenderer::drawWorldText(Scene& scene, const Camera& camera, SDL_Rect viewport) {
    const Mapping m = mapping(scene, viewport);
    // Same scale rule as a canvas fitted to the screen, so world text keeps pace with the UI.
    const float scale = std::min(m.screen.x / 720.0f, m.screen.y / 1280.0f) * m.k.y;
    RenderStateGuard keep(renderer_);
    SDL_RenderSetClipRect(renderer_, &viewport);
    for (auto& o : scene.objects()) {
        if (!o->activeInHierarchy()) continue;
        for (auto& c : o->components()) {
            auto* t = dynamic_cast<Text3D*>(c.get());
            if (!t || t->text.empty()) continue;
            const glm::vec3 s = camera.worldToScreen(t->anchorPoint());
            if (s.z <= 0.0f) continue;  // behind the camera
            const SDL_FPoint p = m.point({s.x, s.y});
            // A box of no size with centre alignment puts the middle of the text on the point. The
            // size does not depend on the distance to the camera.
            drawText(t->text, {p.x, p.y, 0.0f, 0.0f}, t->fontSize * scale, t->bold, false, 1, t->color);
        }
    }
}

// The first cast that matches decides how a widget is drawn, so a type derived from another one
// here must be tested before it. A widget matching none draws nothing.
void UiRenderer::drawElement(const UiElement& e, const Mapping& m) {
    const SDL_FRect r = m.rect(e.rect);
    const float px = e.scale * m.k.y;  // viewport pixels per reference pixel
    Widget* w = e.widget;
    if (auto* panel = dynamic_cast<Panel*>(w)) {
        if (panel->isStar()) fillStar(r, panel->color);
        else fill(r, panel->color, panel->rounded ? kPanelRadius * px : 0.0f);
    } else if (auto* button = dynamic_cast<Button*>(w)) {
        fill(r, button->currentColor(), button->rounded ? kButtonRadius * px : 0.0f);
    } else if (auto* slider = dynamic_cast<Slider*>(w)) {
        const float dim = slider->interactable ? 1.0f : 0.5f;
        // The track takes 35 percent of the height, 14 pixels of 40, but at least 4 reference
        // pixels so it stays visible.
        const float th = std::max(4.0f * px, r.h * 0.35f);
        const SDL_FRect track{r.x, r.y + 0.5f * (r.h - th), r.w, th};
        fill(track, slider->trackColor * glm::vec4(1, 1, 1, dim), 0.5f * th);
        const float t = slider->normalizedValue();
        fill({track.x, track.y, track.w * t, track.h}, slider->fillColor * glm::vec4(1, 1, 1, dim), 0.5f * th);
        // The knob's centre runs the full length of the track, so at values 0 and 1 half of it
        // lies outside the box.
        fillCircle({r.x + r.w * t, r.y + 0.5f * r.h}, 0.5f * r.h, slider->knobColor * glm::vec4(1, 1, 1, dim));
    } else if (auto* bar = dynamic_cast<Scrollbar*>(w)) {
        const float radius = 0.5f * std::min(r.w, r.h);
        fill(r, bar->trackColor, radius);
        // The handle is worked out in reference coordinates and mapped afterwards; passing r would
        // map it twice.
        fill(m.rect(bar->handleRect(e.rect)), bar->handleColor, radius);
    } else if (auto* label = dynamic_cast<Label*>(w)) {
        const int align = label->alignment() == Label::Align::Left ? 0 : label->alignment() == Label::Align::Right ? 2 : 1;
        drawText(label->text, r, label->fontSize * px, label->bold, label->wrap, align, label->color);
    } else if (auto* picture = dynamic_cast<MeshPicture*>(w)) {
        drawMeshPicture(*picture, r);
    }
}

void UiRenderer::drawMeshPicture(const MeshPicture& p, const SDL_FRect& r) {
    const Mesh* mesh = MeshLibrary::find(p.mesh, static_cast<unsigned>(p.seed));
    if (!mesh || mesh->vertices.empty() || r.w <= 0.0f || r.h <= 0.0f) return;
    // Turned about the middle of its box and fitted by the sphere round that, so a mesh built
    // from one end (a beam) sits in the middle and nothing leaves the square as it turns.
    placed_.resize(mesh->vertices.size());
    // Inverted bounds, so the first vertex replaces both.
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (std::size_t i = 0; i < placed_.size(); ++i) {
        placed_[i] = mesh->vertices[i] * p.scale;
        lo = glm::min(lo, placed_[i]);
        hi = glm::max(hi, placed_[i]);
    }
    const glm::vec3 middle = 0.5f * (lo + hi);
    float reach = 0.0f;
    for (glm::vec3& v : placed_) {
        v -= middle;
        // Turning keeps a vertex's distance from the middle, so this radius holds for any rotation
        // and the picture does not pulse as it turns.
        reach = std::max(reach, glm::length(v));
    }
    // Written as a negation so that NaN is turned away too, along with a mesh shrunk to a point,
    // before the division below.
    if (!(reach > 0.0f)) return;
    // Pixels per mesh unit. A fill of 0.9 in a 200 by 100 box with a reach of 2 gives 0.9 * 50 / 2
    // = 22.5.
    const float k = p.fill * 0.5f * std::min(r.w, r.h) / reach;
    const glm::mat3 pose = p.pose(pictureTime_);
    for (glm::vec3& v : placed_) v = pose * v;
    const glm::vec3 body = mesh->body * glm::vec3(p.color), glow = mesh->glow * glm::vec3(p.glowColor);
    const bool unlit = mesh->unlit || p.emissive;
    // One eye direction serves all faces, as the picture has no perspective.
    const glm::vec3 light = lightDirection(), toEye{0.0f, 1.0f, 0.0f};
    const glm::vec2 centre{r.x + 0.5f * r.w, r.y + 0.5f * r.h};
    picture_.clear();
    for (const Mesh::Triangle& tri : mesh->triangles) {
        const glm::vec3 a = placed_[tri.v[0]], b = placed_[tri.v[1]], c = placed_[tri.v[2]];
        // The winding gives the outward side. The length is left as it is, since the test needs
        // the sign alone; past that test it is not zero, so normalizing below is defined.
        const glm::vec3 n = glm::cross(b - a, c - a);
        if (n.y <= 0.0f) continue;  // turned away from the viewer, who looks down y
        // The glow's alpha is multiplied by the body's, so fading p.color fades the whole picture.
        const FaceTone tone = faceTone(tri, body, glow, p.color.a, p.glowColor.a * p.color.a, unlit);
        const glm::vec3 shade = tone.lit ? shadeFace(tone.color, glm::normalize(n), light, toEye) : tone.color;
        const SDL_Color col = toColor(glm::vec4(shade, tone.alpha));
        auto at = [&](glm::vec3 v) { return SDL_Vertex{{centre.x + v.x * k, centre.y - v.z * k}, col, {0.0f, 0.0f}}; };
        // The viewer is on the +y side, so depth is the negated mean y: a face at y 2 gets -2 and
        // is drawn after one at y -1, which gets 1. Opaque faces skip blending.
        picture_.add(at(a), at(b), at(c), -(a.y + b.y + c.y) / 3.0f, col.a < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    }
    picture_.draw(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);  // what the other widgets draw with
}

// A frame just outside the widget, bright on a dark rim, so it reads on any colour of button.
void UiRenderer::drawFocusRing(const UiElement& e, const Mapping& m) {
    const float px = e.scale * m.k.y;
    // The lower limits keep the ring visible on small viewports.
    const float gapPx = 3.0f * px, width = std::max(2.0f, 5.0f * px), rim = std::max(1.0f, 2.0f * px);
    const SDL_FRect r = m.rect(e.rect);
    // `out` is how far the outer edge lies from the widget, and the thickness w grows inwards from
    // there.
    const auto frame = [&](float out, float w, glm::vec4 color) {
        const SDL_FRect o{r.x - out, r.y - out, r.w + 2.0f * out, r.h + 2.0f * out};
        // The top and bottom bars own the corners and the side bars fit between them, so no
        // translucent pixel is blended twice.
        const SDL_FRect sides[] = {{o.x, o.y, o.w, w}, {o.x, o.y + o.h - w, o.w, w},
                                   {o.x, o.y + w, w, o.h - 2.0f * w}, {o.x + o.w - w, o.y + w, w, o.h - 2.0f * w}};
        for (const SDL_FRect& side : sides) fill(side, color, 0.0f);
    };
    // At px 1 the bands lie 10 to 8 pixels out (dark), 8 to 3 (bright) and 3 to 1 (dark), which
    // leaves one pixel free around the widget.
    frame(gapPx + width + rim, rim, {0.0f, 0.0f, 0.0f, 0.75f});
    frame(gapPx + width, width, {1.0f, 0.84f, 0.16f, 1.0f});
    frame(gapPx, rim, {0.0f, 0.0f, 0.0f, 0.75f});
}

// Both paths blend with the renderer's current draw blend mode, so the caller must have set it.
void UiRenderer::fill(const SDL_FRect& r, glm::vec4 color, float radius) {
    if (color.a <= 0.0f || r.w <= 0.0f || r.h <= 0.0f) return;
    const SDL_Color c = toColor(color);
    // Limited to half the shorter side, or the corner circles would overlap and the outline fold
    // over itself.
    radius = std::min({radius, 0.5f * r.w, 0.5f * r.h});
    if (radius < 1.0f) {
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer_, &r);
        return;
    }
    // A fan from the centre around four quarter circles, clockwise from the top left.
    constexpr int kSteps = 6;
    const SDL_FPoint corners[4] = {{r.x + radius, r.y + radius},
                                   {r.x + r.w - radius, r.y + radius},
                                   {r.x + r.w - radius, r.y + r.h - radius},
                                   {r.x + radius, r.y + r.h - radius}};
    std::vector<SDL_Vertex> v;
    v.push_back({{r.x + 0.5f * r.w, r.y + 0.5f * r.h}, c, {0, 0}});
    for (int k = 0; k < 4; ++k) {
        // With y down, angle pi points left and 1.5 pi points up, so corner 0 sweeps the top left
        // and each next one starts a quarter turn later.
        const float start = kPi * (1.0f + 0.5f * static_cast<float>(k));
        // Both ends are included, seven points a corner; the straight edges come from joining one
        // corner's last point to the next one's first.
        for (int i = 0; i <= kSteps; ++i) {
            const float a = start + 0.5f * kPi * static_cast<float>(i) / kSteps;
            v.push_back({{corners[k].x + radius * std::cos(a), corners[k].y + radius * std::sin(a)}, c, {0, 0}});
        }
    }
    std::vector<int> idx;
    const int n = static_cast<int>(v.size()) - 1;
    // Vertex 0 is the centre, so the rim runs from 1 to n. With 28 rim points, i = 28 wraps to 1
    // and closes the outline.
    for (int i = 1; i <= n; ++i) idx.insert(idx.end(), {0, i, i % n + 1});
    SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

void UiRenderer::fillCircle(SDL_FPoint centre, float radius, glm::vec4 color) {
    if (color.a <= 0.0f || radius <= 0.0f) return;
    const SDL_Color c = toColor(color);
    constexpr int kSteps = 24;
    std::vector<SDL_Vertex> v;
    v.push_back({centre, c, {0, 0}});
    // Stops before the full turn, as the index wrap below joins the last point to the first.
    for (int i = 0; i < kSteps; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / kSteps;
        v.push_back({{centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)}, c, {0, 0}});
    }
    std::vector<int> idx;
    for (int i = 1; i <= kSteps; ++i) idx.insert(idx.end(), {0, i, i % kSteps + 1});
    SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

void UiRenderer::fillStar(const SDL_FRect& r, glm::vec4 color) {
    if (color.a <= 0.0f || r.w <= 0.0f || r.h <= 0.0f) return;
    const SDL_Color c = toColor(color);
    // Sized by the shorter side, so the star keeps its shape in a box that is not square.
    const float outer = 0.5f * std::min(r.w, r.h), inner = 0.4f * outer;
    const SDL_FPoint centre{r.x + 0.5f * r.w, r.y + 0.5f * r.h};
    // A fan around ten points, outer and inner by turns, the first point straight up.
    constexpr int kPoints = 10;
    std::vector<SDL_Vertex> v;
    v.push_back({centre, c, {0, 0}});
    for (int i = 0; i < kPoints; ++i) {
        // Starts at -90 degrees, which is up with y down, and goes on by 36 degrees. Even points
        // are tips and odd ones notches.
        const float a = -0.5f * kPi + kPi * static_cast<float>(i) / 5.0f;
        const float d = i % 2 == 0 ? outer : inner;
        v.push_back({{centre.x + d * std::cos(a), centre.y + d * std::sin(a)}, c, {0, 0}});
    }
    std::vector<int> idx;
    for (int i = 1; i <= kPoints; ++i) idx.insert(idx.end(), {0, i, i % kPoints + 1});
    SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

// The map owns the font. The pointer holds until a later call clears the map, so use it at once
// and do not store it.
TTF_Font* UiRenderer::font(int pixels, bool bold) {
    const auto key = std::make_pair(pixels, bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
    if (!ttfStarted_) return nullptr;
    // The cap counts pairs of size and weight, and reaching it closes all fonts at once.
    if (fonts_.size() >= kFontCap) fonts_.clear();  // drawn texts do not need their font
    const std::string path = fontDir_ + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
    FontPtr f(TTF_OpenFont(path.c_str(), pixels));
    if (!f) return nullptr;
    return fonts_.emplace(key, std::move(f)).first->second.get();
}

// Null means nothing to draw: empty text, no fonts, or a failed step, which is not cached and so
// is tried again next time. The result belongs to the cache and may be evicted by a later call.
const UiRenderer::CachedText* UiRenderer::text(const std::string& s, int pixels, bool bold, int wrapWidth, int align) {
    if (s.empty() || !fontsFound_) return nullptr;
    // The string comes last, after the fixed fields, so its content cannot imitate another key.
    // Bold 24 pixel "Go", centred without wrapping, is "24b0a1|Go". Whatever else changes the
    // rendered pixels must be added here.
    std::string key = std::to_string(pixels) + (bold ? "b" : "r") + std::to_string(wrapWidth) + "a" + std::to_string(align) + "|" + s;
    if (auto it = byKey_.find(key); it != byKey_.end()) {
        // Splicing moves the node to the front without invalidating the iterators held in the map.
        lru_.splice(lru_.begin(), lru_, it->second);
        return &*it->second;
    }
    TTF_Font* f = font(pixels, bold);
    if (!f) return nullptr;
    // The alignment stays on the shared font, so it has to be set before each rendering.
    TTF_SetFontWrappedAlign(f, align == 0 ? TTF_WRAPPED_ALIGN_LEFT : align == 2 ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_CENTER);
    // White, tinted at draw time: one texture serves every colour and fade of the same text.
    const std::unique_ptr<SDL_Surface, SurfaceDeleter> surface(
        TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrapWidth)));
    if (!surface) return nullptr;
    TexturePtr tex(SDL_CreateTextureFromSurface(renderer_, surface.get()));
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
    // The entry keeps its own copy of the key, which eviction needs to find the map entry; the
    // original is moved into the map afterwards.
    lru_.push_front({key, std::move(tex), surface->w, surface->h});
    byKey_.emplace(std::move(key), lru_.begin());
    while (lru_.size() > kTextCacheCap) {
        // The map entry goes first, because its key is read from the node about to be removed.
        byKey_.erase(lru_.back().key);
        lru_.pop_back();
    }
    return &lru_.front();
}

void UiRenderer::drawText(const std::string& s, const SDL_FRect& box, float pixels, bool bold, bool wrap, int align,
                          glm::vec4 color) {
    if (color.a <= 0.0f) return;
    const int size = std::max(1, static_cast<int>(std::lround(pixels)));
    // Zero means no wrapping at a width, so a wrapped label in a very narrow box still asks for 1.
    const int wrapWidth = wrap ? std::max(1, static_cast<int>(box.w)) : 0;
    const CachedText* t = text(s, size, bold, wrapWidth, align);
    if (!t) return;
    const float w = static_cast<float>(t->w), h = static_cast<float>(t->h);
    // For a text 80 wide in a box at 100 that is 200 wide, left gives 100, centre 160 and right
    // 220.
    const float x = align == 0 ? box.x : align == 2 ? box.x + box.w - w : box.x + 0.5f * (box.w - w);
    // Whole pixels keep glyph edges crisp.
    const SDL_FRect dst{std::round(x), std::round(box.y + 0.5f * (box.h - h)), w, h};
    const SDL_Color c = toColor(color);
    // The tint stays on the cached texture, which labels of other colours share, so colour and
    // alpha are both set before each copy.
    SDL_SetTextureColorMod(t->texture.get(), c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t->texture.get(), c.a);
    SDL_RenderCopyF(renderer_, t->texture.get(), nullptr, &dst);
}

}  // namespace engine
