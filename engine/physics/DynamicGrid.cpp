#include "engine/physics/DynamicGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace engine::collide {

namespace {

#if defined(__SSE2__) || defined(_M_X64)
// touches() as one compare of four lanes: with the far sides negated, every lane asks "at most".
// Negation is exact and a NaN still fails, so it answers as touches() does.
class Probe {
public:
    explicit Probe(const Rect& r) : q_(_mm_setr_ps(r.maxX, r.maxZ, -r.minX, -r.minZ)) {}
    // 1 on a touch, else 0: four lanes that hold give 15, and only 15 carries into the fifth bit.
    std::uint32_t touches(const Rect& b) const {
        const __m128 flip = _mm_setr_ps(0.0f, 0.0f, -0.0f, -0.0f);
        const int lanes = _mm_movemask_ps(_mm_cmple_ps(_mm_xor_ps(_mm_loadu_ps(&b.minX), flip), q_));
        return static_cast<std::uint32_t>(lanes + 1) >> 4;
    }

private:
    __m128 q_;
};
#else
class Probe {
public:
    explicit Probe(const Rect& r) : r_(r) {}
    std::uint32_t touches(const Rect& b) const { return collide::touches(r_, b) ? 1 : 0; }

private:
    Rect r_;
};
#endif

// Widths are kept in float: room for their rounding, so that a query never stops a column short.
constexpr double kReach = 1.0 + 1e-6;

int clampTo(double f, int n) {
    if (!(f >= 0.0)) return 0;
    return f < static_cast<double>(n) ? static_cast<int>(f) : n - 1;
}

}  // namespace

// Clamping keeps the cell of a corner monotonic in it, which is all a query's reach relies on.
int DynamicGrid::Grid::column(double x) const { return clampTo((x - originX) * inverseX, columns); }

int DynamicGrid::Grid::row(double z) const { return clampTo((z - originZ) * inverseZ, rows); }

DynamicGrid::Place DynamicGrid::Grid::place(const Rect& r) const {
    const double fx = (static_cast<double>(r.minX) - originX) * inverseX;
    const double fz = (static_cast<double>(r.minZ) - originZ) * inverseZ;
    const auto c = static_cast<std::uint32_t>(clampTo(fz, rows) * columns + clampTo(fx, columns));
    const bool inside = fx >= 0.0 && fx < static_cast<double>(columns) && fz >= 0.0 && fz < static_cast<double>(rows);
    return {c, static_cast<std::uint8_t>(inside ? 0 : 1)};
}

void DynamicGrid::Grid::add(std::uint32_t id, const Rect& r, float width, float height, Place p, Where& w) {
    std::vector<Item>& cell = cells[p.cell];
    w.cell = p.cell;
    w.pos = static_cast<std::uint32_t>(cell.size());
    w.outside = p.outside;
    w.misfit = std::max(width, height) > fitted ? 1 : 0;
    cell.push_back({r, id});
    ++count;
    outside += w.outside;
    misfit += w.misfit;
    widest = std::max(widest, width);
    tallest = std::max(tallest, height);
}

void DynamicGrid::Grid::shape(double loX, double loZ, double hiX, double hiZ, double height, std::size_t cap,
                              float largest) {
    // A cell's worth of room on every side: a crowd drifting at its edge stays inside for a while.
    const double side = height * kCellOverRow;
    originZ = loZ - side;
    inverseZ = 1.0 / fitCells(hiZ - loZ + 2.0 * side, side, cap, rows);
    originX = loX - side;
    inverseX = 1.0 / fitCells(hiX - loX + 2.0 * side, side, cap / static_cast<std::size_t>(rows), columns);
    for (std::vector<Item>& c : cells) c.clear();
    cells.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
    fitted = largest;
    widest = tallest = 0.0f;
    count = outside = misfit = 0;
}

void DynamicGrid::Grid::reset() {
    std::vector<std::vector<Item>> keep = std::move(cells);
    *this = Grid{};
    for (std::vector<Item>& c : keep) c.clear();
    keep.resize(1);
    cells = std::move(keep);
}

bool DynamicGrid::Grid::strained() const {
    const std::uint64_t most = std::uint64_t{count} + kSlack;
    return 4 * std::uint64_t{outside} > most || 4 * std::uint64_t{misfit} > most;
}

