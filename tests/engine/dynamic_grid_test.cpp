#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <random>
#include <vector>

#include "engine/physics/DynamicGrid.h"

using engine::collide::DynamicGrid;
using engine::collide::Rect;

namespace {

const float kNan = std::numeric_limits<float>::quiet_NaN();

// What the grid keeps, by id, answered by testing every one.
struct Model {
    std::map<std::uint32_t, Rect> kept;

    void set(std::uint32_t id, const Rect& r) {
        const bool takesPart = std::isfinite(r.minX) && std::isfinite(r.minZ) && std::isfinite(r.maxX) &&
                               std::isfinite(r.maxZ) && r.minX <= r.maxX && r.minZ <= r.maxZ;
        if (takesPart) {
            kept[id] = r;
        } else {
            kept.erase(id);
        }
    }
    std::vector<std::uint32_t> query(const Rect& q) const {
        std::vector<std::uint32_t> out;
        if (!(std::isfinite(q.minX) && std::isfinite(q.minZ) && std::isfinite(q.maxX) && std::isfinite(q.maxZ) &&
              q.minX <= q.maxX && q.minZ <= q.maxZ))
            return out;
        for (const auto& [id, r] : kept)
            if (q.minX <= r.maxX && r.minX <= q.maxX && q.minZ <= r.maxZ && r.minZ <= q.maxZ) out.push_back(id);
        return out;
    }
};

std::vector<std::uint32_t> sortedQuery(DynamicGrid& grid, const Rect& q) {
    std::vector<std::uint32_t> found;
    grid.query(q, found);
    std::sort(found.begin(), found.end());
    return found;
}

// Crowds that push the grid through its cases as they change: drift across cell edges and out
// of the fitted region, jumps, sizes that grow past their class and shrink back, walls,
// outliers that stretch the region, values that take no part, ids far apart, points on a spot.
struct Crowd {
    const char* name;
    std::uint32_t ids, idStride;
    float halfX, halfZ;     // of the area
    float sizeLo, sizeHi;   // of a new rectangle
    float drift;            // of a move
    float jump;             // share of sets that put a rectangle anywhere
    float wall;             // share of new ones that are walls
    float odd;              // share of new ones that are outliers or take no part
    float growth;           // a move scales a rectangle by up to this factor
};

const Crowd kCrowds[] = {
    {"a drifting crowd of one size with walls", 600, 1, 22, 36, 0.8f, 1.2f, 0.3f, 0.01f, 0.01f, 0, 1},
    {"mixed sizes that grow and shrink", 400, 1, 22, 36, 0.1f, 3.0f, 0.5f, 0.05f, 0.02f, 0, 1.6f},
    {"jumps, far outliers and values that take no part", 500, 1, 22, 36, 0.2f, 2.0f, 0.3f, 0.3f, 0.02f, 0.1f, 1.2f},
    {"a few ids far apart", 41, 2500, 10, 10, 0.5f, 2.0f, 1.0f, 0.2f, 0.0f, 0.05f, 2},
    {"points and copies on one spot", 300, 1, 0.5f, 0.5f, 0, 0, 0.1f, 0.1f, 0, 0.02f, 1},
};

class Driver {
public:
    Driver(const Crowd& c, unsigned seed) : crowd_(c), gen_(seed) {}

