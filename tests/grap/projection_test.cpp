/*
 * Checks the path from user coordinates to window pixels and back. The plain functions for
 * rounding, clip limits and extended logarithms are tested on fixed values. The projection tests
 * share the fixture's current graph: they write its settings, run SetScales to derive the scale
 * state from them, then project points and convert them back. Two tests overwrite parts of that
 * state by hand instead, to reach pixel scales or coefficients chosen for the case.
 */
#include "grap/projection.h"

#include "grap/scales.h"
#include "graph_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

namespace fenplot::grap {
namespace {

// A tie goes to the even neighbour, so 1.5 and 2.5 both give 2. Results stay within -30000..30000,
// and NaN takes the upper limit, since converting NaN to an integer is undefined in C++.
TEST(WindowCoordinate, ClampAndRoundHalvesToEven) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        int expected;
    } cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {-0.5, 0},
        {-1.5, -2},
        {2.4999, 2},
        {2.5001, 3},
        {29999.5, 30000},
        {30000.4, 30000},
        {1e300, 30000},
        {-1e300, -30000},
        {inf, 30000},
        {-inf, -30000},
        {nan, 30000},
        {-32768.7, -30000},
        {0.49999999999999994, 0}, // just below a half: v + 0.5 would round up to 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(to_window_coordinate(c.value), c.expected);
    }
}

// Both coordinates must lie strictly between the limits. A value that to_window_coordinate clamped
// to 30000 therefore counts as outside, and so does NaN.
TEST(InsideClipLimit, OpenIntervalAndNaN) {
    EXPECT_TRUE(InsideClipLimit(0, 0));
    EXPECT_TRUE(InsideClipLimit(29999.9, -29999.9));
    EXPECT_FALSE(InsideClipLimit(30000, 0));
    EXPECT_FALSE(InsideClipLimit(0, -30000));
    EXPECT_FALSE(InsideClipLimit(std::nan(""), 0));
}

// Zero and negative arguments have no logarithm, yet the extended forms must stay finite and keep
// falling as the argument falls. 5e-324 is the smallest positive double, with a logarithm near
// -323.3, so 1e-323 has to land within 1 of it.
TEST(ExtendedLog, ContinuousAndDecreasingBelowTheThreshold) {
    EXPECT_DOUBLE_EQ(ExtendedLog10(1000), 3);
    EXPECT_DOUBLE_EQ(ExtendedLn(std::exp(2.0)), 2);
    const double at = ExtendedLog10(5e-324);
    EXPECT_NEAR(ExtendedLog10(1e-323), at, 1);
    EXPECT_LT(ExtendedLog10(0), ExtendedLog10(1e-320));
    EXPECT_LT(ExtendedLog10(-1), ExtendedLog10(0));
    EXPECT_LT(ExtendedLn(-1e10), ExtendedLn(-1));
    EXPECT_TRUE(std::isfinite(ExtendedLn(-1e308)));
}

using ProjectionTest = GraphFixture;

TEST_F(ProjectionTest, NoCurrentGraphGivesZero) {
    core::set_current_graph(nullptr);
    EXPECT_EQ(ProjectX(1, 2, 3), 0);
    EXPECT_EQ(ProjectY2(1, 2), 0);
}

TEST_F(ProjectionTest, RoundTripThroughTheWindow) {
    ASSERT_TRUE(SetScales(graph));
    // Rounding to a pixel loses up to half a pixel, so zero does not come back exactly. Here sx is
    // 252 / 20 = 12.6 and the bound of one pixel is about 0.08 user units.
    const int X = to_window_coordinate(ProjectX2(0, 0));
    const int Y = to_window_coordinate(ProjectY2(0, 0));
    EXPECT_LT(std::fabs(window_to_user_x(g, X, Y)), 1 / s.sx);
    EXPECT_LT(std::fabs(window_to_user_y(g, X, Y)), 1 / s.sy);
    // Larger y is higher up the window.
    EXPECT_LT(ProjectY2(0, 5), ProjectY2(0, 0));
    // Without the rounding step the two directions are inverses, which permits the much tighter
    // tolerance.
    for (double x : {-9.0, -2.5, 3.25, 8.0}) {
        for (double y : {-7.5, 0.5, 9.0}) {
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            const double wx = ProjectX2(x, y), wy = ProjectY2(x, y);
            EXPECT_NEAR(window_to_user_x(g, wx, wy), x, 1e-9);
            EXPECT_NEAR(window_to_user_y(g, wx, wy), y, 1e-9);
        }
    }
}

