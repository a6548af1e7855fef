#include "grap/scales.h"

#include "grap/misuse.h"
#include "grap/projection.h"
#include "graph_fixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <tuple>
#include <vector>

namespace fenplot::grap {
namespace {

TEST(NiceStep, StepsAreOneTwoFiveOrTenTimesAPowerOfTen) {
    const struct {
        int n;
        double low, high;
        StepRounding rounding;
        double step;
    } cases[] = {
        {7, -10, 10, StepRounding::OneTwoFive, 2}, // m = 2.857
        {7, 0, 1, StepRounding::OneTwoFive, 0.2},  // m = 1.43 > 1.4
        {3, 0, 100, StepRounding::OneTwoFive, 50}, // m = 3.33 > 3.2
        {10, 0, 10, StepRounding::OneTwoFive, 1},  // d = 1 exactly
        {4, 0, 30, StepRounding::OneTwoFive, 10},  // m = 7.5 > 7.1
        {5, 0, 7, StepRounding::OneTwoFive, 1},    // m = 1.4 is not above 1.4
        {7, -10, 10, StepRounding::Exact, 20.0 / 7},
        {7, 1e9, 1e9 + 1, StepRounding::OneTwoFive, 1000}, // at least a millionth of the magnitude
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " over " << c.low << ".." << c.high);
        EXPECT_NEAR(NiceStep(c.n, c.low, c.high, c.rounding), c.step, c.step * 1e-12);
    }
}

TEST(RoundHalfEven, ExactHalvesOnly) {
    const struct {
        double value, rounded;
    } cases[] = {
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {0.49999999999999994, 0},
        {4503599627370497.0, 4503599627370497.0}, // odd integer beyond 2^52 stays
        {-7.4999, -7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(round_half_even(c.value), c.rounded);
    }
}

// The same bits as rounding by std::round with exact halves sent to the even neighbour, at
// halves, next to halves, around 2^52 and 2^53, signed zeros, infinities, NaN and a million
// values across magnitudes; the whole-number form the same number where it applies.
TEST(RoundHalfEven, SameBitsAsTheDefinition) {
    auto reference = [](double v) {
        const double rounded = std::round(v);
        return std::fabs(rounded - v) == 0.5 ? 2 * std::round(v / 2) : rounded;
    };
    auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.5,
                                  -0.5,
                                  1.5,
                                  -1.5,
                                  0.3,
                                  -0.3,
                                  4503599627370495.5,
                                  -4503599627370495.5,
                                  4503599627370496.0,
                                  9007199254740993.0,
                                  1e300,
                                  -1e300,
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::denorm_min()};
    for (double half = 0.5; half < 1e6; half = half * 3 + 1)
        for (double v : {half, -half})
            values.insert(values.end(), {v, std::nextafter(v, 0.0), std::nextafter(v, 2 * v)});
    std::mt19937_64 random(5);
    for (int k = 0; k < 1000000; ++k) {
        const double magnitude = std::ldexp(1.0, int(random() % 120) - 60);
        values.push_back((double(random() >> 11) / 9007199254740992.0 - 0.5) * magnitude);
    }
    int different = 0, different_whole = 0;
    for (double v : values) {
        different += bits(round_half_even(v)) != bits(reference(v));
        if (std::fabs(v) < 2147483647.0)
            different_whole += round_half_even_to_int(v) != std::int32_t(reference(v));
    }
    EXPECT_EQ(different, 0);
    EXPECT_EQ(different_whole, 0);
    EXPECT_TRUE(std::isnan(round_half_even(std::nan(""))));
}

TEST(SetEnds, CrossingAndEnds) {
    const struct {
        double origin, low, high, step;
        bool logarithmic, forced;
        double crossing, low_end, high_end, new_step;
    } cases[] = {
        {0, -10, 10, 2, false, false, 0, -10, 10, 2},
        {20, 0.5, 10, 2, false, false, 0, 0, 10, 2},        // origin beyond the range
        {0, -9.5, 9.3, 2, false, false, 0, -10, 10, 2},     // ends extended to whole steps
        {0, -10.05, 10.05, 2, false, false, 0, -10, 10, 2}, // within 5 % of a step: kept
        {3, 1, 9, 2, false, true, 0, 0, 10, 2},             // forced to the low end's multiple
        {0, -9.5, 10, 2, false, true, -10, -10, 10, 2},     // forced, negative low stays inside
        {0, 1, 100, 20, true, false, 1, 1, 100, 99.0 / 5},  // logarithmic: ends above zero
        {10, 1, 1000, 200, true, false, 10, 1, 1000, 999.0 / 5}, // three decades all kept
        {0, 0.1, 1, 0.2, true, false, 0.01, 0.01, 1, 0.99 / 5},  // two decades below the top
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.low << ".." << c.high << " origin " << c.origin);
        const Ends ends = SetEnds(c.origin, c.low, c.high, c.step, c.logarithmic, c.forced);
        ASSERT_TRUE(ends.valid);
        EXPECT_DOUBLE_EQ(ends.crossing, c.crossing);
        EXPECT_DOUBLE_EQ(ends.low_end, c.low_end);
        EXPECT_DOUBLE_EQ(ends.high_end, c.high_end);
        EXPECT_DOUBLE_EQ(ends.step, c.new_step);
    }
}

