#pragma once
#include <memory>

#include <SDL.h>

#include "engine/render/StarfieldDrawer.h"
#include "engine/render/WorldDrawer.h"

namespace engine {

class Runtime;
class UiRenderer;

// Draws one whole frame of the current scene into a viewport of an SDL renderer: the
// background colour of the main camera, the starfield, the 3D pass, the world texts and the
// UI on top. The window and the headless screenshots share it, so both show the same picture.
class FrameRenderer {
public:
    // The renderer is borrowed and must outlive this object.
    explicit FrameRenderer(SDL_Renderer* renderer);
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // Clears the whole target (black bars around the viewport), then draws into `viewport`
    // (target pixels, origin top left); Runtime::screenSize is stretched onto it.
    void draw(Runtime& runtime, SDL_Rect viewport);
    const WorldDrawer::Stats& stats() const { return world_.stats(); }
    const WorldDrawer& world() const { return world_; }

private:
    SDL_Renderer* renderer_;
    StarfieldDrawer stars_;
    WorldDrawer world_;
    std::unique_ptr<UiRenderer> ui_;
};

}  // namespace engine
