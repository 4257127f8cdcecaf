#include "engine/render/TriangleQueue.h"

#include <algorithm>

namespace engine {

void TriangleQueue::clear() {
    vertices_.clear();
    entries_.clear();
}

void TriangleQueue::add(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, float depth, SDL_BlendMode mode) {
    entries_.push_back({depth, static_cast<std::uint32_t>(entries_.size()), mode});
    vertices_.push_back(a);
    vertices_.push_back(b);
    vertices_.push_back(c);
}

void TriangleQueue::flush(SDL_Renderer* renderer, SDL_BlendMode mode) {
    if (run_.empty()) return;
    SDL_SetRenderDrawBlendMode(renderer, mode);
    SDL_RenderGeometry(renderer, nullptr, run_.data(), static_cast<int>(run_.size()), nullptr, 0);
    run_.clear();
}

void TriangleQueue::drawInOrder(SDL_Renderer* renderer) {
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    for (const Entry& e : entries_) {
        if (e.mode != mode) {
            flush(renderer, mode);
            mode = e.mode;
        }
        const SDL_Vertex* v = &vertices_[static_cast<std::size_t>(e.index) * 3];
        run_.insert(run_.end(), v, v + 3);
    }
    flush(renderer, mode);
}

void TriangleQueue::draw(SDL_Renderer* renderer) {
    // Far first; ties keep the order added, so a mesh's decals stay on top of its hull.
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.index < b.index;
    });
    drawInOrder(renderer);
}

void TriangleQueue::drawUnsorted(SDL_Renderer* renderer) { drawInOrder(renderer); }

}  // namespace engine