TEST(SetEnds, InvalidParametersAreReported) {
    for (auto [low, high, step] : {std::tuple{1.0, 1.0, 1.0},
                                   {2.0, 1.0, 1.0},
                                   {0.0, 1.0, 0.0},
                                   {0.0, 1.0, std::numeric_limits<double>::quiet_NaN()}}) {
        const unsigned before = misuse_count();
        EXPECT_FALSE(SetEnds(0, low, high, step, false, false).valid);
        EXPECT_EQ(misuse_count(), before + 1);
        EXPECT_EQ(last_misuse_text(), "set_ends para invalid");
    }
}

using SetScalesTest = GraphFixture;

std::vector<double> fields(const ScaleState& s) {
    std::vector<double> values;
    for (int axis = 0; axis < 3; ++axis)
        values.insert(values.end(),
                      {s.low_end[axis], s.high_end[axis], s.crossing[axis], s.step[axis]});
    values.insert(values.end(),
                  {s.sx, s.sy, s.sz, s.c1, s.c2, s.c3, s.c4, s.c5, s.offset_x, s.offset_y});
    return values;
}

TEST_F(SetScalesTest, DefaultPlaneView) {
    ASSERT_TRUE(SetScales(graph));
    EXPECT_EQ(core::error_code(), 0);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_DOUBLE_EQ(s.low_end[axis], -10);
        EXPECT_DOUBLE_EQ(s.high_end[axis], 10);
        EXPECT_DOUBLE_EQ(s.crossing[axis], 0);
        EXPECT_DOUBLE_EQ(s.step[axis], 2);
    }
    EXPECT_DOUBLE_EQ(s.c1, 1);
    EXPECT_DOUBLE_EQ(s.c4, 1);
    EXPECT_NEAR(s.c2, 0, 1e-15);
    EXPECT_NEAR(s.c3, 0, 1e-15);
    EXPECT_NEAR(s.c5, 0, 1e-15);
    // Margins 32, 32, 24, 24 in a 401 x 301 window: W = 336, H = 252; mode 4 makes them equal.
    const PlotArea area = plot_area(graph);
    EXPECT_EQ(area.left, 32);
    EXPECT_EQ(area.right, 368);
    EXPECT_EQ(area.top, 24);
    EXPECT_EQ(area.bottom, 276);
    EXPECT_DOUBLE_EQ(s.sx, 252.0 / 20);
    EXPECT_DOUBLE_EQ(s.sy, 252.0 / 20);
    // The crossing lies 0.4 pixel right of and below a whole pixel, near the centre.
    const double X = ProjectX2(0, 0), Y = ProjectY2(0, 0);
    EXPECT_NEAR(X - std::trunc(X), 0.4, 1e-9);
    EXPECT_NEAR(Y - std::trunc(Y), 0.4, 1e-9);
    EXPECT_NEAR(X, 200, 1);
    EXPECT_NEAR(Y, 150, 1);
}

