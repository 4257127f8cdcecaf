#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <utility>
#include <vector>

namespace engine::collide {

// Rectangle on the play plane (x and z).
struct Rect {
    float minX, minZ, maxX, maxZ;
};

using IndexPair = std::pair<std::uint32_t, std::uint32_t>;

// Whether two rectangles share a point; edges touching count. False when either has a NaN.
// Without short cuts: the scans and the pair loop keep every test, and a branch per side would
// mispredict.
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

// Uniform grid over x and z, rebuilt for every query. Its rows are as tall as the upper quartile
// of the extents, not their median, so that most rectangles fit one row and meet their partners
// in their own row and the one above; its columns are narrower, so that each rectangle looks
// along those rows only as far as its own width reaches. The larger ones go into a second grid
// sized for the largest of them, and look up the first instead of sitting in it; oversized ones
// (arena walls) look up both, which keeps them linear in what they touch.
class GridBroadphase {
public:
    // Every pair of overlapping rectangles, each once, as (lower index, higher index), in an order
    // that depends only on the input. Rectangles with non-finite corners take no part.
    void findPairs(std::span<const Rect> rects, std::vector<IndexPair>& out);
    // The same pairs as places in order(), which lists the rectangles taking part with those
    // near each other in space near each other in the list: records kept in that order are read
    // from neighbouring memory. Valid until the next call.
    std::span<const IndexPair> findNearPairs(std::span<const Rect> rects);
    std::span<const std::uint32_t> order() const { return order_; }
    // Sorts the rectangles into the grids without pairing them, for query().
    void index(std::span<const Rect> rects);
    // Appends the index of every rectangle given to the last index() that touches r, r's own
    // included if it was one of them.
    void query(const Rect& r, std::vector<std::uint32_t>& out);

    // The height of the rows that hold most rectangles.
    float cellSize() const { return small_.height; }
    std::size_t oversizedCount() const { return big_.size(); }

    // Extents sampled for the quantile.
    static constexpr std::size_t kSample = 64;
    // The quantile, which stays below this many medians.
    static constexpr float kRowQuantile = 0.75f;
    static constexpr float kMostOverMedian = 4.0f;
    // The row's height over that quantile: identical volumes whose swept bounds differ a
    // little still each fit one row.
    static constexpr float kRowOverQuantile = 1.1f;
    // A rectangle wider than this many rows is oversized.
    static constexpr float kMaxSpan = 8.0f;
    // Columns to a row's height, and at most this many cells per item in a grid.
    static constexpr float kColumnsPerRow = 4.0f;
    static constexpr std::size_t kCellsPerItem = 4;

private:
    struct Item {
        Rect rect;
        std::uint32_t index;
    };
    // Collects pairs without a branch on each test: a slot is written and kept only on a touch.
    // Writes through a plain pointer so that the loops keep it in a register.
    class Sink {
    public:
        explicit Sink(std::vector<IndexPair>& buffer) : buffer_(buffer), data_(buffer.data()), room_(buffer.size()) {}
        void reserve(std::size_t more) {
            if (used_ + more > room_) {
                buffer_.resize(std::max(used_ + more, 2 * buffer_.size()));
                data_ = buffer_.data();
                room_ = buffer_.size();
            }
        }
        // a before b
        void put(std::uint32_t a, std::uint32_t b, bool keep) {
            data_[used_] = {a, b};
            used_ += keep ? 1 : 0;
        }
        void add(std::uint32_t a, std::uint32_t b) {
            reserve(1);
            put(a, b, true);
        }
        std::size_t used() const { return used_; }
        // For the scans: the next slot, and how far they got.
        IndexPair* next() const { return data_ + used_; }
        void reached(const IndexPair* at) { used_ = static_cast<std::size_t>(at - data_); }

    private:
        std::vector<IndexPair>& buffer_;
        IndexPair* data_;
        std::size_t room_;
        std::size_t used_ = 0;
    };
    // Rectangles no taller than most of a row, in rows by lower edge and columns by left edge.
    struct Cells {
        float height = 1.0f;  // of a row
        double originX = 0.0, originZ = 0.0, inverseX = 1.0, inverseZ = 1.0;
        int rows = 0, columns = 1;
        std::uint32_t first = 0;  // place in order() of the first item
        std::uint32_t size = 0;  // members in use; the vectors only grow
        Rect bounds{};  // of all members
        float widest = 0.0f;  // x extent
        std::vector<std::uint32_t> members;  // input indices, in input order
        std::vector<Item> items;  // by place: by cell, then in input order
        std::vector<std::uint32_t> start;  // rows * columns + 1 offsets into items
        std::vector<std::uint32_t> cell;  // by member

        void build(std::span<const Rect> rects, std::uint32_t firstPlace);
        int rowOf(float z) const;
        int columnOf(double x) const;
        void pairs(Sink& out) const;
        // Pairs of an item outside this grid with those in it.
        void query(const Rect& r, std::uint32_t place, Sink& out) const;
    };
    void classify(std::span<const Rect> rects);

    Cells small_, medium_;
    std::vector<Item> big_;
    std::vector<float> sample_;
    std::vector<IndexPair> found_;  // only grows: the sink writes past its last pair
    std::vector<std::uint32_t> order_;
};

}  // namespace engine::collide
