#include "engine/render/TriangleQueue.h"

#include <array>
#include <bit>

namespace engine {

namespace {

// Far first: the key rises as the depth falls, in the order of the floats (negative ones too).
std::uint32_t nearerKey(float depth) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(depth + 0.0f);  // -0 sorts as 0
    const std::uint32_t rising = (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
    return ~rising;
}

}  // namespace

void TriangleQueue::clear() {
    vertices_.clear();
    modes_.clear();
    order_.clear();
}

void TriangleQueue::add(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, float depth, SDL_BlendMode mode) {
    order_.push_back(static_cast<std::uint64_t>(nearerKey(depth)) << 32 | static_cast<std::uint32_t>(modes_.size()));
    modes_.push_back(mode);
    vertices_.push_back(a);
    vertices_.push_back(b);
    vertices_.push_back(c);
}

void TriangleQueue::sort() {
    // A stable radix sort on the depth keys: linear where a comparison sort of some 15,000
    // triangles took a good share of the pass, and ties keep the order added.
    constexpr int kBits = 11;
    constexpr std::size_t kBuckets = std::size_t{1} << kBits;
    scratch_.resize(order_.size());
    std::array<std::uint32_t, kBuckets> count{};
    for (int shift = 32; shift < 64; shift += kBits) {
        count.fill(0);
        for (const std::uint64_t k : order_) ++count[(k >> shift) & (kBuckets - 1)];
        if (count[(order_.empty() ? 0 : order_.front() >> shift) & (kBuckets - 1)] == order_.size()) continue;
        std::uint32_t sum = 0;
        for (std::uint32_t& c : count) {
            const std::uint32_t n = c;
            c = sum;
            sum += n;
        }
        for (const std::uint64_t k : order_) scratch_[count[(k >> shift) & (kBuckets - 1)]++] = k;
        order_.swap(scratch_);
    }
}

std::size_t TriangleQueue::submit(SDL_Renderer* renderer) {
    ordered_.resize(vertices_.size());
    runs_.clear();
    SDL_Vertex* out = ordered_.data();
    for (const std::uint64_t k : order_) {
        const std::uint32_t index = static_cast<std::uint32_t>(k);
        const SDL_BlendMode mode = modes_[index];
        if (runs_.empty() || runs_.back().mode != mode)
            runs_.push_back({static_cast<std::uint32_t>((out - ordered_.data()) / 3), 0, mode});
        ++runs_.back().count;
        const SDL_Vertex* v = &vertices_[static_cast<std::size_t>(index) * 3];
        out[0] = v[0];
        out[1] = v[1];
        out[2] = v[2];
        out += 3;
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