TEST_F(SetScalesTest, RepairedRangesAndCounts) {
    const struct {
        double low, high;
        int count;
        int code;
        double low_end, high_end;
    } cases[] = {
        {10, -10, 7, bad_range_code, -10, 10}, // swapped: drawn as if given in order
        {0, 0, 7, bad_range_code, 0, 1.2e-16}, // equal ends near zero are separated
        {-10, 10, 0, bad_intervals_code, -10, 10},
        {-10, 10, -3, bad_intervals_code, -10, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.low << ".." << c.high << " in " << c.count);
        g.low[axis_x] = c.low;
        g.high[axis_x] = c.high;
        g.interval_count[axis_x] = std::int16_t(c.count);
        ASSERT_TRUE(SetScales(graph));
        EXPECT_EQ(core::error_code(), c.code);
        EXPECT_NEAR(s.low_end[axis_x], c.low_end, 1e-18);
        EXPECT_NEAR(s.high_end[axis_x], c.high_end, 1e-18);
        // The stored settings are not repaired.
        EXPECT_EQ(g.low[axis_x], c.low);
        EXPECT_EQ(g.interval_count[axis_x], c.count);
    }
}

TEST_F(SetScalesTest, UnusableRangesLeaveTheScaleStateAlone) {
    ASSERT_TRUE(SetScales(graph));
    const ScaleState before = s;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double low, high;
        bool rounded;
        const char* misuse; // nullptr: recorded as a bad range instead
    } cases[] = {
        {5, 5, true, "set_ends para invalid"}, // equal ends far from zero
        {5, 5, false, "scale < 0 error"},      {nan, 10, true, nullptr}, {-inf, inf, true, nullptr},
        {-1e308, 1e308, true, nullptr}, // the span overflows
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.low << ".." << c.high);
        g.low[axis_y] = c.low;
        g.high[axis_y] = c.high;
        g.rounded_ends = c.rounded;
        const unsigned reports = misuse_count();
        EXPECT_FALSE(SetScales(graph));
        if (c.misuse) {
            EXPECT_EQ(misuse_count(), reports + 1);
            EXPECT_EQ(last_misuse_text(), c.misuse);
        } else {
            EXPECT_EQ(core::error_code(), bad_range_code);
        }
        EXPECT_EQ(fields(s), fields(before));
    }
}

TEST_F(SetScalesTest, NonFiniteViewAnglesLeaveTheScaleStateAlone) {
    ASSERT_TRUE(SetScales(graph));
    const ScaleState before = s;
    g.space_view = true;
    g.elevation = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(SetScales(graph));
    EXPECT_EQ(core::error_code(), bad_range_code);
    EXPECT_EQ(fields(s), fields(before));
    g.elevation = 0.5;
    g.azimuth = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(SetScales(graph));
    EXPECT_EQ(fields(s), fields(before));
}

TEST_F(SetScalesTest, AStoppedRunKeepsTheLinearFlagOfTheOldState) {
    ASSERT_TRUE(SetScales(graph));
    g.scale_type = 1; // y logarithmic, but 5..5 leaves no span
    g.rounded_ends = false;
    g.low[axis_y] = g.high[axis_y] = 5;
    EXPECT_FALSE(SetScales(graph));
    EXPECT_TRUE(g.linear);
    EXPECT_NEAR(ProjectY2(0, 5) - ProjectY2(0, 0), -5 * s.sy, 1e-9);
}

