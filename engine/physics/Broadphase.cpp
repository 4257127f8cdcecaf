#include "engine/physics/Broadphase.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::collide {

namespace {

bool covers(const Rect& outer, const Rect& inner) {
    return outer.minX <= inner.minX && outer.minZ <= inner.minZ && outer.maxX >= inner.maxX && outer.maxZ >= inner.maxZ;
}

// Items a scan tests whether or not its run is that long.
constexpr std::uint32_t kScan = 1;

}  // namespace

int GridBroadphase::Cells::rowOf(float z) const {
    const double f = (static_cast<double>(z) - originZ) * inverseZ;
    if (!(f >= 0.0)) return 0;
    return f >= static_cast<double>(rows - 1) ? rows - 1 : static_cast<int>(f);
}

int GridBroadphase::Cells::columnOf(double x) const {
    const double f = (x - originX) * inverseX;
    if (!(f >= 0.0)) return 0;
    return f >= static_cast<double>(columns - 1) ? columns - 1 : static_cast<int>(f);
}

double fitCells(double span, double wanted, std::size_t cap, int& count) {
    double size = wanted, n = std::floor(span / size) + 1.0;
    const auto most = static_cast<double>(std::max<std::size_t>(cap, 1));
    if (n > most) {
        size = most > 1.0 ? span / (most - 1.0) : span + 1.0;
        while ((n = std::floor(span / size) + 1.0) > most) size *= 1.01;
    }
    count = static_cast<int>(n);
    return size;
}

float rowHeight(std::vector<float>& extents) {
    if (extents.empty()) return 1.0f;
    // Never far above the median: a crowd with many walls must not put its bodies all in one row.
    const auto mid = extents.begin() + static_cast<std::ptrdiff_t>(extents.size() / 2);
    std::nth_element(extents.begin(), mid, extents.end());
    const auto at = static_cast<std::size_t>(GridBroadphase::kRowQuantile * static_cast<float>(extents.size() - 1));
    const auto high = extents.begin() + static_cast<std::ptrdiff_t>(std::max(at, extents.size() / 2));
    std::nth_element(mid, high, extents.end());
    return std::max(std::min(*high, GridBroadphase::kMostOverMedian * *mid) * GridBroadphase::kRowOverQuantile, 1e-3f);
}

void GridBroadphase::Cells::build(std::span<const Rect> rects, std::uint32_t firstPlace) {
    first = firstPlace;
    rows = 0;
    const std::size_t n = size;
    if (n == 0) return;
    // In double: the span of absurd but finite rectangles overflows a float. Far-flung volumes
    // get larger cells rather than a long run of empty ones to count through.
    originX = bounds.minX;
    originZ = bounds.minZ;
    const double h = fitCells(static_cast<double>(bounds.maxZ) - originZ, height, kCellsPerItem * n, rows);
    height = static_cast<float>(h);
    inverseZ = 1.0 / h;
    const double w = fitCells(static_cast<double>(bounds.maxX) - originX, h / kColumnsPerRow,
                         kCellsPerItem * n / static_cast<std::size_t>(rows), columns);
    inverseX = 1.0 / w;

    // Counted, then filled in the order of the input.
    const std::size_t cells = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
    start.assign(cells + 1, 0);
    if (cell.size() < n) {
        cell.resize(n);
        items.resize(n + kScan);
    }
    for (std::size_t k = 0; k < n; ++k) {
        const Rect& r = rects[members[k]];
        const auto c = static_cast<std::uint32_t>(rowOf(r.minZ) * columns + columnOf(r.minX));
        cell[k] = c;
        ++start[c + 1];
    }
    for (std::size_t c = 1; c <= cells; ++c) start[c] += start[c - 1];
    // Each cell's start serves as its cursor and ends at the next one's start.
    for (std::size_t k = 0; k < n; ++k) items[start[cell[k]]++] = {rects[members[k]], members[k]};
    for (std::size_t c = cells; c > 0; --c) start[c] = start[c - 1];
    start[0] = 0;
    // What a scan reads past the last item touches nothing.
    const float none = std::numeric_limits<float>::quiet_NaN();
    for (std::size_t k = n; k < n + kScan; ++k) items[k] = {{none, none, none, none}, 0};
}

namespace {

// Pairs of the place p with the items in [begin, end) that touch r, written at w: (p, item), or
// (item, p) when r comes after the items. The first kScan are tested whatever the run's length,
// with those past its end masked: a loop that ends after a varying handful of items would
// mispredict its exit at almost every run.
template <bool After, typename Item>
inline IndexPair* scan(IndexPair* w, const Item* at, std::uint32_t begin, std::uint32_t end, const Rect& r,
                       std::uint32_t p, std::uint32_t first) {
    const auto pair = [&](std::uint32_t k) { return After ? IndexPair{first + k, p} : IndexPair{p, first + k}; };
    for (std::uint32_t s = 0; s < kScan; ++s) {
        const std::uint32_t k = begin + s;
        *w = pair(k);
        w += (k < end) & touches(r, at[k].rect);
    }
    for (std::uint32_t k = begin + kScan; k < end; ++k) {
        *w = pair(k);
        w += touches(r, at[k].rect);
    }
    return w;
}

}  // namespace