std::uint32_t* DynamicGrid::Grid::query(const Rect& r, std::uint32_t* w) const {
    if (count == 0) return w;
    // A member touching r has its corner at most the widest width left of r and the tallest below.
    const int c0 = column(static_cast<double>(r.minX) - static_cast<double>(widest) * kReach);
    const int c1 = column(r.maxX);
    const int z0 = row(static_cast<double>(r.minZ) - static_cast<double>(tallest) * kReach);
    const int z1 = row(r.maxZ);
    const Probe probe(r);
    for (int z = z0; z <= z1; ++z) {
        const std::vector<Item>* cell = cells.data() + static_cast<std::ptrdiff_t>(z) * columns;
        for (int c = c0; c <= c1; ++c) {
            // Every member is written and kept only on a touch: the answers are a coin toss to
            // the predictor.
            const Item* it = cell[c].data();
            const Item* const end = it + cell[c].size();
            // In pairs: the loop's own count and test are half the cost of a member.
            for (; end - it >= 2; it += 2) {
                w[0] = it[0].id;
                w += probe.touches(it[0].rect);
                w[0] = it[1].id;
                w += probe.touches(it[1].rect);
            }
            if (it != end) {
                *w = it->id;
                w += probe.touches(it->rect);
            }
        }
    }
    return w;
}

const Rect& DynamicGrid::rectOf(const Where& w) const {
    if (w.level == kBig) return big_[w.pos].rect;
    return (w.level == kSmall ? small_ : medium_).cells[w.cell][w.pos].rect;
}

void DynamicGrid::insert(std::uint32_t id, const Rect& r, Where& w) {
    const float width = r.maxX - r.minX, height = r.maxZ - r.minZ;
    const Level level = levelOf(std::max(width, height));
    w.level = level;
    if (level == kBig) {
        w.pos = static_cast<std::uint32_t>(big_.size());
        w.outside = w.misfit = 0;
        big_.push_back({r, id});
        return;
    }
    Grid& g = grid(level);
    g.add(id, r, width, height, g.place(r), w);
}

void DynamicGrid::remove(Where& w) {
    std::vector<Item>* list = &big_;
    if (w.level != kBig) {
        Grid& g = grid(w.level);
        list = &g.cells[w.cell];
        --g.count;
        g.outside -= w.outside;
        g.misfit -= w.misfit;
    }
    if (w.pos + 1 < list->size()) {
        const Item& moved = list->back();
        where_[moved.id].pos = w.pos;
        (*list)[w.pos] = moved;
    }
    list->pop_back();
    w.level = kAbsent;
}

void DynamicGrid::set(std::uint32_t id, const Rect& r) {
    if (!admissible(r)) {
        erase(id);
        return;
    }
    if (id >= where_.size()) where_.resize(std::size_t{id} + 1);
    Where& w = where_[id];
    if (w.level == kAbsent) {
        w.live = static_cast<std::uint32_t>(live_.size());
        live_.push_back(id);
        insert(id, r, w);
    } else {
        const float width = r.maxX - r.minX, height = r.maxZ - r.minZ;
        const Level level = levelOf(std::max(width, height));
        if (level != w.level) {
            remove(w);
            insert(id, r, w);
        } else if (level == kBig) {
            big_[w.pos].rect = r;
        } else {
            Grid& g = grid(level);
            const Place p = g.place(r);
            if (p.cell != w.cell) {
                remove(w);
                w.level = level;
                g.add(id, r, width, height, p, w);
            } else {
                // Most calls: the rectangle stays in its cell.
                g.cells[p.cell][w.pos].rect = r;
                const std::uint8_t misfit = std::max(width, height) > g.fitted ? 1 : 0;
                g.outside = g.outside - w.outside + p.outside;
                g.misfit = g.misfit - w.misfit + misfit;
                w.outside = p.outside;
                w.misfit = misfit;
                g.widest = std::max(g.widest, width);
                g.tallest = std::max(g.tallest, height);
            }
        }
    }
    if (++changes_ >= patience_) refitIfStale();
}

void DynamicGrid::erase(std::uint32_t id) {
    if (id >= where_.size() || where_[id].level == kAbsent) return;
    Where& w = where_[id];
    remove(w);
    const std::uint32_t last = live_.back();
    live_[w.live] = last;
    where_[last].live = w.live;
    live_.pop_back();
    if (++changes_ >= patience_) refitIfStale();
}