TEST_F(SetScalesTest, ExtremeSettingsLeaveAFiniteState) {
    const std::int16_t extremes[] = {-32768, -1, 0, 1, 2, 4, 7, 32767};
    for (std::int16_t v : extremes) {
        for (bool space : {false, true}) {
            SCOPED_TRACE(testing::Message() << v << (space ? " space" : " plane"));
            g.space_view = space;
            g.elevation = space ? 1.0 : 0.0;
            g.margin_left = g.margin_right = g.margin_top = g.margin_bottom = v;
            g.interval_count[axis_x] = g.interval_count[axis_z] = v;
            g.space_zoom = v;
            g.space_fit = v % 2 != 0;
            g.space_origin_x = g.space_origin_y = v;
            g.equal_scale_mode = g.axis_position_mode = v;
            g.scale_type = std::int16_t(v == 7 ? 7 : std::abs(v % 7));
            g.low[axis_y] = -double(v);
            g.high[axis_y] = double(v) * 1e300;
            if (SetScales(graph)) {
                for (double value : fields(s)) ASSERT_TRUE(std::isfinite(value)) << value;
            }
            // Kept or new, the state projects to finite window coordinates.
            EXPECT_TRUE(std::isfinite(ProjectX2(1, 1)) && std::isfinite(ProjectY2(1, 1)));
        }
    }
}

TEST_F(SetScalesTest, LogarithmicAxisWithNegativeLowEnd) {
    g.scale_type = 1; // y base 10
    g.low[axis_y] = -5;
    g.high[axis_y] = 100;
    ASSERT_TRUE(SetScales(graph));
    EXPECT_FALSE(g.linear);
    EXPECT_GT(s.low_end[axis_y], 0);
    EXPECT_LE(s.low_end[axis_y], 1);
    EXPECT_GT(s.crossing[axis_y], 0);
    // The linear x axis keeps its negative part.
    EXPECT_DOUBLE_EQ(s.low_end[axis_x], -10);
    // y = 0 on the logarithmic axis converts to the clip limit, without an error.
    core::ClearError();
    EXPECT_EQ(to_window_coordinate(ProjectY2(0, 0)), 30000);
    EXPECT_EQ(core::error_code(), 0);
    // Decades are equally spaced.
    EXPECT_NEAR(ProjectY2(0, 1) - ProjectY2(0, 10), ProjectY2(0, 10) - ProjectY2(0, 100), 1e-9);
    // A space view is linear whatever the scale type: its axes keep their negative parts.
    g.space_view = true;
    g.elevation = 1;
    g.scale_type = 5;
    ASSERT_TRUE(SetScales(graph));
    EXPECT_TRUE(g.linear);
    EXPECT_DOUBLE_EQ(s.low_end[axis_x], -10);
    EXPECT_DOUBLE_EQ(s.low_end[axis_y], -20); // -5..100 in steps of 20
}

TEST_F(SetScalesTest, WorkingLowEndOfALogarithmicAxis) {
    // -5..100 on a base-10 axis works with 1..100; without rounded ends that is the axis.
    g.scale_type = 1;
    g.rounded_ends = false;
    g.low[axis_y] = -5;
    g.high[axis_y] = 100;
    g.origin[axis_y] = 1;
    ASSERT_TRUE(SetScales(graph));
    EXPECT_DOUBLE_EQ(s.low_end[axis_y], 1);
    EXPECT_DOUBLE_EQ(s.high_end[axis_y], 100);
    g.low[axis_y] = -20; // a range wholly below zero
    g.high[axis_y] = -10;
    ASSERT_TRUE(SetScales(graph));
    EXPECT_DOUBLE_EQ(s.high_end[axis_y], 10);
    EXPECT_DOUBLE_EQ(s.low_end[axis_y], 0.1);
}

