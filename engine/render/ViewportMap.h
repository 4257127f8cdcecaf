#pragma once
#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

// Maps game screen pixels (origin bottom left, Runtime::screenSize) onto a viewport of the
// render target (origin top left), which may be larger or smaller on a high-DPI screen.
struct ViewportMap {
    SDL_Rect viewport{0, 0, 1, 1};
    glm::vec2 screen{1.0f};

    glm::vec2 scale() const { return {static_cast<float>(viewport.w) / screen.x, static_cast<float>(viewport.h) / screen.y}; }
    SDL_FPoint point(glm::vec2 p) const {
        const glm::vec2 k = scale();
        return {static_cast<float>(viewport.x) + p.x * k.x, static_cast<float>(viewport.y) + (screen.y - p.y) * k.y};
    }
};

inline SDL_Color toColor(glm::vec4 c) {
    // NaN would make the conversion undefined; it reads as 0.
    auto byte = [](float v) { return static_cast<Uint8>((std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f)) * 255.0f + 0.5f); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

}  // namespace engine
