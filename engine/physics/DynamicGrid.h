#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/physics/Broadphase.h"

namespace engine::collide {

// Rectangles kept by id between steps, each filed in a cell by its lower-left corner, so that a
// step pays only for those that changed. Rows sized by rowHeight() (the upper quartile of the
// extents), the taller ones in a second, coarser grid, the oversized ones (arena walls) in a
// list; a query reaches left and down by the widest and tallest member. It fits itself again only once enough has changed that the fit is stale, never more
// often than once per quarter of its population's worth of calls.
class DynamicGrid {
public:
    // Inserts or moves rectangle `id` (ids are dense small integers, reused after erase).
    // A rectangle that is not finite or is inside out (min > max) takes no part: same as erase.
    void set(std::uint32_t id, const Rect& r);
    void erase(std::uint32_t id);  // no-op when absent
    bool contains(std::uint32_t id) const { return id < where_.size() && where_[id].level != kAbsent; }
    // Appends the id of every kept rectangle touching r, each once, r's own id included if kept.
    // Nothing for an r that could not be kept (not finite, or inside out). The order depends only
    // on the sequence of calls since construction or the last clear().
    void query(const Rect& r, std::vector<std::uint32_t>& out);
    std::size_t size() const { return live_.size(); }
    // Back to the state of a new grid.
    void clear();

    // Fits so far, and the side of the cells that hold most rectangles.
    std::uint64_t fitCount() const { return fitCount_; }
    float cellSize() const { return static_cast<float>(height_ * kCellOverRow); }

    // Square cells a little smaller than a row: a query reaches back by the
    // widest member anyway, and smaller cells waste less of the scan on rounding, until there
    // are too many cells to step through.
    static constexpr double kCellOverRow = 0.75;
    // Members a little larger than a row stay in the first grid: a second grid of very few
    // costs every query its cells.
    static constexpr float kSmallOverRow = 1.3f;
    // A share of the corners at either end of each axis left out of the fitted region, so that
    // one stray volume cannot stretch the cells of the whole crowd.
    static constexpr std::size_t kTrim = 64;
    // Calls, rectangles and strained members tolerated before a fit, whatever the population.
    static constexpr std::uint32_t kSlack = 8;

private:
    enum Level : std::uint8_t { kAbsent, kSmall, kMedium, kBig };
    struct Item {
        Rect rect;
        std::uint32_t id;
    };
    struct Where {
        std::uint32_t cell = 0;  // in its grid
        std::uint32_t pos = 0;   // in its cell, or in big_
        std::uint32_t live = 0;  // in live_
        Level level = kAbsent;
        std::uint8_t outside = 0;  // its corner was clamped into a border cell
        std::uint8_t misfit = 0;   // larger than its grid was sized for
    };
    struct Place {
        std::uint32_t cell;
        std::uint8_t outside;
    };
    struct Grid {
        double originX = 0.0, originZ = 0.0, inverseX = 1.0, inverseZ = 1.0;
        int columns = 1, rows = 1;
        float fitted = 0.0f;  // the largest extent it was sized for
        // Of every member since the fit: only grows, so that a query always reaches far enough.
        float widest = 0.0f, tallest = 0.0f;
        std::uint32_t count = 0, outside = 0, misfit = 0;
        std::vector<std::vector<Item>> cells = std::vector<std::vector<Item>>(1);

        Place place(const Rect& r) const;
        int column(double x) const;
        int row(double z) const;
        void add(std::uint32_t id, const Rect& r, float width, float height, Place p, Where& w);
        void shape(double loX, double loZ, double hiX, double hiZ, double height, std::size_t cap, float largest);
        void reset();
        bool strained() const;
        // Writes the id of every member it looks at from w on, keeping those touching r: there
        // must be room for all members. Returns the end of those kept.
        std::uint32_t* query(const Rect& r, std::uint32_t* w) const;
    };

    Level levelOf(float extent) const { return extent > oversized_ ? kBig : extent <= fits_ ? kSmall : kMedium; }
    Grid& grid(Level level) { return level == kSmall ? small_ : medium_; }
    void insert(std::uint32_t id, const Rect& r, Where& w);
    void remove(Where& w);
    void refitIfStale();
    void refit();
    const Rect& rectOf(const Where& w) const;

    Grid small_, medium_;
    std::vector<Item> big_;
    std::vector<Where> where_;        // by id
    std::vector<std::uint32_t> live_;  // ids kept, for fits and clear()
    // Classes by extent, from the last fit: at first everything sits in the one cell of small_.
    float fits_ = std::numeric_limits<float>::infinity();
    float oversized_ = std::numeric_limits<float>::infinity();
    float height_ = 1.0f;
    std::uint32_t fittedSize_ = 0, fittedBig_ = 0;
    // Calls since the fit, and before the next look: 64 bits, as a crowd that never needs a fit
    // counts on for as long as the game runs.
    std::uint64_t changes_ = 0, patience_ = kSlack;
    std::uint64_t fitCount_ = 0;
    std::vector<std::uint32_t> scratch_;
    std::vector<Item> gathered_;
    std::vector<float> sample_;
    std::vector<double> cornersX_, cornersZ_;
};

}  // namespace engine::collide
