#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace engine::collide {

// Rectangle on the play plane (x and z).
struct Rect {
    float minX, minZ, maxX, maxZ;
};

// Whether two rectangles share a point; edges touching count. False when either has a NaN.
// Without short cuts: the pair loop keeps every test, and a branch per side would mispredict.
inline bool touches(const Rect& a, const Rect& b) {
    return (a.minX <= b.maxX) & (b.minX <= a.maxX) & (a.minZ <= b.maxZ) & (b.minZ <= a.maxZ);
}

// Whether a rectangle takes part in a grid: finite and not turned inside out (a negative radius,
// say), so that its cell range never runs backwards. A NaN fails every comparison, and an
// infinite side fails either its bound or its order.
inline bool admissible(const Rect& r) {
    constexpr float m = std::numeric_limits<float>::max();
    return (r.minX >= -m) & (r.maxX <= m) & (r.minX <= r.maxX) & (r.minZ >= -m) & (r.maxZ <= m) & (r.minZ <= r.maxZ);
}

inline float extent(const Rect& r) { return std::max(r.maxX - r.minX, r.maxZ - r.minZ); }

// The row height for a crowd from a sample of its extents (reordered): above the upper quartile
// by a little, never far above the median, and 1 for no sample at all.
float rowHeight(std::vector<float>& extents);

// Cells of size about `wanted` over `span`, at most `cap` of them: the size actually used, and
// their number in `count`.
double fitCells(double span, double wanted, std::size_t cap, int& count);

// Room left between a rectangle and its row: rounding in the row of a far edge must never
// put two touching ones more than one row apart.
inline constexpr float kOneRowFill = 0.98f;

// How a grid is sized from a crowd's extents. Extents sampled for the row height:
inline constexpr std::size_t kSample = 64;
// The row's quantile, which stays below this many medians.
inline constexpr float kRowQuantile = 0.75f;
inline constexpr float kMostOverMedian = 4.0f;
// The row's height over that quantile: identical volumes whose swept bounds differ a little
// still each fit one row.
inline constexpr float kRowOverQuantile = 1.1f;
// A rectangle wider than this many rows is oversized: it lives outside the cells.
inline constexpr float kMaxSpan = 8.0f;
// At most this many cells per item in a grid.
inline constexpr std::size_t kCellsPerItem = 4;

}  // namespace engine::collide