void DynamicGrid::refitIfStale() {
    const std::uint64_t n = live_.size(), fitted = fittedSize_;
    const bool stale = n > 2 * fitted || 2 * n < fitted || small_.strained() || medium_.strained() ||
                       big_.size() > 2 * std::uint64_t{fittedBig_} + kSlack;
    if (stale) {
        refit();
    } else {
        // Looked at again only after another share of the population's worth of calls.
        patience_ = changes_ + n / 16 + 1;
    }
}

void DynamicGrid::refit() {
    gathered_.clear();
    for (const std::uint32_t id : live_) gathered_.push_back({rectOf(where_[id]), id});
    const std::size_t n = gathered_.size();

    sample_.clear();
    const std::size_t every = std::max<std::size_t>(1, n / kSample);
    for (std::size_t k = 0; k < n; k += every) sample_.push_back(extent(gathered_[k].rect));
    // Finite even for a crowd of absurd extents, so that the cells stay finite too.
    const float h = std::min(rowHeight(sample_), std::numeric_limits<float>::max());
    height_ = h;
    fits_ = kOneRowFill * h * kSmallOverRow;
    oversized_ = kMaxSpan * h;

    cornersX_.clear();
    cornersZ_.clear();
    float tallest = 0.0f;
    for (const Item& it : gathered_) {
        const float e = extent(it.rect);
        if (e > oversized_) continue;
        cornersX_.push_back(it.rect.minX);
        cornersZ_.push_back(it.rect.minZ);
        if (e > fits_) tallest = std::max(tallest, e);
    }
    double lo[2] = {0.0, 0.0}, hi[2] = {0.0, 0.0};
    if (const std::size_t m = cornersX_.size(); m > 0) {
        const std::size_t k = m / kTrim;
        int axis = 0;
        for (std::vector<double>* corners : {&cornersX_, &cornersZ_}) {
            const auto first = corners->begin();
            std::nth_element(first, first + static_cast<std::ptrdiff_t>(k), corners->end());
            lo[axis] = (*corners)[k];
            std::nth_element(first + static_cast<std::ptrdiff_t>(k), first + static_cast<std::ptrdiff_t>(m - 1 - k),
                             corners->end());
            hi[axis] = (*corners)[m - 1 - k];
            ++axis;
        }
    }
    const std::size_t cap = kCellsPerItem * std::max<std::size_t>(n, kSlack);
    small_.shape(lo[0], lo[1], hi[0], hi[1], h, cap, fits_);
    // Just tall enough for the largest of the rest, with the same room as the first grid.
    const float hm = std::min(std::max(h, tallest * (1.0f / kOneRowFill) * 1.001f), std::numeric_limits<float>::max());
    medium_.shape(lo[0], lo[1], hi[0], hi[1], hm, cap, kOneRowFill * hm);
    big_.clear();
    for (const Item& it : gathered_) insert(it.id, it.rect, where_[it.id]);

    fittedSize_ = static_cast<std::uint32_t>(n);
    fittedBig_ = static_cast<std::uint32_t>(big_.size());
    changes_ = 0;
    patience_ = n / 4 + kSlack;
    ++fitCount_;
}

void DynamicGrid::query(const Rect& r, std::vector<std::uint32_t>& out) {
    if (!admissible(r)) return;
    // Room for every member at once: no scan needs to look at how much is left.
    const std::size_t most = std::size_t{small_.count} + medium_.count + big_.size();
    if (scratch_.size() < most) scratch_.resize(most);
    std::uint32_t* w = medium_.query(r, small_.query(r, scratch_.data()));
    const Probe probe(r);
    for (const Item& it : big_) {
        *w = it.id;
        w += probe.touches(it.rect);
    }
    out.insert(out.end(), scratch_.data(), w);
}

void DynamicGrid::clear() {
    for (const std::uint32_t id : live_) where_[id] = Where{};
    live_.clear();
    big_.clear();
    small_.reset();
    medium_.reset();
    fits_ = oversized_ = std::numeric_limits<float>::infinity();
    height_ = 1.0f;
    fittedSize_ = fittedBig_ = 0;
    changes_ = 0;
    patience_ = kSlack;
    fitCount_ = 0;
}

}  // namespace engine::collide