    float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(gen_); }
    bool chance(float p) { return uniform(0, 1) < p; }
    std::uint32_t anyId() {
        return std::uniform_int_distribution<std::uint32_t>(0, crowd_.ids - 1)(gen_) * crowd_.idStride;
    }
    Rect fresh() {
        if (chance(crowd_.wall)) {
            const float x = uniform(-crowd_.halfX, crowd_.halfX), z = uniform(-crowd_.halfZ, crowd_.halfZ);
            return chance(0.5f) ? Rect{x, -crowd_.halfZ, x + 1, crowd_.halfZ} : Rect{-crowd_.halfX, z, crowd_.halfX, z + 1};
        }
        if (chance(crowd_.odd)) {
            const float far = chance(0.5f) ? 3e38f : 1e7f;
            switch (std::uniform_int_distribution<int>(0, 5)(gen_)) {
                case 0: return {far, far, far, far};
                case 1: return {-far, -far, far, far};
                case 2: return {-far, 0, -far + 1e32f, 1};
                case 3: return {kNan, 0, 1, 1};
                case 4: return {2, 2, 1, 1};
                default: return {0, 0, std::numeric_limits<float>::infinity(), 1};
            }
        }
        const float x = uniform(-crowd_.halfX, crowd_.halfX), z = uniform(-crowd_.halfZ, crowd_.halfZ);
        const float w = uniform(crowd_.sizeLo, crowd_.sizeHi), h = uniform(crowd_.sizeLo, crowd_.sizeHi);
        return {x, z, x + w, z + h};
    }
    Rect moved(const Rect& r) {
        const float dx = uniform(-crowd_.drift, crowd_.drift), dz = uniform(-crowd_.drift, crowd_.drift);
        const float s = crowd_.growth > 1 ? std::exp(uniform(-std::log(crowd_.growth), std::log(crowd_.growth))) : 1.0f;
        return {r.minX + dx, r.minZ + dz, r.minX + dx + (r.maxX - r.minX) * s, r.minZ + dz + (r.maxZ - r.minZ) * s};
    }
    Rect question(const Model& m) {
        const float pick = uniform(0, 1);
        if (pick < 0.5f) {
            // A kept rectangle, or one that meets it only at its far corner: the farthest a
            // query must reach back.
            const auto it = m.kept.find(anyId());
            if (it != m.kept.end() && pick < 0.3f) return it->second;
            if (it != m.kept.end()) {
                const Rect& r = it->second;
                return {r.maxX, r.maxZ, r.maxX + uniform(0, 1), r.maxZ + uniform(0, 1)};
            }
        }
        if (pick < 0.55f) return {-1e30f, -1e30f, 1e30f, 1e30f};
        if (pick < 0.6f) return fresh();
        const float x = uniform(-crowd_.halfX, crowd_.halfX), z = uniform(-crowd_.halfZ, crowd_.halfZ);
        return {x, z, x + uniform(0, 4), z + uniform(0, 4)};
    }
    // One call on the grid and the model; a query is checked there and then.
    void step(DynamicGrid& grid, Model& m) {
        const float pick = uniform(0, 1);
        const std::uint32_t id = anyId();
        if (pick < 0.08f) {
            grid.erase(id);
            m.kept.erase(id);
        } else if (pick < 0.2f) {
            const Rect q = question(m);
            ASSERT_EQ(sortedQuery(grid, q), m.query(q))
                << crowd_.name << ": " << q.minX << ' ' << q.minZ << ' ' << q.maxX << ' ' << q.maxZ;
            ASSERT_EQ(grid.size(), m.kept.size()) << crowd_.name;
            ASSERT_EQ(grid.contains(id), m.kept.count(id) == 1) << crowd_.name;
        } else {
            const auto it = m.kept.find(id);
            const Rect r = it != m.kept.end() && !chance(crowd_.jump) ? moved(it->second) : fresh();
            grid.set(id, r);
            m.set(id, r);
        }
    }

private:
    const Crowd& crowd_;
    std::mt19937 gen_;
};

}  // namespace

TEST(DynamicGridTest, AnswersAsATestOfEveryRectangleWouldThroughChangingCrowds) {
    for (const Crowd& c : kCrowds) {
        DynamicGrid grid;
        Model model;
        Driver driver(c, 5);
        for (int k = 0; k < 8000; ++k) {
            driver.step(grid, model);
            if (testing::Test::HasFatalFailure()) return;
        }
        EXPECT_GT(grid.fitCount(), 0u) << c.name;
    }
}

