#include "draw/contour_map.h"

#include "draw_recorders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace fenplot::draw {
namespace {

using recorders::PenStep;

struct Fixture {
    std::vector<double> x, y, v; // v: ny rows of nx
    GridData grid() const { return {x, y, v.data()}; }
};

std::vector<PenStep> trace(const Fixture& f, int n, double low, double high) {
    std::vector<std::uint8_t> marks(f.x.size() * f.y.size());
    std::vector<double> fractions(f.x.size() - 1);
    RecordingPen pen;
    trace_contours(f.grid(), n, low, high, marks, fractions, pen);
    return recorders::steps_of(pen);
}

TEST(ContourLevels, SpreadEvenlyBetweenTheBoundsWithoutThem) {
    struct Case {
        int n;
        double low, high;
        std::vector<double> levels;
    } cases[] = {
        {5, 0, 6, {1, 2, 3, 4, 5}},
        {1, 2, 2.001, {2.0005}},
        {3, -4, 4, {-2, 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        for (int k = 1; k <= c.n; ++k)
            EXPECT_NEAR(contour_level(k, c.n, c.low, c.high), c.levels[std::size_t(k - 1)], 1e-12);
    }
}

// The visiting order shows in the pen's moves and draws.
TEST(ContourWalk, VisitsEachCellsCrossingsInTheFixedOrder) {
    struct Case {
        const char* what;
        Fixture grid;
        std::vector<PenStep> steps;
    } cases[] = {
        // Nodes 1 at (1, 0) and (1, 1) equal the level: above it, and the contour passes
        // exactly through them.
        {"node on the level",
         {{0, 1, 2}, {0, 1}, {0, 1, 2, 0, 1, 2}},
         {{false, 1, 0, 1}, {true, 1, 1, 1}}},
        // Saddle: left, bottom, top, right edge as one polyline.
        {"saddle",
         {{0, 1}, {0, 1}, {2, 0, 0, 2}},
         {{false, 0, 0.5, 1}, {true, 0.5, 0, 1}, {true, 0.5, 1, 1}, {true, 1, 0.5, 1}}},
        // Across vertical edges the pen stays down along the row.
        {"along a row",
         {{0, 1, 3}, {0, 2}, {0, 0, 0, 2, 2, 2}},
         {{false, 0, 1, 1}, {true, 1, 1, 1}, {true, 3, 1, 1}}},
        // Through a top edge the line ends and starts afresh in the row above, from the
        // fraction carried up (0.25 of the way on every row here).
        {"up through rows",
         {{0, 4}, {0, 1, 3}, {0, 4, 0, 4, 0, 4}},
         {{false, 1, 0, 1}, {true, 1, 1, 1}, {false, 1, 1, 1}, {true, 1, 3, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<PenStep> steps = trace(c.grid, 1, 0, 2);
        ASSERT_EQ(steps.size(), c.steps.size());
        for (std::size_t i = 0; i < steps.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(steps[i].draw, c.steps[i].draw);
            EXPECT_DOUBLE_EQ(steps[i].x, c.steps[i].x);
            EXPECT_DOUBLE_EQ(steps[i].y, c.steps[i].y);
            EXPECT_DOUBLE_EQ(steps[i].z, c.steps[i].z);
        }
    }
}

// A cone: every level gives one closed ring of points at that level's radius.
TEST(ContourWalk, EveryLevelLiesOnItsOwnRing) {
    Fixture cone;
    for (int i = 0; i <= 20; ++i) {
        cone.x.push_back(i - 10);
        cone.y.push_back(i - 10);
    }
    for (double y : cone.y)
        for (double x : cone.x) cone.v.push_back(std::hypot(x, y));
    const std::vector<PenStep> steps = trace(cone, 5, 0, 6);
    ASSERT_FALSE(steps.empty());
    std::vector<int> per_level(6);
    for (const PenStep& s : steps) {
        const double level = std::round(s.z);
        ASSERT_NEAR(s.z, level, 1e-12);
        ASSERT_GE(level, 1);
        ASSERT_LE(level, 5);
        ++per_level[std::size_t(level)];
        // Linear interpolation cuts the corners of the ring, never by more than a cell.
        EXPECT_LE(std::hypot(s.x, s.y), level + 1e-9);
        EXPECT_GE(std::hypot(s.x, s.y), level - 0.3);
    }
    for (int k = 1; k <= 5; ++k) EXPECT_GT(per_level[std::size_t(k)], 4 * k) << k;
}

TEST(ContourAxes, NonDecreasingWithTwoValuesAtLeast) {
    struct Case {
        std::vector<double> values;
        int result;
    } cases[] = {
        {{}, 2}, {{1}, 2}, {{1, 2}, 0}, {{1, 1, 2}, 0}, {{1, 2, 1.5}, 6}, {{3, 2}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values.size());
        EXPECT_EQ(axis_check(c.values), c.result);
    }
}

} // namespace
} // namespace fenplot::draw