TEST_F(SetScalesTest, LogarithmicPlaneViewPositions) {
    // Logarithmic axes 1..1000 (origin 10), the linear axis 2..12 (origin 7), ends not rounded.
    // Plot area 32..368 x 24..276: W = 336, H = 252, centre (200, 150). Equal-scale mode 4
    // makes sx and sy equal (the smaller) when |sx - sy| / (sx + sy) < 0.2.
    constexpr double ln10 = std::numbers::ln10;
    const struct {
        int type;
        double x_pixels, y_pixels; // per decade on a logarithmic axis, per unit on a linear one
    } cases[] = {
        {1, 33.6, 84},          // 336 / 10 and 252 / 3: apart
        {2, 33.6, 33.6 * ln10}, // sy = 252 / ln 1000 = 36.48 is close to 33.6: both 33.6
        {3, 112, 25.2},         // 336 / 3 and 252 / 10
        {4, 112, 25.2},         // sx = 336 / ln 1000 = 48.64 per unit of ln: 112 per decade
        {5, 84, 84},            // 112 and 84 made equal
        {6, 84, 84},            // 48.64 and 36.48 made equal: 36.48 per unit of ln
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale type " << c.type);
        const bool x_log = c.type >= 3, y_log = c.type != 3 && c.type != 4;
        g.scale_type = std::int16_t(c.type);
        g.rounded_ends = false;
        g.low[axis_x] = x_log ? 1 : 2;
        g.high[axis_x] = x_log ? 1000 : 12;
        g.origin[axis_x] = x_log ? 10 : 7;
        g.low[axis_y] = y_log ? 1 : 2;
        g.high[axis_y] = y_log ? 1000 : 12;
        g.origin[axis_y] = y_log ? 10 : 7;
        ASSERT_TRUE(SetScales(graph));
        EXPECT_FALSE(g.linear);
        const double x0 = g.origin[axis_x], y0 = g.origin[axis_y];
        const auto X = [&](double x) { return ProjectX2(x, y0); };
        const auto Y = [&](double y) { return ProjectY2(x0, y); };

        // 10^i lies i decade widths past 1, a linear u lies u - 2 unit widths past 2.
        // Window y grows downwards.
        const double decades[] = {1, 10, 100, 1000};
        const double linear_steps[] = {2, 4.5, 7, 12};
        for (int i = 0; i < 4; ++i) {
            const double ux = x_log ? decades[i] : linear_steps[i];
            const double uy = y_log ? decades[i] : linear_steps[i];
            const double widths_x = x_log ? i : linear_steps[i] - 2;
            const double widths_y = y_log ? i : linear_steps[i] - 2;
            EXPECT_NEAR(X(ux) - X(g.low[axis_x]), widths_x * c.x_pixels, 1e-9);
            EXPECT_NEAR(Y(g.low[axis_y]) - Y(uy), widths_y * c.y_pixels, 1e-9);
        }
        // Moving along one axis leaves the other window coordinate alone.
        EXPECT_NEAR(ProjectY2(g.low[axis_x], y0), ProjectY2(g.high[axis_x], y0), 1e-9);
        EXPECT_NEAR(ProjectX2(x0, g.low[axis_y]), ProjectX2(x0, g.high[axis_y]), 1e-9);

        // The axes are centred in the plot area up to the snap, which moves the crossing to
        // 0.4 pixel past a whole pixel (less than 0.6 pixel).
        const double left = X(g.low[axis_x]), right = X(g.high[axis_x]);
        const double bottom = Y(g.low[axis_y]), top = Y(g.high[axis_y]);
        EXPECT_NEAR(right - left, c.x_pixels * (x_log ? 3 : 10), 1e-9);
        EXPECT_NEAR(bottom - top, c.y_pixels * (y_log ? 3 : 10), 1e-9);
        EXPECT_NEAR((left + right) / 2, 200, 0.6);
        EXPECT_NEAR((top + bottom) / 2, 150, 0.6);
        const double Xo = X(x0), Yo = Y(y0);
        EXPECT_NEAR(Xo - std::trunc(Xo), 0.4, 1e-9);
        EXPECT_NEAR(Yo - std::trunc(Yo), 0.4, 1e-9);
    }
}

TEST_F(SetScalesTest, UnknownScaleTypeIsReported) {
    g.scale_type = 9;
    const unsigned before = misuse_count();
    SetScales(graph);
    EXPECT_EQ(misuse_count(), before + 1); // once per run, not once per projection
    EXPECT_EQ(last_misuse_text(), "Unknown scale type");
    EXPECT_TRUE(InsideClipLimit(ProjectX2(1, 1), ProjectY2(1, 1)));
}

