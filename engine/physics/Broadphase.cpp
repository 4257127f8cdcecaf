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

// Without short cuts: the grid's loops keep every test, and a branch per side would mispredict.
bool touch(const Rect& a, const Rect& b) {
    return (a.minX <= b.maxX) & (b.minX <= a.maxX) & (a.minZ <= b.maxZ) & (b.minZ <= a.maxZ);
}

float extent(const Rect& r) { return std::max(r.maxX - r.minX, r.maxZ - r.minZ); }

// Room left between a one-cell rectangle and its cell: rounding in the cell of a far corner must
// never put two touching ones more than one cell apart.
constexpr float kOneCellFill = 0.98f;

}  // namespace

void GridBroadphase::chooseGrid(std::span<const Rect> rects) {
    small_.clear();
    wide_.clear();
    big_.clear();
    extents_.resize(rects.size());
    // The median of an even sample of about kMedianSample extents: a crowd of thousands needs no
    // exact one to size its cells. Taken in the same pass that measures them.
    sample_.clear();
    const std::size_t every = std::max<std::size_t>(1, rects.size() / kMedianSample);
    std::size_t skip = 0;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        // Below zero: takes no part.
        const float e = finite(rects[i]) ? extent(rects[i]) : -1.0f;
        extents_[i] = e;
        if (e < 0.0f) continue;
        if (skip == 0) {
            sample_.push_back(e);
            skip = every;
        }
        --skip;
    }
    cell_ = 1.0f;
    inverse_ = 1.0f;
    nx_ = nz_ = 1;
    originX_ = originZ_ = 0.0f;
    if (sample_.empty()) return;
    auto mid = sample_.begin() + static_cast<std::ptrdiff_t>(sample_.size() / 2);
    std::nth_element(sample_.begin(), mid, sample_.end());
    cell_ = std::max(*mid * kCellOverMedian, 1e-3f);

    float minX = std::numeric_limits<float>::max(), minZ = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxZ = maxX;
    const float oversized = kMaxSpan * cell_;
    for (std::uint32_t i = 0; i < rects.size(); ++i) {
        const float e = extents_[i];
        if (e < 0.0f) continue;
        if (e > oversized) {
            big_.push_back(i);
            continue;
        }
        const Rect& r = rects[i];
        // Split into one-cell and wide ones when the cell is final.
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
            break;
        }
        cell_ = static_cast<float>(cell_ * std::sqrt(fx * fz / kMaxCells) * 1.01);
    }
    inverse_ = 1.0f / cell_;
}

int GridBroadphase::cellX(float x) const {
    const float f = (x - originX_) * inverse_;
    if (!(f >= 0.0f)) return 0;
    return f >= static_cast<float>(nx_ - 1) ? nx_ - 1 : static_cast<int>(f);
}

int GridBroadphase::cellZ(float z) const {
    const float f = (z - originZ_) * inverse_;
    if (!(f >= 0.0f)) return 0;
    return f >= static_cast<float>(nz_ - 1) ? nz_ - 1 : static_cast<int>(f);
}

GridBroadphase::Range GridBroadphase::rangeOf(const Rect& r) const {
    return {cellX(r.minX), cellZ(r.minZ), cellX(r.maxX), cellZ(r.maxZ)};
}

void GridBroadphase::fillCells(std::span<const Rect> rects) {
    const std::size_t cells = static_cast<std::size_t>(nx_) * static_cast<std::size_t>(nz_);
    // What does not fit one cell is listed in every cell it covers. The others are counted into
    // each cell's end, then filled backwards so that each cell lists its rectangles in ascending
    // order and its end comes down to its start.
    cellStart_.assign(cells + 1, 0);
    smallCell_.resize(small_.size());
    const float fits = kOneCellFill * cell_;
    std::size_t kept = 0;
    for (std::size_t k = 0; k < small_.size(); ++k) {
        const std::uint32_t i = small_[k];
        if (extents_[i] > fits) {
            wide_.push_back(i);
            continue;
        }
        const Rect& r = rects[i];
        const int x = cellX(r.minX), z = cellZ(r.minZ);
        const auto c = static_cast<std::uint32_t>(cellIndex(x, z));
        small_[kept] = i;
        smallCell_[kept++] = {c, static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(z)};
        ++cellStart_[c];
    }
    small_.resize(kept);
    smallCell_.resize(kept);
    for (std::size_t c = 1; c <= cells; ++c) cellStart_[c] += cellStart_[c - 1];
    cellItems_.resize(kept);
    for (std::size_t k = kept; k-- > 0;) {
        const Place& at = smallCell_[k];
        cellItems_[--cellStart_[at.cell]] = {rects[small_[k]], small_[k], at.x, at.z};
    }

    wideItems_.clear();
    if (wide_.empty()) return;
    wideStart_.assign(cells + 1, 0);
    std::size_t total = 0;
    for (std::uint32_t p : wide_) {
        const Range r = rangeOf(rects[p]);
        for (int z = r.z0; z <= r.z1; ++z)
            for (int x = r.x0; x <= r.x1; ++x) ++wideStart_[cellIndex(x, z)];
        total += static_cast<std::size_t>(r.x1 - r.x0 + 1) * static_cast<std::size_t>(r.z1 - r.z0 + 1);
    }
    for (std::size_t c = 1; c <= cells; ++c) wideStart_[c] += wideStart_[c - 1];
    wideItems_.resize(total);
    for (std::size_t k = wide_.size(); k-- > 0;) {
        const Range r = rangeOf(rects[wide_[k]]);
        const WideEntry e{rects[wide_[k]], r.x0, r.z0, static_cast<std::uint32_t>(small_.size() + k)};
        for (int z = r.z0; z <= r.z1; ++z)
            for (int x = r.x0; x <= r.x1; ++x) wideItems_[--wideStart_[cellIndex(x, z)]] = e;
    }
}

