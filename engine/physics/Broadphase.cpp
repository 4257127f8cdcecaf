/*
 * Picks cell sizes for a grid: rowHeight() derives a height from sampled extents, and fitCells()
 * coarsens a wanted size until the count fits the cap.
 */
#include "engine/physics/Broadphase.h"

#include <algorithm>
#include <cmath>

namespace engine::collide {

double fitCells(double span, double wanted, std::size_t cap, int& count) {
    double size = wanted, n = std::floor(span / size) + 1.0;
    const auto most = static_cast<double>(std::max<std::size_t>(cap, 1));
    if (n > most) {
        // Span 10, wanted 1 and cap 5 would give 11 cells, so the size becomes 10 / 4 = 2.5, which
        // gives 5; the loop only mends rounding.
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
    const auto at = static_cast<std::size_t>(kRowQuantile * static_cast<float>(extents.size() - 1));
    // In a small sample the quantile's index can fall below the middle: two extents give 0 against
    // 1.
    const auto high = extents.begin() + static_cast<std::ptrdiff_t>(std::max(at, extents.size() / 2));
    std::nth_element(mid, high, extents.end());
    return std::max(std::min(*high, kMostOverMedian * *mid) * kRowOverQuantile, 1e-3f);
}

}  // namespace engine::collide