TEST_F(SetScalesTest, WindowTooSmallForItsMargins) {
    graph.client_width = 50;  // margins 32 + 32
    graph.client_height = 40; // margins 24 + 24
    ASSERT_TRUE(SetScales(graph));
    EXPECT_EQ(core::error_code(), no_plot_area_code);
    EXPECT_EQ(core::error_text(), "");
    const PlotArea area = plot_area(graph);
    EXPECT_EQ(area.left, 0);
    EXPECT_EQ(area.right, 49);
    EXPECT_EQ(area.top, 0);
    EXPECT_EQ(area.bottom, 39);
}

TEST_F(SetScalesTest, NoWindowAreaAtAll) {
    graph.client_width = 0;
    graph.client_height = 0;
    EXPECT_FALSE(SetScales(graph));
    EXPECT_EQ(last_misuse_text(), "scale < 0 error");
}

TEST_F(SetScalesTest, EqualScaleModeFourInAPlaneView) {
    no_margins();
    g.low[axis_x] = g.low[axis_y] = 0;
    g.high[axis_x] = g.high[axis_y] = 10;
    g.interval_count[axis_x] = g.interval_count[axis_y] = 5;
    graph.client_width = 101; // W = 100: sx = 10
    const struct {
        int height;
        double sx, sy;
    } cases[] = {
        {121, 10, 10}, // sy = 12: |-2 / 22| < 0.2, both become 10
        {201, 10, 20}, // sy = 20: they stay apart
    };
    for (const auto& c : cases) {
        graph.client_height = std::int16_t(c.height);
        ASSERT_TRUE(SetScales(graph));
        EXPECT_DOUBLE_EQ(s.sx, c.sx);
        EXPECT_DOUBLE_EQ(s.sy, c.sy);
    }
    // Mode 1 always equal, mode 2 never.
    g.equal_scale_mode = 1;
    ASSERT_TRUE(SetScales(graph));
    EXPECT_DOUBLE_EQ(s.sy, 10);
    g.equal_scale_mode = 2;
    graph.client_height = 121;
    ASSERT_TRUE(SetScales(graph));
    EXPECT_DOUBLE_EQ(s.sy, 12);
}

TEST_F(SetScalesTest, DefaultSpaceViewCoefficients) {
    g.space_view = true;
    g.axis_in_use[axis_z] = true;
    g.elevation = 1.0471975511965979;
    g.azimuth = -1.3089969389957472;
    ASSERT_TRUE(SetScales(graph));
    EXPECT_NEAR(s.c1, 0.96593, 1e-5);
    EXPECT_NEAR(s.c2, 0.25882, 1e-5);
    EXPECT_NEAR(s.c3, -0.12941, 1e-5);
    EXPECT_NEAR(s.c4, 0.48296, 1e-5);
    EXPECT_NEAR(s.c5, 0.86603, 1e-5);
    EXPECT_DOUBLE_EQ(s.sx, s.sz);
    // Space fit: the projected box fills the plot area in one direction and fits the other.
    const PlotArea area = plot_area(graph);
    double min_x = 1e9, max_x = -1e9, min_y = 1e9, max_y = -1e9;
    for (int corner = 0; corner < 8; ++corner) {
        const double x = corner & 1 ? 10 : -10, y = corner & 2 ? 10 : -10,
                     z = corner & 4 ? 10 : -10;
        min_x = std::min(min_x, ProjectX(x, y, z));
        max_x = std::max(max_x, ProjectX(x, y, z));
        min_y = std::min(min_y, ProjectY(x, y, z));
        max_y = std::max(max_y, ProjectY(x, y, z));
    }
    const double W = area.right - area.left, H = area.bottom - area.top;
    EXPECT_LE(max_x - min_x, W + 1e-9);
    EXPECT_LE(max_y - min_y, H + 1e-9);
    EXPECT_TRUE(std::fabs(max_x - min_x - W) < 1e-9 || std::fabs(max_y - min_y - H) < 1e-9);
    EXPECT_NEAR((min_x + max_x) / 2, (area.left + area.right) / 2.0, 1);
}

