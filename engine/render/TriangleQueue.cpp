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

void TriangleQueue::sort() {
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.index < b.index;
    });
}

std::size_t TriangleQueue::submit(SDL_Renderer* renderer) {
    ordered_.clear();
    runs_.clear();
    for (const Entry& e : entries_) {
        if (runs_.empty() || runs_.back().mode != e.mode)
            runs_.push_back({static_cast<std::uint32_t>(ordered_.size() / 3), 0, e.mode});
        ++runs_.back().count;
        const SDL_Vertex* v = &vertices_[static_cast<std::size_t>(e.index) * 3];
        ordered_.insert(ordered_.end(), v, v + 3);
    }
    for (const Run& r : runs_) {
        SDL_SetRenderDrawBlendMode(renderer, r.mode);
        SDL_RenderGeometry(renderer, nullptr, &ordered_[static_cast<std::size_t>(r.first) * 3], static_cast<int>(r.count * 3), nullptr, 0);
    }
    return runs_.size();
}

void TriangleQueue::draw(SDL_Renderer* renderer) {
    sort();
    submit(renderer);
}

}  // namespace engine
