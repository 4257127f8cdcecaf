/*
 * Paints a frame from back to front, each layer over the last: black over the whole target, then
 * sky or flat background, the world, and the UI, all but the first clipped to the viewport.
 * Without a camera the world is skipped, but a default background and the UI are still drawn.
 */
#include "engine/render/FrameRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Starfield.h"
#include "engine/render/UiRenderer.h"
#include "engine/render/ViewportMap.h"

namespace engine {

namespace {

const Starfield* findStarfield(const Scene& scene) {
    for (const auto& o : scene.objects()) {
        if (o->isTemplate() || o->destroyed() || !o->activeInHierarchy()) continue;
        if (const Starfield* s = o->getComponent<Starfield>()) return s;
    }
    return nullptr;
}

}  // namespace

FrameRenderer::FrameRenderer(SDL_Renderer* renderer) : renderer_(renderer), ui_(std::make_unique<UiRenderer>(renderer)) {}
// Defined here because destroying the unique_ptr needs the complete UiRenderer, which the header
// only declares.
FrameRenderer::~FrameRenderer() = default;

void FrameRenderer::draw(Runtime& rt, SDL_Rect viewport) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // Returning only after the clear leaves a black target, not the previous frame, when there is
    // no scene or the viewport is empty.
    if (!rt.scenes().hasCurrent() || viewport.w <= 0 || viewport.h <= 0) return;
    Scene& scene = rt.scene();
    Camera* camera = Camera::main(scene);

    SDL_RenderSetClipRect(renderer_, &viewport);
    const glm::vec4 background = camera ? camera->background : glm::vec4(0.02f, 0.02f, 0.05f, 1.0f);
    // Stars and spins run on real time, so the sky still drifts while the game is paused.
    const double time = rt.time.unscaledTime;
    if (const Starfield* field = findStarfield(scene)) {
        stars_.draw(renderer_, *field, viewport, time, background);
    } else {
        // Needed only without a starfield, which is handed the background colour itself.
        const SDL_Color bg = toColor(background);
        SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
        SDL_RenderFillRect(renderer_, &viewport);
    }
    if (camera) world_.draw(renderer_, scene, *camera, ViewportMap{viewport, rt.screenSize}, time);
    ui_->draw(scene, viewport);
    // SDL keeps the clip rectangle as renderer state, so it would also cut off whatever is drawn
    // next.
    SDL_RenderSetClipRect(renderer_, nullptr);
}

}  // namespace engine