TEST_F(SetScalesTest, SpaceViewWithoutFitUsesZoomAndOrigin) {
    g.space_view = true;
    g.elevation = 1.0471975511965979;
    g.azimuth = -1.3089969389957472;
    g.space_fit = false;
    g.space_origin_x = 25;
    g.space_origin_y = 75;
    ASSERT_TRUE(SetScales(graph));
    const PlotArea area = plot_area(graph);
    const double W = area.right - area.left, H = area.bottom - area.top;
    EXPECT_NEAR(ProjectX(0, 0, 0), area.left + 0.25 * W, 1);
    EXPECT_NEAR(ProjectY(0, 0, 0), area.top + 0.75 * H, 1);
    // The box diagonal takes min(W, H) at zoom 100.
    const double diagonal = std::hypot(20 * s.sx, 20 * s.sy, 20 * s.sz);
    EXPECT_NEAR(diagonal, std::min(W, H), 1e-9);
}

TEST_F(SetScalesTest, ForcedOriginAndRoundedEndsOff) {
    g.axis_position_mode = 2;
    ASSERT_TRUE(SetScales(graph));
    EXPECT_DOUBLE_EQ(s.crossing[axis_x], -10);
    EXPECT_DOUBLE_EQ(s.crossing[axis_y], -10);
    g.axis_position_mode = 1;
    g.rounded_ends = false;
    g.low[axis_x] = 0.5;
    g.high[axis_x] = 9.7;
    g.origin[axis_x] = 20; // outside: goes to the low end
    ASSERT_TRUE(SetScales(graph));
    EXPECT_DOUBLE_EQ(s.low_end[axis_x], 0.5);
    EXPECT_DOUBLE_EQ(s.high_end[axis_x], 9.7);
    EXPECT_DOUBLE_EQ(s.crossing[axis_x], 0.5);
    EXPECT_DOUBLE_EQ(s.step[axis_x], 9.2 / 7);
}

TEST_F(SetScalesTest, AutomaticMarginsOverwriteTheMargins) {
    g.automatic_margins = true;
    g.axis_position_mode = 3; // y axis at the left edge
    ASSERT_TRUE(SetScales(graph));
    EXPECT_EQ(g.margin_left, 7 * 8);
    EXPECT_EQ(g.margin_right, 2 * 8);
    EXPECT_EQ(g.margin_top, 16);
    EXPECT_EQ(g.margin_bottom, 16 + 8);
    ASSERT_TRUE(set_title(g, 7, "top title"));
    ASSERT_TRUE(set_title(g, 4, "x title"));
    ASSERT_TRUE(set_title(g, 5, "y title"));
    ASSERT_TRUE(SetScales(graph));
    EXPECT_EQ(g.margin_top, 32);
    EXPECT_EQ(g.margin_bottom, 24 + 24);
    EXPECT_EQ(g.margin_left, 56 + 24);
    g.axis_position_mode = 1; // axes through the crossing in the middle
    ASSERT_TRUE(SetScales(graph));
    EXPECT_EQ(g.margin_left, 12);
    EXPECT_EQ(g.margin_right, 12);
    EXPECT_EQ(g.margin_bottom, 24);
}

TEST_F(SetScalesTest, PenPositionSurvives) {
    s.pen_x = 3;
    s.pen_y = 4;
    ASSERT_TRUE(SetScales(graph));
    EXPECT_EQ(s.pen_x, 3);
    EXPECT_EQ(s.pen_y, 4);
}

} // namespace

// Graph parameter 131 read as a mode: numbers outside 1 to 3 are one other mode.
TEST(AxisPositionOf, MapsTheStoredNumber) {
    const struct {
        int number;
        AxisPosition position;
    } cases[] = {
        {1, AxisPosition::ThroughCrossing},
        {2, AxisPosition::CornerAxes},
        {3, AxisPosition::Box},
        {0, AxisPosition::Other},
        {4, AxisPosition::Other},
        {-1, AxisPosition::Other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(axis_position_of(c.number), c.position);
    }
}

} // namespace fenplot::grap
