#include "engine/physics/Broadphase.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace engine::collide {

namespace {

// A rectangle takes part only when it is finite and not turned inside out (a negative radius,
// say): its strip range must never run backwards.
// A NaN fails every comparison, and an infinite side fails either its bound or its order.
bool finite(const Rect& r) {
    constexpr float m = std::numeric_limits<float>::max();
    return (r.minX >= -m) & (r.maxX <= m) & (r.minX <= r.maxX) & (r.minZ >= -m) & (r.maxZ <= m) & (r.minZ <= r.maxZ);
}

// Unsigned keys in the order of the floats (not NaN) they come from.
std::uint32_t ordered(float f) {
    const auto u = std::bit_cast<std::uint32_t>(f);
    return (u & 0x80000000u) ? ~u : u | 0x80000000u;
}

// Without short cuts: the sweeps keep every test, and a branch per side would mispredict.
bool touch(const Rect& a, const Rect& b) {
    return (a.minX <= b.maxX) & (b.minX <= a.maxX) & (a.minZ <= b.maxZ) & (b.minZ <= a.maxZ);
}

bool covers(const Rect& outer, const Rect& inner) {
    return outer.minX <= inner.minX && outer.minZ <= inner.minZ && outer.maxX >= inner.maxX && outer.maxZ >= inner.maxZ;
}

float extent(const Rect& r) { return std::max(r.maxX - r.minX, r.maxZ - r.minZ); }

// Room left between a rectangle and its strip: rounding in the strip of a far edge must never
// put two touching ones more than one strip apart.
constexpr float kOneStripFill = 0.98f;

// The strips of a set stay within a few per item: far-flung volumes get taller strips rather
// than a long run of empty ones to count through.
std::size_t stripCap(std::size_t items) { return 4 * items + 16; }

}  // namespace

int GridBroadphase::Strips::stripOf(float z) const {
    const double f = (static_cast<double>(z) - origin) * inverse;
    if (!(f >= 0.0)) return 0;
    return f >= static_cast<double>(count - 1) ? count - 1 : static_cast<int>(f);
}

void GridBroadphase::Strips::build(std::span<const Rect> rects, std::uint32_t firstPlace) {
    first = firstPlace;
    count = 0;
    const std::size_t n = size;
    if (n == 0) return;
    // In double: the span of absurd but finite rectangles overflows a float.
    origin = bounds.minZ;
    const double span = static_cast<double>(bounds.maxZ) - origin;
    double h = height;
    double strips = std::floor(span / h) + 1.0;
    const auto cap = static_cast<double>(stripCap(n));
    if (strips > cap) {
        h = span / (cap - 1.0);
        while ((strips = std::floor(span / h) + 1.0) > cap) h *= 1.01;
    }
    height = static_cast<float>(h);
    inverse = 1.0 / h;
    count = static_cast<int>(strips);

    // Counted, then filled; then each strip is sorted along x. The sort keys carry the index:
    // equal left edges keep one order whatever the order they came in.
    start.assign(static_cast<std::size_t>(count) + 1, 0);
    if (strip.size() < n) {
        strip.resize(n);
        keys.resize(n);
        items.resize(n);
    }
    for (std::size_t k = 0; k < n; ++k) {
        const auto s = static_cast<std::uint32_t>(stripOf(rects[members[k]].minZ));
        strip[k] = s;
        ++start[s + 1];
    }
    for (std::size_t s = 1; s <= static_cast<std::size_t>(count); ++s) start[s] += start[s - 1];
    // Each strip's start serves as its cursor and ends at the next one's start.
    for (std::size_t k = 0; k < n; ++k) {
        const std::uint32_t m = members[k];
        keys[start[strip[k]]++] = (static_cast<std::uint64_t>(ordered(rects[m].minX)) << 32) | m;
    }
    for (std::size_t s = static_cast<std::size_t>(count); s > 0; --s) start[s] = start[s - 1];
    start[0] = 0;
    for (int s = 0; s < count; ++s) std::sort(keys.begin() + start[s], keys.begin() + start[s + 1]);
    for (std::size_t p = 0; p < n; ++p) {
        const auto m = static_cast<std::uint32_t>(keys[p]);
        items[p] = {rects[m], m};
    }
}

void GridBroadphase::Strips::pairs(Sink& out) const {
    const Item* const at = items.data();
    for (int s = 0; s < count; ++s) {
        const std::uint32_t a0 = start[s], a1 = start[s + 1];
        // Within the strip: each meets those that begin within its width.
        for (std::uint32_t i = a0; i < a1; ++i) {
            const Rect r = at[i].rect;
            out.reserve(a1 - i);
            for (std::uint32_t j = i + 1; j < a1 && at[j].rect.minX <= r.maxX; ++j)
                out.put(first + i, first + j, (at[j].rect.minZ <= r.maxZ) & (r.minZ <= at[j].rect.maxZ));
        }
        if (s + 1 == count) break;
        // With the strip above, in one merged sweep: whichever begins first meets those of the
        // other strip that begin within its width. The upper one's lower edge is the higher.
        const std::uint32_t b1 = start[s + 2];
        std::uint32_t i = a0, j = a1;
        while (i < a1 && j < b1) {
            if (at[i].rect.minX <= at[j].rect.minX) {
                const Rect r = at[i].rect;
                out.reserve(b1 - j);
                for (std::uint32_t k = j; k < b1 && at[k].rect.minX <= r.maxX; ++k)
                    out.put(first + i, first + k, at[k].rect.minZ <= r.maxZ);
                ++i;
            } else {
                const Rect r = at[j].rect;
                out.reserve(a1 - i);
                for (std::uint32_t k = i; k < a1 && at[k].rect.minX <= r.maxX; ++k)
                    out.put(first + k, first + j, r.minZ <= at[k].rect.maxZ);
                ++j;
            }
        }
    }
}