TEST_F(ProjectionTest, SpaceViewRoundTripOnTheCrossingPlane) {
    const struct {
        double elevation, azimuth;
        double x_low, x_high, y_low, y_high;
        int scale_type;
    } views[] = {
        {1.0471975511965979, -1.3089969389957472, -10, 10, -10, 10, 0}, // the default view
        {0.5, 2.2, 0, 100, -1, 1, 0}, // azimuth with cos b < 0, unequal scales
        {1.0471975511965979, -1.3089969389957472, -10, 10, -10, 10, 5}, // linear all the same
    };
    for (const auto& v : views) {
        SCOPED_TRACE(testing::Message()
                     << v.elevation << ", " << v.azimuth << " type " << v.scale_type);
        g.space_view = true;
        g.elevation = v.elevation;
        g.azimuth = v.azimuth;
        g.low[axis_x] = v.x_low;
        g.high[axis_x] = v.x_high;
        g.low[axis_y] = v.y_low;
        g.high[axis_y] = v.y_high;
        g.scale_type = std::int16_t(v.scale_type);
        // SetScales must follow the settings above, because the projection works from the state it
        // derives. It runs again for each view, as the graph is shared by all passes of the loop.
        ASSERT_TRUE(SetScales(graph));
        // Two window coordinates cannot determine three user coordinates. The back conversion
        // assumes z at the crossing, so the forward projection has to use the same plane for x and
        // y to return.
        const double z0 = s.crossing[axis_z];
        for (auto [fx, fy] : {std::pair{0.1, 0.9}, {0.5, 0.5}, {0.8, 0.2}, {0.0, 0.0}}) {
            const double x = v.x_low + fx * (v.x_high - v.x_low);
            const double y = v.y_low + fy * (v.y_high - v.y_low);
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            const double wx = ProjectX(x, y, z0), wy = ProjectY(x, y, z0);
            EXPECT_NEAR(window_to_user_x(g, wx, wy), x, 1e-9 * (v.x_high - v.x_low));
            EXPECT_NEAR(window_to_user_y(g, wx, wy), y, 1e-9 * (v.y_high - v.y_low));
            // From the pixel back to a user point that lies on that pixel.
            const int X = to_window_coordinate(wx), Y = to_window_coordinate(wy);
            // The rounded pixel no longer matches the original point, so the check runs the other
            // way: the recovered user point must project onto X and Y themselves.
            const double ux = window_to_user_x(g, X, Y), uy = window_to_user_y(g, X, Y);
            EXPECT_NEAR(ProjectX(ux, uy, z0), X, 1e-6);
            EXPECT_NEAR(ProjectY(ux, uy, z0), Y, 1e-6);
        }
    }
}

