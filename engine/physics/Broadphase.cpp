#include "engine/physics/Broadphase.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::collide {

namespace {

// A rectangle takes part only when it is finite and not turned inside out (a negative radius,
// say): its cell range must never run backwards.
bool finite(const Rect& r) {
    return std::isfinite(r.minX) && std::isfinite(r.minZ) && std::isfinite(r.maxX) && std::isfinite(r.maxZ) &&
           r.minX <= r.maxX && r.minZ <= r.maxZ;
}

bool touch(const Rect& a, const Rect& b) {
    return a.minX <= b.maxX && b.minX <= a.maxX && a.minZ <= b.maxZ && b.minZ <= a.maxZ;
}

float extent(const Rect& r) { return std::max(r.maxX - r.minX, r.maxZ - r.minZ); }

}  // namespace

void GridBroadphase::chooseGrid(std::span<const Rect> rects) {
    small_.clear();
    big_.clear();
    extents_.clear();
    for (const Rect& r : rects)
        if (finite(r)) extents_.push_back(extent(r));
    cell_ = 1.0f;
    nx_ = nz_ = 1;
    originX_ = originZ_ = 0.0f;
    if (extents_.empty()) return;
    auto mid = extents_.begin() + static_cast<std::ptrdiff_t>(extents_.size() / 2);
    std::nth_element(extents_.begin(), mid, extents_.end());
    cell_ = std::max(*mid, 1e-3f);

    float minX = std::numeric_limits<float>::max(), minZ = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxZ = maxX;
    for (std::uint32_t i = 0; i < rects.size(); ++i) {
        const Rect& r = rects[i];
        if (!finite(r)) continue;
        if (extent(r) > kMaxSpan * cell_) {
            big_.push_back(i);
            continue;
        }
        small_.push_back(i);
        minX = std::min(minX, r.minX);
        minZ = std::min(minZ, r.minZ);
        maxX = std::max(maxX, r.maxX);
        maxZ = std::max(maxZ, r.maxZ);
    }
    if (small_.empty()) return;
    originX_ = minX;
    originZ_ = minZ;
    // Volumes spread far apart would ask for a huge grid: coarser cells keep its memory bounded.
    const double w = static_cast<double>(maxX) - minX, h = static_cast<double>(maxZ) - minZ;
    for (;;) {
        const double fx = std::floor(w / cell_) + 1.0, fz = std::floor(h / cell_) + 1.0;
        if (fx * fz <= kMaxCells) {
            nx_ = static_cast<int>(fx);
            nz_ = static_cast<int>(fz);
            return;
        }
        cell_ = static_cast<float>(cell_ * std::sqrt(fx * fz / kMaxCells) * 1.01);
    }
}

int GridBroadphase::cellX(float x) const {
    const float f = (x - originX_) / cell_;
    if (!(f >= 0.0f)) return 0;
    return f >= static_cast<float>(nx_ - 1) ? nx_ - 1 : static_cast<int>(f);
}

int GridBroadphase::cellZ(float z) const {
    const float f = (z - originZ_) / cell_;
    if (!(f >= 0.0f)) return 0;
    return f >= static_cast<float>(nz_ - 1) ? nz_ - 1 : static_cast<int>(f);
}

GridBroadphase::Range GridBroadphase::rangeOf(const Rect& r) const {
    return {cellX(r.minX), cellZ(r.minZ), cellX(r.maxX), cellZ(r.maxZ)};
}

void GridBroadphase::fillCells(std::span<const Rect> rects) {
    const std::size_t cells = static_cast<std::size_t>(nx_) * static_cast<std::size_t>(nz_);
    cellStart_.assign(cells + 1, 0);
    ranges_.resize(rects.size());
    std::size_t total = 0;
    for (std::uint32_t p : small_) {
        const Range r = rangeOf(rects[p]);
        ranges_[p] = r;
        for (int z = r.z0; z <= r.z1; ++z)
            for (int x = r.x0; x <= r.x1; ++x) ++cellStart_[static_cast<std::size_t>(z * nx_ + x)];
        total += static_cast<std::size_t>(r.x1 - r.x0 + 1) * static_cast<std::size_t>(r.z1 - r.z0 + 1);
    }
    for (std::size_t c = 1; c <= cells; ++c) cellStart_[c] += cellStart_[c - 1];
    cellItems_.resize(total);
    // Filled backwards so that each cell lists its rectangles in ascending order.
    for (auto it = small_.rbegin(); it != small_.rend(); ++it) {
        const Range& r = ranges_[*it];
        const Entry e{rects[*it], r.x0, r.z0, *it};
        for (int z = r.z0; z <= r.z1; ++z)
            for (int x = r.x0; x <= r.x1; ++x) cellItems_[--cellStart_[static_cast<std::size_t>(z * nx_ + x)]] = e;
    }
}

void GridBroadphase::findPairs(std::span<const Rect> rects, std::vector<IndexPair>& out) {
    out.clear();
    chooseGrid(rects);
    fillCells(rects);
    // A pair that shares several cells is reported only in the lowest cell they share.
    for (int z = 0; z < nz_; ++z) {
        for (int x = 0; x < nx_; ++x) {
            const std::size_t c = static_cast<std::size_t>(z * nx_ + x);
            // By index: with no small volume at all the item list has no storage to point into.
            const std::size_t begin = cellStart_[c], end = cellStart_[c + 1];
            for (std::size_t i = begin; i + 1 < end; ++i) {
                const Entry& p = cellItems_[i];
                for (std::size_t j = i + 1; j < end; ++j) {
                    const Entry& q = cellItems_[j];
                    if (std::max(p.x0, q.x0) == x && std::max(p.z0, q.z0) == z && touch(p.rect, q.rect))
                        out.emplace_back(p.index, q.index);
                }
            }
        }
    }
    for (std::uint32_t b : big_) {
        const Rect& rect = rects[b];
        const Range rb = rangeOf(rect);
        for (int z = rb.z0; z <= rb.z1; ++z) {
            for (int x = rb.x0; x <= rb.x1; ++x) {
                const std::size_t c = static_cast<std::size_t>(z * nx_ + x);
                for (std::uint32_t i = cellStart_[c]; i < cellStart_[c + 1]; ++i) {
                    const Entry& p = cellItems_[i];
                    if (std::max(p.x0, rb.x0) == x && std::max(p.z0, rb.z0) == z && touch(p.rect, rect))
                        out.emplace_back(std::min(p.index, b), std::max(p.index, b));
                }
            }
        }
    }
    for (std::size_t i = 0; i < big_.size(); ++i)
        for (std::size_t j = i + 1; j < big_.size(); ++j)
            if (touch(rects[big_[i]], rects[big_[j]])) out.emplace_back(big_[i], big_[j]);
}

}  // namespace engine::collide