void GridBroadphase::Strips::query(const Rect& r, std::uint32_t place, Sink& out) const {
    if (count == 0) return;
    if (covers(r, bounds)) {
        // The arena's own volume, say: everything in the strips touches it.
        out.reserve(size);
        for (std::uint32_t k = 0; k < size; ++k) out.put(first + k, place, true);
        return;
    }
    // An item that reaches r begins at most its width left of r and a strip below it. In
    // double, with room for the rounding of the widths.
    const double left = static_cast<double>(r.minX) - static_cast<double>(widest) * (1.0 + 1e-6);
    const int s0 = std::max(stripOf(r.minZ) - 1, 0), s1 = stripOf(r.maxZ);
    for (int s = s0; s <= s1; ++s) {
        const auto begin = items.begin() + start[s], end = items.begin() + start[s + 1];
        const auto from = std::partition_point(begin, end, [&](const Item& it) { return static_cast<double>(it.rect.minX) < left; });
        out.reserve(static_cast<std::size_t>(end - from));
        for (auto it = from; it != end && it->rect.minX <= r.maxX; ++it)
            out.put(first + static_cast<std::uint32_t>(it - items.begin()), place, touch(it->rect, r));
    }
}

void GridBroadphase::classify(std::span<const Rect> rects) {
    // A high quantile of an even sample of about kSample extents: a crowd of thousands needs no
    // exact one to size its strips.
    sample_.clear();
    const std::size_t every = std::max<std::size_t>(1, rects.size() / kSample);
    for (std::size_t i = 0; i < rects.size(); i += every)
        if (finite(rects[i])) sample_.push_back(extent(rects[i]));
    if (sample_.empty()) {
        for (const Rect& r : rects)
            if (finite(r)) sample_.push_back(extent(r));
    }
    float h = 1.0f;
    if (!sample_.empty()) {
        const auto at = static_cast<std::size_t>(kStripQuantile * static_cast<float>(sample_.size() - 1));
        std::nth_element(sample_.begin(), sample_.begin() + static_cast<std::ptrdiff_t>(at), sample_.end());
        h = std::max(sample_[at] * kStripOverQuantile, 1e-3f);
    }
    const float fits = kOneStripFill * h, oversized = kMaxSpan * h;
    big_.clear();
    for (Strips* set : {&small_, &medium_}) {
        set->height = h;
        if (set->members.size() < rects.size()) set->members.resize(rects.size());
    }
    // Kept in locals while the pass writes: stores into the lists could otherwise alias them.
    struct Gather {
        std::uint32_t* to;
        std::uint32_t size = 0;
        Rect bounds{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                    std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
        float widest = 0.0f, tallest = 0.0f;
        void add(const Rect& r, std::uint32_t i) {
            to[size++] = i;
            bounds = {std::min(bounds.minX, r.minX), std::min(bounds.minZ, r.minZ), std::max(bounds.maxX, r.maxX),
                      std::max(bounds.maxZ, r.maxZ)};
            widest = std::max(widest, r.maxX - r.minX);
        }
        void into(Strips& set) const {
            set.size = size;
            set.bounds = bounds;
            set.widest = widest;
        }
    };
    Gather small{small_.members.data()}, medium{medium_.members.data()};
    for (std::uint32_t i = 0; i < rects.size(); ++i) {
        const Rect& r = rects[i];
        if (!finite(r)) continue;
        const float e = extent(r);
        if (e <= fits) {
            small.add(r, i);
        } else if (e <= oversized) {
            medium.add(r, i);
            medium.tallest = std::max(medium.tallest, e);
        } else {
            big_.push_back({r, i});
        }
    }
    small.into(small_);
    medium.into(medium_);
    // Just tall enough for the largest of them, with the same room as the first set.
    medium_.height = std::max(h, medium.tallest * (1.0f / kOneStripFill) * 1.001f);
}

void GridBroadphase::findPairs(std::span<const Rect> rects, std::vector<IndexPair>& out) {
    out.clear();
    for (auto [a, b] : findNearPairs(rects))
        out.emplace_back(std::min(order_[a], order_[b]), std::max(order_[a], order_[b]));
}

std::span<const IndexPair> GridBroadphase::findNearPairs(std::span<const Rect> rects) {
    Sink out(found_);
    classify(rects);
    small_.build(rects, 0);
    medium_.build(rects, small_.size);
    const auto firstBig = small_.size + medium_.size;
    small_.pairs(out);
    medium_.pairs(out);
    for (std::uint32_t k = 0; k < medium_.size; ++k) small_.query(medium_.items[k].rect, medium_.first + k, out);
    for (std::uint32_t k = 0; k < big_.size(); ++k) {
        const Rect& r = big_[k].rect;
        small_.query(r, firstBig + k, out);
        medium_.query(r, firstBig + k, out);
        for (std::uint32_t m = k + 1; m < big_.size(); ++m)
            if (touch(r, big_[m].rect)) out.add(firstBig + k, firstBig + m);
    }
    order_.resize(firstBig + big_.size());
    std::size_t at = 0;
    for (std::uint32_t k = 0; k < small_.size; ++k) order_[at++] = small_.items[k].index;
    for (std::uint32_t k = 0; k < medium_.size; ++k) order_[at++] = medium_.items[k].index;
    for (const Item& it : big_) order_[at++] = it.index;
    return {found_.data(), out.used()};
}

}  // namespace engine::collide
