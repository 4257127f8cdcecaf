#pragma once
#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace engine::collide {

// Rectangle on the play plane (x and z).
struct Rect {
    float minX, minZ, maxX, maxZ;
};

using IndexPair = std::pair<std::uint32_t, std::uint32_t>;

// Uniform grid over x and z, rebuilt for every query. The cell follows the median rectangle.
// A rectangle no wider than a cell sits in the one cell of its lower corner, so it meets its
// partners in that cell and the eight around it; a wider one is listed in every cell it covers;
// oversized ones (arena walls) are kept out of the cells and look up the cells they span
// instead, which keeps them linear in what they touch.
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

    float cellSize() const { return cell_; }
    std::size_t oversizedCount() const { return big_.size(); }

    // The cell over the median extent: identical volumes whose swept bounds differ a little
    // still each fit one cell.
    static constexpr float kCellOverMedian = 1.1f;
    // Extents sampled for the median.
    static constexpr std::size_t kMedianSample = 256;
    // A rectangle wider than this many cells is oversized.
    static constexpr float kMaxSpan = 8.0f;
    // Cap on the cells of the grid; beyond it the cell grows.
    static constexpr double kMaxCells = 65536.0;

private:
    struct Range {
        int x0, z0, x1, z1;
    };
    // What the pair loops read, stored in the cell so that they walk memory in order.
    struct Entry {
        Rect rect;
        std::uint32_t index;
        std::uint16_t x, z;  // its cell; no side of the grid has more than kMaxCells cells
    };
    struct WideEntry {
        Rect rect;
        int x0, z0;
        std::uint32_t index;
    };
    // Collects pairs without a branch on each test: a slot is written and kept only on a touch.
    class Sink {
    public:
        explicit Sink(std::vector<IndexPair>& buffer) : buffer_(buffer) {}
        void reserve(std::size_t more) {
            if (used_ + more > buffer_.size()) buffer_.resize(std::max(used_ + more, 2 * buffer_.size()));
        }
        void put(std::uint32_t a, std::uint32_t b, bool keep) {
            buffer_[used_] = {std::min(a, b), std::max(a, b)};
            used_ += keep ? 1 : 0;
        }
        void add(std::uint32_t a, std::uint32_t b) {
            reserve(1);
            put(a, b, true);
        }
        std::size_t used() const { return used_; }

    private:
        std::vector<IndexPair>& buffer_;
        std::size_t used_ = 0;
    };
    void chooseGrid(std::span<const Rect> rects);
    void fillCells(std::span<const Rect> rects);
    void smallPairs(Sink& out) const;
    // Pairs of one rectangle outside the one-cell lists with the one-cell rectangles near it.
    void pairWithSmall(const Rect& rect, std::uint32_t at, Sink& out) const;
    int cellX(float x) const;
    int cellZ(float z) const;
    Range rangeOf(const Rect& r) const;
    std::size_t cellIndex(int x, int z) const {
        return static_cast<std::size_t>(z) * static_cast<std::size_t>(nx_) + static_cast<std::size_t>(x);
    }

    float cell_ = 1.0f;
    float inverse_ = 1.0f;  // of the cell
    float originX_ = 0.0f, originZ_ = 0.0f;
    int nx_ = 1, nz_ = 1;
    std::vector<std::uint32_t> small_, wide_, big_;
    std::vector<float> extents_;  // by rectangle index
    std::vector<float> sample_;
    struct Place {
        std::uint32_t cell;
        std::uint16_t x, z;
    };
    std::vector<Place> smallCell_;  // by place in small_
    std::vector<std::uint32_t> cellStart_;  // nx * nz + 1 offsets into cellItems_
    std::vector<Entry> cellItems_;
    std::vector<std::uint32_t> wideStart_;  // nx * nz + 1 offsets into wideItems_
    std::vector<WideEntry> wideItems_;
    std::vector<IndexPair> found_;  // only grows: the sink writes past its last pair
    std::vector<std::uint32_t> order_;
};

}  // namespace engine::collide