void GridBroadphase::Cells::pairs(Sink& out) const {
    const Item* const at = items.data();
    const std::uint32_t* const st = start.data();
    // A partner in the row above begins at most the widest item's width to the left. In double,
    // with room for the rounding of the widths.
    const double reach = static_cast<double>(widest) * (1.0 + 1e-6);
    for (int z = 0; z < rows; ++z) {
        const std::size_t row = static_cast<std::size_t>(z) * static_cast<std::size_t>(columns);
        const std::size_t above = row + static_cast<std::size_t>(columns);
        const bool up = z + 1 < rows;
        for (std::uint32_t i = st[row]; i < st[above]; ++i) {
            const Rect r = at[i].rect;
            const auto right = static_cast<std::size_t>(columnOf(r.maxX)) + 1;
            // Its own row: those after it up to the column of its right edge.
            const std::uint32_t sideEnd = st[row + right];
            std::uint32_t upBegin = 0, upEnd = 0;
            if (up) {
                upBegin = st[above + static_cast<std::size_t>(columnOf(static_cast<double>(r.minX) - reach))];
                upEnd = st[above + right];
            }
            out.reserve(2 * kScan + (sideEnd - i) + (upEnd - upBegin));
            IndexPair* w = scan<false>(out.next(), at, i + 1, sideEnd, r, first + i, first);
            if (up) w = scan<false>(w, at, upBegin, upEnd, r, first + i, first);
            out.reached(w);
        }
    }
}

void GridBroadphase::Cells::query(const Rect& r, std::uint32_t place, Sink& out) const {
    if (rows == 0) return;
    if (covers(r, bounds)) {
        // The arena's own volume, say: everything in the grid touches it.
        out.reserve(size);
        for (std::uint32_t k = 0; k < size; ++k) out.put(first + k, place, true);
        return;
    }
    // An item that reaches r begins at most the widest width left of it and a row below it.
    const double reach = static_cast<double>(widest) * (1.0 + 1e-6);
    const auto left = static_cast<std::size_t>(columnOf(static_cast<double>(r.minX) - reach));
    const auto right = static_cast<std::size_t>(columnOf(r.maxX)) + 1;
    const int z0 = std::max(rowOf(r.minZ) - 1, 0), z1 = rowOf(r.maxZ);
    for (int z = z0; z <= z1; ++z) {
        const std::size_t row = static_cast<std::size_t>(z) * static_cast<std::size_t>(columns);
        const std::uint32_t begin = start[row + left], end = start[row + right];
        out.reserve(kScan + end - begin);
        out.reached(scan<true>(out.next(), items.data(), begin, end, r, place, first));
    }
}

void GridBroadphase::classify(std::span<const Rect> rects) {
    // The upper quartile of an even sample of about kSample extents: a crowd of thousands needs
    // no exact one to size its rows.
    sample_.clear();
    const std::size_t every = std::max<std::size_t>(1, rects.size() / kSample);
    for (std::size_t i = 0; i < rects.size(); i += every)
        if (admissible(rects[i])) sample_.push_back(extent(rects[i]));
    if (sample_.empty()) {
        for (const Rect& r : rects)
            if (admissible(r)) sample_.push_back(extent(r));
    }
    const float h = rowHeight(sample_);
    const float fits = kOneRowFill * h, oversized = kMaxSpan * h;
    big_.clear();
    for (Cells* set : {&small_, &medium_}) {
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
        void into(Cells& set) const {
            set.size = size;
            set.bounds = bounds;
            set.widest = widest;
        }
    };
    Gather small{small_.members.data()}, medium{medium_.members.data()};
    for (std::uint32_t i = 0; i < rects.size(); ++i) {
        const Rect& r = rects[i];
        if (!admissible(r)) continue;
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
    medium_.height = std::max(h, medium.tallest * (1.0f / kOneRowFill) * 1.001f);
}

void GridBroadphase::findPairs(std::span<const Rect> rects, std::vector<IndexPair>& out) {
    out.clear();
    for (auto [a, b] : findNearPairs(rects))
        out.emplace_back(std::min(order_[a], order_[b]), std::max(order_[a], order_[b]));
}

std::span<const IndexPair> GridBroadphase::findNearPairs(std::span<const Rect> rects) {
    Sink out(found_);
    index(rects);
    const auto firstBig = small_.size + medium_.size;
    small_.pairs(out);
    medium_.pairs(out);
    for (std::uint32_t k = 0; k < medium_.size; ++k) small_.query(medium_.items[k].rect, medium_.first + k, out);
    for (std::uint32_t k = 0; k < big_.size(); ++k) {
        const Rect& r = big_[k].rect;
        small_.query(r, firstBig + k, out);
        medium_.query(r, firstBig + k, out);
        for (std::uint32_t m = k + 1; m < big_.size(); ++m)
            if (touches(r, big_[m].rect)) out.add(firstBig + k, firstBig + m);
    }
    return {found_.data(), out.used()};
}

void GridBroadphase::index(std::span<const Rect> rects) {
    classify(rects);
    small_.build(rects, 0);
    medium_.build(rects, small_.size);
    order_.resize(small_.size + medium_.size + big_.size());
    std::size_t at = 0;
    for (std::uint32_t k = 0; k < small_.size; ++k) order_[at++] = small_.items[k].index;
    for (std::uint32_t k = 0; k < medium_.size; ++k) order_[at++] = medium_.items[k].index;
    for (const Item& it : big_) order_[at++] = it.index;
}

void GridBroadphase::query(const Rect& r, std::vector<std::uint32_t>& out) {
    if (!admissible(r)) return;
    Sink found(found_);
    small_.query(r, 0, found);
    medium_.query(r, 0, found);
    for (std::size_t k = 0; k < found.used(); ++k) out.push_back(order_[found_[k].first]);
    for (const Item& it : big_)
        if (touches(r, it.rect)) out.push_back(it.index);
}

}  // namespace engine::collide