void GridBroadphase::smallPairs(Sink& out) const {
    // Each cell meets itself, its right neighbour and the three cells of the row above; the
    // other four neighbours meet it from their side. Walked by item, not by cell: a sparse
    // crowd leaves most cells empty.
    for (std::size_t i = 0; i < cellItems_.size(); ++i) {
        const Entry& p = cellItems_[i];
        const int x = p.x, z = p.z;
        const std::size_t c = cellIndex(x, z);
        const std::size_t sideEnd = cellStart_[x + 1 < nx_ ? c + 2 : c + 1];
        std::size_t upBegin = 0, upEnd = 0;
        if (z + 1 < nz_) {
            upBegin = cellStart_[cellIndex(std::max(x - 1, 0), z + 1)];
            upEnd = cellStart_[cellIndex(std::min(x + 1, nx_ - 1), z + 1) + 1];
        }
        out.reserve((sideEnd - i) + (upEnd - upBegin));
        const auto at = static_cast<std::uint32_t>(i);
        for (std::size_t j = i + 1; j < sideEnd; ++j)
            out.put(at, static_cast<std::uint32_t>(j), touch(p.rect, cellItems_[j].rect));
        for (std::size_t j = upBegin; j < upEnd; ++j)
            out.put(at, static_cast<std::uint32_t>(j), touch(p.rect, cellItems_[j].rect));
    }
}

void GridBroadphase::pairWithSmall(const Rect& rect, std::uint32_t at, Sink& out) const {
    // A one-cell rectangle that touches this one has its lower corner at most a cell below it.
    const Range r = rangeOf(rect);
    const int x0 = std::max(r.x0 - 1, 0), z0 = std::max(r.z0 - 1, 0);
    for (int z = z0; z <= r.z1; ++z) {
        // The cells of one row are consecutive: one run of items.
        const std::size_t begin = cellStart_[cellIndex(x0, z)], end = cellStart_[cellIndex(r.x1, z) + 1];
        out.reserve(end - begin);
        for (std::size_t i = begin; i < end; ++i) out.put(static_cast<std::uint32_t>(i), at, touch(cellItems_[i].rect, rect));
    }
}

void GridBroadphase::findPairs(std::span<const Rect> rects, std::vector<IndexPair>& out) {
    out.clear();
    for (auto [a, b] : findNearPairs(rects))
        out.emplace_back(std::min(order_[a], order_[b]), std::max(order_[a], order_[b]));
}

std::span<const IndexPair> GridBroadphase::findNearPairs(std::span<const Rect> rects) {
    Sink out(found_);
    chooseGrid(rects);
    fillCells(rects);
    smallPairs(out);
    // A pair of wide ones that shares several cells is reported only in the lowest cell they share.
    for (int z = 0; z < nz_ && !wide_.empty(); ++z) {
        for (int x = 0; x < nx_; ++x) {
            const std::size_t c = cellIndex(x, z);
            // By index: with no wide volume at all the item list has no storage to point into.
            const std::size_t begin = wideStart_[c], end = wideStart_[c + 1];
            for (std::size_t i = begin; i + 1 < end; ++i) {
                const WideEntry& p = wideItems_[i];
                for (std::size_t j = i + 1; j < end; ++j) {
                    const WideEntry& q = wideItems_[j];
                    if (std::max(p.x0, q.x0) == x && std::max(p.z0, q.z0) == z && touch(p.rect, q.rect))
                        out.add(p.index, q.index);
                }
            }
        }
    }
    const auto firstWide = static_cast<std::uint32_t>(small_.size());
    const auto firstBig = static_cast<std::uint32_t>(small_.size() + wide_.size());
    for (std::uint32_t k = 0; k < wide_.size(); ++k) pairWithSmall(rects[wide_[k]], firstWide + k, out);
    for (std::uint32_t k = 0; k < big_.size(); ++k) {
        const std::uint32_t b = firstBig + k;
        const Rect& rect = rects[big_[k]];
        pairWithSmall(rect, b, out);
        if (wide_.empty()) continue;
        const Range rb = rangeOf(rect);
        for (int z = rb.z0; z <= rb.z1; ++z) {
            for (int x = rb.x0; x <= rb.x1; ++x) {
                const std::size_t c = cellIndex(x, z);
                for (std::uint32_t i = wideStart_[c]; i < wideStart_[c + 1]; ++i) {
                    const WideEntry& p = wideItems_[i];
                    if (std::max(p.x0, rb.x0) == x && std::max(p.z0, rb.z0) == z && touch(p.rect, rect))
                        out.add(p.index, b);
                }
            }
        }
    }
    for (std::size_t i = 0; i < big_.size(); ++i)
        for (std::size_t j = i + 1; j < big_.size(); ++j)
            if (touch(rects[big_[i]], rects[big_[j]]))
                out.add(firstBig + static_cast<std::uint32_t>(i), firstBig + static_cast<std::uint32_t>(j));
    order_.resize(cellItems_.size() + wide_.size() + big_.size());
    for (std::size_t k = 0; k < cellItems_.size(); ++k) order_[k] = cellItems_[k].index;
    std::copy(wide_.begin(), wide_.end(), order_.begin() + firstWide);
    std::copy(big_.begin(), big_.end(), order_.begin() + firstBig);
    return {found_.data(), out.used()};
}

}  // namespace engine::collide