TEST_F(ProjectionTest, ViewCorrectionWithUnequalPixelsPerUnit) {
    // Pixels per unit 1 : 2 : 3; expected values in closed form from tan b' = 2 tan b and
    // tan a' = tan a cos b / (3 cos b').
    constexpr double pi = std::numbers::pi;
    const double r5 = std::sqrt(5.0), r6 = std::sqrt(6.0), r230 = std::sqrt(230.0),
                 r330 = std::sqrt(330.0);
    const struct {
        double elevation, azimuth;
        double c1, c2, c3, c4, c5;
        double x, y; // window position of the point crossing + (2, -1, 1), offsets (200, 150)
    } views[] = {
        // cos b > 0: b' = arctan 2, tan a' = sqrt(10) / 6
        {pi / 4, pi / 4, -2 / r5, 1 / r5, -6 / r230, -12 / r230, std::sqrt(5.0 / 23), 200 - 6 / r5,
         150 - (12 + 15 * std::sqrt(2.0)) / r230},
        // cos b < 0: b' = pi - arctan 2, tan a' = sqrt(30) / 6
        {pi / 3, 3 * pi / 4, -2 / r5, -1 / r5, 6 / r330, -12 / r330, 5 * r6 / r330, 200 - 2 / r5,
         150 - (36 + 15 * r6) / r330},
        // cos b < 0 with b < 0 and cos a < 0: b' = arctan 2 - pi, a' = pi - arctan(sqrt(30) / 6)
        {2 * pi / 3, -3 * pi / 4, 2 / r5, -1 / r5, -6 / r330, -12 / r330, 5 * r6 / r330,
         200 + 6 / r5, 150 - (12 + 15 * r6) / r330},
    };
    // Angles pi apart have the same tangent. The views with cos b < 0 would show a correction that
    // took the wrong quadrant from the tangent formulas.
    for (const auto& v : views) {
        SCOPED_TRACE(testing::Message() << v.elevation << ", " << v.azimuth);
        g.space_view = true;
        g.elevation = v.elevation;
        g.azimuth = v.azimuth;
        // The scales are set directly, without SetScales, which would replace them with values
        // fitted to the window.
        s.sx = 1;
        s.sy = 2;
        s.sz = 3;
        compute_view_correction(g);
        EXPECT_NEAR(s.c1, v.c1, 1e-12);
        EXPECT_NEAR(s.c2, v.c2, 1e-12);
        EXPECT_NEAR(s.c3, v.c3, 1e-12);
        EXPECT_NEAR(s.c4, v.c4, 1e-12);
        EXPECT_NEAR(s.c5, v.c5, 1e-12);
        s.crossing[axis_x] = 1;
        s.crossing[axis_y] = 2;
        s.crossing[axis_z] = 3;
        s.offset_x = 200;
        s.offset_y = 150;
        // Relative to the crossing the point is (2, -1, 1), or (2, -2, 3) after scaling by 1, 2
        // and 3. In the first view x is 200 + 2 * (-2 / r5) - 2 * (1 / r5) = 200 - 6 / r5. For y
        // the sum of the c3, c4 and c5 terms is subtracted from the offset, because window y grows
        // downwards.
        EXPECT_NEAR(ProjectX(3, 1, 4), v.x, 1e-9);
        EXPECT_NEAR(ProjectY(3, 1, 4), v.y, 1e-9);
    }
}

// At 12.6 pixels per unit, 1e6 lies millions of pixels out. The limit keeps the side on which the
// point left the window, so a large positive y gives -30000.
TEST_F(ProjectionTest, FarPointsClampInsteadOfWrapping) {
    ASSERT_TRUE(SetScales(graph));
    EXPECT_EQ(to_window_coordinate(ProjectX2(1e6, 0)), 30000);
    EXPECT_EQ(to_window_coordinate(ProjectX2(-1e6, 0)), -30000);
    EXPECT_EQ(to_window_coordinate(ProjectY2(0, 1e6)), -30000);
    EXPECT_EQ(to_window_coordinate(ProjectY2(0, std::nan(""))), 30000);
}

TEST_F(ProjectionTest, PlaneHeightIsTheZOfTheTwoDimensionalForms) {
    g.space_view = true;
    g.elevation = 1.0471975511965979;
    g.azimuth = -1.3089969389957472;
    ASSERT_TRUE(SetScales(graph));
    // Set after SetScales on purpose: the two-dimensional form reads the height when it projects,
    // so no new scale run is needed.
    g.plane_height = 4;
    EXPECT_DOUBLE_EQ(ProjectY2(1, 2), ProjectY(1, 2, 4));
    EXPECT_LT(ProjectY(1, 2, 4), ProjectY(1, 2, 0)); // higher z is higher up
}

TEST_F(ProjectionTest, EdgeOnViewHasNoBackConversion) {
    ASSERT_TRUE(SetScales(graph));
    // With these four coefficients zero, x and y no longer affect the window position and the
    // equations have no unique solution. The conversion then returns the crossing instead of
    // dividing by zero.
    s.c1 = s.c2 = s.c3 = s.c4 = 0;
    EXPECT_EQ(window_to_user_x(g, 10, 10), s.crossing[axis_x]);
    EXPECT_EQ(window_to_user_y(g, 10, 10), s.crossing[axis_y]);
}

} // namespace
} // namespace fenplot::grap