TEST(DynamicGridTest, LosesNothingWhileItRefitsAsThePopulationGrowsTenfoldAndShrinksBack) {
    DynamicGrid grid;
    Model model;
    Driver driver(kCrowds[1], 9);
    const auto anyKept = [&] {
        const auto at = static_cast<std::ptrdiff_t>(driver.uniform(0, 1) * static_cast<float>(model.kept.size() - 1));
        return std::next(model.kept.begin(), at)->first;
    };
    std::uint32_t cursor = 0;
    for (const std::size_t target : {200u, 2000u, 200u, 2000u}) {
        const auto before = grid.fitCount();
        // Ids join or leave at random places while the rest keep moving.
        while (model.kept.size() != target) {
            if (model.kept.size() < target) {
                while (model.kept.count(cursor)) cursor = (cursor + 7) % 2003;
                const Rect r = driver.fresh();
                grid.set(cursor, r);
                model.set(cursor, r);
            } else {
                const std::uint32_t id = anyKept();
                grid.erase(id);
                model.kept.erase(id);
            }
            const std::uint32_t id = anyKept();
            const Rect r = driver.moved(model.kept[id]);
            grid.set(id, r);
            model.set(id, r);
        }
        EXPECT_GT(grid.fitCount(), before) << target;
        const Rect everything{-1e30f, -1e30f, 1e30f, 1e30f};
        ASSERT_EQ(sortedQuery(grid, everything), model.query(everything)) << target;
        for (const auto& [id, r] : model.kept) ASSERT_EQ(sortedQuery(grid, r), model.query(r)) << target << ", " << id;
    }
}

TEST(DynamicGridTest, TheSameCallsGiveTheSameAnswersInTheSameOrderAfterAClear) {
    DynamicGrid fresh, cleared;
    Model ignored;
    Driver before(kCrowds[2], 3);
    for (int k = 0; k < 3000; ++k) before.step(cleared, ignored);
    cleared.clear();
    EXPECT_EQ(cleared.size(), 0u);
    EXPECT_EQ(sortedQuery(cleared, {-1e30f, -1e30f, 1e30f, 1e30f}), std::vector<std::uint32_t>{});
    Model a, b;
    Driver one(kCrowds[0], 4), other(kCrowds[0], 4);
    for (int k = 0; k < 4000; ++k) {
        one.step(fresh, a);
        other.step(cleared, b);
        if (k % 50 == 0) {
            std::vector<std::uint32_t> x, y;
            const Rect q{-5, -5, 5, 5};
            fresh.query(q, x);
            cleared.query(q, y);
            ASSERT_EQ(x, y) << k;
        }
    }
}

TEST(DynamicGridTest, EmptyFarAndAbsurdInputBreaksNothing) {
    DynamicGrid grid;
    std::vector<std::uint32_t> found;
    grid.query({0, 0, 1, 1}, found);
    grid.erase(7);
    EXPECT_TRUE(found.empty());
    // One id far above any other, then nothing but values that take no part.
    grid.set(100000, {3e38f, -3e38f, 3e38f, -3e38f});
    EXPECT_EQ(sortedQuery(grid, {-3e38f, -3e38f, 3e38f, 3e38f}), std::vector<std::uint32_t>{100000});
    for (std::uint32_t id = 0; id < 100; ++id) grid.set(id, {kNan, kNan, kNan, kNan});
    grid.set(100000, {kNan, 0, 1, 1});
    EXPECT_EQ(grid.size(), 0u);
    EXPECT_FALSE(grid.contains(100000));
    EXPECT_TRUE(sortedQuery(grid, {-3e38f, -3e38f, 3e38f, 3e38f}).empty());
}

TEST(DynamicGridTest, ADriftingCrowdRefitsOnlyNowAndThen) {
    // A thousand volumes in an arena of 44 by 72, an eighth of them moving each step: sweeping
    // one way, the crowd leaves the fitted region only slowly.
    DynamicGrid grid;
    std::mt19937 gen(2);
    std::uniform_real_distribution<float> u(0, 1);
    std::vector<Rect> rects;
    for (std::uint32_t id = 0; id < 1000; ++id) {
        const float x = 44 * u(gen), z = 72 * u(gen), s = 2 + 2 * u(gen);
        rects.push_back({x, z, x + s, z + s});
        grid.set(id, rects.back());
    }
    const auto settled = grid.fitCount();
    constexpr int kSteps = 400;
    for (int step = 0; step < kSteps; ++step)
        for (std::uint32_t id = static_cast<std::uint32_t>(step % 8); id < rects.size(); id += 8) {
            Rect& r = rects[id];
            r = {r.minX + 0.3f, r.minZ + 0.1f, r.maxX + 0.3f, r.maxZ + 0.1f};
            grid.set(id, r);
        }
    EXPECT_LT(grid.fitCount() - settled, kSteps / 20);
    EXPECT_EQ(sortedQuery(grid, {-1e30f, -1e30f, 1e30f, 1e30f}).size(), rects.size());
}
