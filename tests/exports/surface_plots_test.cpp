// Contour maps, hidden-line surfaces and surfaces of revolution through their exports, on
// headless graphs.

#include "window/graph_fixture.h"

#include "core/current_graph.h"
#include "core/last_error.h"
#include "draw/surface_plots.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace fenplot::testing {
namespace {

// Checks the plotting exports by their return codes, the recorded error state, the graph's
// settings and counts of pixels by colour. Test data comes from small closed formulas sampled into
// library arrays, whose lifetime is tied to a C++ object. The fixture opens one 300 by 200 graph
// per test, so cases looped over within a test share it and reset whatever state they depend on,
// such as the error flag, the window or the view. The last test bypasses the arrays and calls the
// drawers directly, which requires choosing the current graph first.
constexpr double pi = std::numbers::pi;
// Blue is the high byte and red the low one, so cyan is full blue plus full green.
constexpr fenwin::Color cyan = 0xffff00;
constexpr fenwin::Color blue = 0xff0000;

// Owns up to three library arrays and releases them together. A grid uses x and y as axes and v as
// values; a profile keeps heights in x and radii in y and leaves v null.
struct Arrays {
    VZARRAY x = nullptr, y = nullptr, v = nullptr;
    // value[j, i] = f(x_j, y_i) on an even grid over [x0, x1] x [y0, y1].
    Arrays(int nx, int ny, double x0, double x1, double y0, double y1,
           const std::function<double(double, double)>& f) {
        // Sizes and indices are narrowed to 16 bits, so a grid built here must stay within 32767
        // along each axis.
        x = VZNEWARRAY1(int16_t(nx));
        y = VZNEWARRAY1(int16_t(ny));
        v = VZNEWARRAY2(int16_t(nx), int16_t(ny));
        // Indices start at 1. Four nodes over [-1, 1] fall on -1, -1/3, 1/3 and 1; with a single
        // node the max avoids 0/0 and leaves x0. Passing x0 above x1 gives a decreasing axis.
        for (int j = 1; j <= nx; ++j)
            VZSETARRAY1(x, int16_t(j), x0 + (x1 - x0) * (j - 1) / std::max(nx - 1, 1));
        for (int i = 1; i <= ny; ++i)
            VZSETARRAY1(y, int16_t(i), y0 + (y1 - y0) * (i - 1) / std::max(ny - 1, 1));
        // The coordinates are read back from the arrays, so each value belongs to the coordinate
        // as stored.
        for (int j = 1; j <= nx; ++j)
            for (int i = 1; i <= ny; ++i)
                VZSETARRAY2(v, int16_t(j), int16_t(i),
                            f(VZGETARRAY1(x, int16_t(j)), VZGETARRAY1(y, int16_t(i))));
    }
    // A profile: z[i] = z0 + i - 1, radius[i] = r(z[i]).
    Arrays(int n, double z0, const std::function<double(double)>& r) {
        // Heights rise in steps of 1 from z0: n = 5 and z0 = 0 give 0, 1, 2, 3, 4.
        x = VZNEWARRAY1(int16_t(n));
        y = VZNEWARRAY1(int16_t(n));
        for (int i = 1; i <= n; ++i) {
            VZSETARRAY1(x, int16_t(i), z0 + i - 1);
            VZSETARRAY1(y, int16_t(i), r(z0 + i - 1));
        }
    }
    ~Arrays() {
        VZDISPOSEARRAY(x);
        VZDISPOSEARRAY(y);
        VZDISPOSEARRAY(v);
    }
    // A copy would hold the same handles, and both destructors would dispose of them.
    Arrays(const Arrays&) = delete;
    Arrays& operator=(const Arrays&) = delete;
};

// Peaks at 1 over the origin and falls to exp(-8), about 0.000335, at the corners of [-2, 2] x
// [-2, 2].
double bump(double x, double y) {
    return std::exp(-(x * x + y * y));
}

// The radius stays between 1 and 3, so the body never closes to a point.
double vase(double z) {
    return 2 + std::sin(z);
}

class SurfacePlots : public GraphTest {
protected:
    // The base set-up must come before open. A failed assertion here makes GoogleTest skip the
    // test's body, so the tests can use graph without checking it.
    void SetUp() override {
        GraphTest::SetUp();
        graph = open(300, 200, 1);
        ASSERT_NE(graph, nullptr);
        VZSETMARGINS(graph, 10, 10, 10, 10);
    }
    int count(fenwin::Color color) const { return count_shown(graph, color, 300, 200); }
    // Counts whatever differs from the background, in either plot colour or another. The 300 by
    // 200 must match the size given to open.
    int drawn() const { return 300 * 200 - count(record(graph).background_color); }
    VZGRAPH graph = nullptr;
};

TEST_F(SurfacePlots, BadInputGivesItsCode) {
    Arrays grid(4, 3, -1, 1, -1, 1, bump);
    Arrays flat_x(4, 3, 0, 0, -1, 1, bump);   // equal x values: accepted
    Arrays falling(4, 3, 1, -1, -1, 1, bump); // decreasing x values
    // The nodes lie at -1, -1/3, 1/3 and 1, so the two right-hand columns are NaN and the left two
    // are finite.
    Arrays nan_grid(4, 3, -1, 1, -1, 1, [](double x, double) { return x > 0 ? NAN : 1.0; });
    // The y nodes are -1, 0 and 1, so only the last row is infinite.
    Arrays inf_grid(4, 3, -1, 1, -1, 1, [](double, double y) { return y > 0 ? INFINITY : 1.0; });
    Arrays profile(5, 0, vase);
    // The heights are 0 to 4, so only the last two radii are NaN: the bad values sit behind good
    // ones.
    Arrays nan_profile(5, 0, [](double z) { return z > 2 ? NAN : 1.0; });
    VZARRAY none = nullptr;
    // One call with its expected return code and whether it must leave the error flag set. A
    // result of -1 is never returned as such; it stands for any compile error.
    struct Case {
        const char* what;
        std::function<int16_t()> call;
        int16_t result;
        bool recorded;
    } cases[] = {
        // Array checks: returned, not recorded.
        {"contours: no value array",
         [&] {
             return VZDRAWCONTOURSARRAY(graph, grid.x, grid.y, none, 4, 3, 5, 0, 1, 0, cyan, 0);
         },
         20804, false},
        {"contours: nx beyond the array",
         [&] {
             // Asks for 5 columns of an array that has 4. The code is the same as for nx = 1
             // further down, but here the array check answers and nothing is recorded.
             return VZDRAWCONTOURSARRAY(graph, grid.x, grid.y, grid.v, 5, 3, 5, 0, 1, 0, cyan, 0);
         },
         20802, false},
        {"contours: a 1D value array",
         [&] {
             // Here ny is 1 as well, too small for a grid, yet the answer is the unrecorded 20804:
             // the array's shape is judged before the sizes reach the drawer.
             return VZDRAWCONTOURSARRAY(graph, grid.x, grid.y, grid.x, 4, 1, 5, 0, 1, 0, cyan, 0);
         },
         20804, false},
        {"surface: x array 2D",
         [&] { return VZDRAWSURFACEARRAY(graph, grid.v, grid.y, grid.v, 4, 3, 4, cyan, blue, 0); },
         20804, false},
        {"revolution: no radius array",
         [&] { return VZDRAWREVOLUTIONARRAY(graph, profile.x, none, 5, 8, 0, cyan, blue, 0); },
         20804, false},
        {"revolution: n beyond the arrays",
         [&] { return VZDRAWREVOLUTIONARRAY(graph, profile.x, profile.y, 6, 8, 0, cyan, blue, 0); },
         20802, false},
        // The drawers' own errors: recorded.
        {"contours: nx = 1",
         [&] {
             // A size of 1 fits inside the array and so passes the array check; the drawer then
             // refuses it and records the error.
             return VZDRAWCONTOURSARRAY(graph, grid.x, grid.y, grid.v, 1, 3, 5, 0, 1, 0, cyan, 0);
         },
         20802, true},
        {"contours: no contour",
         [&] {
             return VZDRAWCONTOURSARRAY(graph, grid.x, grid.y, grid.v, 4, 3, 0, 0, 1, 0, cyan, 0);
         },
         20805, true},
        {"contours: low above high",
         [&] {
             return VZDRAWCONTOURSARRAY(graph, grid.x, grid.y, grid.v, 4, 3, 5, 2, 1, 0, cyan, 0);
         },
         20803, true},
        {"contours: NaN bound",
         [&] {
             // Comparisons with NaN are false, so a plain test for low above high would let this
             // bound through.
             return VZDRAWCONTOURSARRAY(graph, grid.x, grid.y, grid.v, 4, 3, 5, NAN, 1, 0, cyan, 0);
         },
         20803, true},
        {"contours: decreasing x",
         [&] {
             return VZDRAWCONTOURSARRAY(graph, falling.x, falling.y, falling.v, 4, 3, 5, 0, 1, 0,
                                        cyan, 0);
         },
         20806, true},
        {"contours: equal x neighbours",
         [&] {
             // All four x values are 0. Only a decrease is an error, so a grid without any width
             // still returns 0.
             return VZDRAWCONTOURSARRAY(graph, flat_x.x, flat_x.y, flat_x.v, 4, 3, 5, 0, 1, 0, cyan,
                                        0);
         },
         0, false},
        {"contours: mode 3",
         [&] {
             return VZDRAWCONTOURSARRAY(graph, grid.x, grid.y, grid.v, 4, 3, 5, 0, 1, 3, cyan, 0);
         },
         20807, true},
        {"contours: NaN value",
         [&] {
             return VZDRAWCONTOURSARRAY(graph, nan_grid.x, nan_grid.y, nan_grid.v, 4, 3, 5, 0, 1, 0,
                                        cyan, 1);
         },
         20804, true},
        {"surface: infinite value",
         [&] {
             return VZDRAWSURFACEARRAY(graph, inf_grid.x, inf_grid.y, inf_grid.v, 4, 3, 4, cyan,
                                       blue, 1);
         },
         20804, true},
        {"surface: ny = 1",
         [&] { return VZDRAWSURFACEARRAY(graph, grid.x, grid.y, grid.v, 4, 1, 4, cyan, blue, 0); },
         20802, true},
        {"surface: decreasing x",
         [&] {
             return VZDRAWSURFACEARRAY(graph, falling.x, falling.y, falling.v, 4, 3, 3, cyan, blue,
                                       0);
         },
         20806, true},
        {"surface: mode 5",
         [&] { return VZDRAWSURFACEARRAY(graph, grid.x, grid.y, grid.v, 4, 3, 5, cyan, blue, 0); },
         20807, true},
        {"revolution: K = 1",
         [&] { return VZDRAWREVOLUTIONARRAY(graph, profile.x, profile.y, 5, 1, 0, cyan, blue, 0); },
         20804, true},
        {"revolution: N = 0",
         [&] { return VZDRAWREVOLUTIONARRAY(graph, profile.x, profile.y, 0, 8, 0, cyan, blue, 0); },
         20802, true},
        {"revolution: N = 1",
         [&] { return VZDRAWREVOLUTIONARRAY(graph, profile.x, profile.y, 1, 8, 0, cyan, blue, 0); },
         20802, true},
        {"revolution: mode 1",
         [&] { return VZDRAWREVOLUTIONARRAY(graph, profile.x, profile.y, 5, 8, 1, cyan, blue, 0); },
         20807, true},
        {"revolution: mode 6",
         [&] { return VZDRAWREVOLUTIONARRAY(graph, profile.x, profile.y, 5, 8, 6, cyan, blue, 0); },
         20807, true},
        {"revolution: NaN radius",
         [&] {
             return VZDRAWREVOLUTIONARRAY(graph, nan_profile.x, nan_profile.y, 5, 8, 4, cyan, blue,
                                          1);
         },
         20804, true},
        // The expression forms.
        {"contours of an expression",
         [&] {
             return VZDRAWCONTOURS(graph, "x * y", "x", "y", -1, 1, -1, 1, 10, 10, 3, -1, 1, 1,
                                   cyan, 1);
         },
         0, false},
        {"contours: compile error",
         [&] {
             return VZDRAWCONTOURS(graph, "x *", "x", "y", -1, 1, -1, 1, 10, 10, 3, -1, 1, 1, cyan,
                                   1);
         },
         int16_t(-1), true},
        {"contours: more nodes than an array holds",
         [&] {
             // The expression is valid and 300 by 300 makes 90000 nodes, so it is the size alone
             // that fails, without being recorded.
             return VZDRAWCONTOURS(graph, "x * y", "x", "y", -1, 1, -1, 1, 300, 300, 3, -1, 1, 1,
                                   cyan, 1);
         },
         20801, false},
        {"surface of an expression",
         [&] {
             return VZDRAWSURFACE(graph, "exp(-x^2-y^2)", "x", "y", -2, 2, -2, 2, 12, 12, 4, cyan,
                                  blue, 1);
         },
         0, false},
        {"surface: NULL expression",
         [&] {
             // A missing expression is expected to end as a compile error, not as a crash or a
             // silent 0.
             return VZDRAWSURFACE(graph, nullptr, "x", "y", -2, 2, -2, 2, 12, 12, 4, cyan, blue, 1);
         },
         int16_t(-1), true},
        {"revolution of an expression",
         [&] {
             return VZDRAWREVOLUTION(graph, "2 + sin(x)", "x", -pi, pi, 16, 12, 4, cyan, blue, 1);
         },
         0, false},
        {"revolution: unknown name",
         [&] {
             // The variable is named x, so t is unknown to the compiler.
             return VZDRAWREVOLUTION(graph, "2 + sin(t)", "x", -pi, pi, 16, 12, 4, cyan, blue, 1);
         },
         int16_t(-1), true},
        {"NULL graph",
         [&] {
             // Without a graph the call is a quiet no-op: it returns 0 and leaves the flag clear.
             return VZDRAWSURFACEARRAY(nullptr, grid.x, grid.y, grid.v, 4, 3, 4, cyan, blue, 0);
         },
         0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, the flag set by one recorded case would still be up in the next case that
        // expects none.
        core::ClearError();
        const int16_t result = c.call();
        if (c.result == -1) {
            // A compile error: one of the compiler's codes, recorded.
            EXPECT_GT(result, 10400);
            // Both bounds are exclusive, so codes 10401 to 10499 pass.
            EXPECT_LT(result, 10500);
        } else {
            EXPECT_EQ(result, c.result);
        }
        EXPECT_EQ(core::error_flag(), c.recorded);
    }
}

// Whatever allocation fails, the result says so: never 0 with nothing drawn.
TEST_F(SurfacePlots, HeapShortageIsReported) {
    Arrays grid(12, 10, -2, 2, -2, 2, bump);
    Arrays profile(6, 0, vase);
    // The plots below run with option 0, so ranges, view and scales are set up here, in that
    // order, instead of being fitted to the data.
    VZSETRANGES3(graph, -2, 2, -2, 2, 0, 1);
    VZSETVIEW3D(graph);
    VZSETSCALES(graph);
    const std::function<int16_t()> plots[] = {
        [&] {
            return VZDRAWCONTOURSARRAY(graph, grid.x, grid.y, grid.v, 12, 10, 5, 0, 1, 0, cyan, 0);
        },
        [&] { return VZDRAWSURFACEARRAY(graph, grid.x, grid.y, grid.v, 12, 10, 3, cyan, blue, 0); },
        [&] { return VZDRAWSURFACEARRAY(graph, grid.x, grid.y, grid.v, 12, 10, 4, cyan, blue, 0); },
        [&] { return VZDRAWREVOLUTIONARRAY(graph, profile.x, profile.y, 6, 8, 3, cyan, blue, 0); },
        [&] { return VZDRAWREVOLUTIONARRAY(graph, profile.x, profile.y, 6, 8, 4, cyan, blue, 0); },
    };
    // Each of the five plots runs four times, with the failure moved one allocation further each
    // time.
    for (std::size_t p = 0; p < std::size(plots); ++p)
        for (std::uint32_t n = 1; n <= 4; ++n) {
            SCOPED_TRACE(::testing::Message() << "plot " << p << ", allocation " << n);
            // Pixels left by the previous run would spoil both the check for something drawn and
            // the check for nothing drawn.
            VZCLEARWINDOW(graph);
            // Armed right before the plot, so that clearing the window cannot use up the count,
            // and lifted right after it, so that the checks themselves can allocate.
            fenwin::heap::fail_nth_allocation(n);
            const int16_t result = plots[p]();
            fenwin::heap::reset_limits();
            // A 0 is acceptable, for a plot may need fewer than n allocations or get by without
            // one, but then it must have left pixels.
            if (result == 0) {
                EXPECT_GT(drawn(), 0);
            } else {
                // Either code will do, but a reported failure must leave the window entirely
                // background: no half-drawn plot.
                EXPECT_TRUE(result == 20801 || result == 24006) << result;
                EXPECT_EQ(drawn(), 0);
            }
        }
}

TEST_F(SurfacePlots, ContourModesSetTheView) {
    Arrays grid(10, 10, -2, 2, -2, 2, bump);
    // Only mode 2 together with option 1 switches to the space view; mode 2 with option 0 has to
    // leave the plane view set before the call.
    struct Case {
        int mode;
        uint8_t option;
        bool space_view;
    } cases[] = {{2, 1, true}, {1, 1, false}, {2, 0, false}, {0, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " option " << int(c.option));
        // The first case leaves the space view on, which would fail the cases after it that expect
        // the plane view.
        VZSETVIEW2D(graph);
        EXPECT_EQ(VZDRAWCONTOURSARRAY(graph, grid.x, grid.y, grid.v, 10, 10, 4, 0, 1,
                                      uint8_t(c.mode), cyan, c.option),
                  0);
        const grap::GrapSettings& g = record(graph).grap;
        EXPECT_EQ(g.space_view, c.space_view);
        if (c.space_view) {
            // The expected elevation is pi / 3.
            EXPECT_DOUBLE_EQ(g.elevation, 1.0471975511965979);
        }
        if (c.option & 1) {
            // The ranges fitted to the data, z to the contours' bounds.
            EXPECT_DOUBLE_EQ(g.low[0], -2.001);
            // The fit starts at -2.001 to -1.999 around the first node, -2; the later nodes only
            // push the upper end, so 2 carries no margin.
            EXPECT_DOUBLE_EQ(g.high[1], 2);
            EXPECT_DOUBLE_EQ(g.low[2], 0);
            EXPECT_DOUBLE_EQ(g.high[2], 1);
        }
        EXPECT_GT(count(cyan), 0);
    }
}

// With option 1 the z range shows the contours' bounds: one contour at low = high lies
// between low and low + 0.001; several are spread over the data's own range, fitted from
// its first value +- 0.001.
TEST_F(SurfacePlots, ContourBoundsFromTheData) {
    Arrays grid(10, 10, -2, 2, -2, 2, bump);
    // The highest node is searched for because no node lies on the peak: the nearest ones are at
    // -2/9 and 2/9, where the bump is about 0.906 and not 1.
    double top = 0;
    for (int j = 1; j <= 10; ++j)
        for (int i = 1; i <= 10; ++i)
            top = std::max(top, VZGETARRAY2(grid.v, int16_t(j), int16_t(i)));
    // The value at the first node, j = i = 1, from which the fit of z starts: about 0.000335,
    // which makes the expected low end about -0.000665.
    const double corner = bump(-2, -2);
    // The rows are one contour with equal bounds, several with equal bounds, and proper bounds.
    // The last keeps 0 to 6 although the data stays below 1.
    struct Case {
        int contours;
        double low, high, z_low, z_high;
    } cases[] = {
        {1, 2, 2, 2, 2.001},
        {3, 0.5, 0.5, corner - 0.001, top},
        {5, 0, 6, 0, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contours);
        EXPECT_EQ(VZDRAWCONTOURSARRAY(graph, grid.x, grid.y, grid.v, 10, 10, int16_t(c.contours),
                                      c.low, c.high, 1, cyan, 1),
                  0);
        const grap::GrapSettings& g = record(graph).grap;
        EXPECT_DOUBLE_EQ(g.low[2], c.z_low);
        EXPECT_DOUBLE_EQ(g.high[2], c.z_high);
    }
}

TEST_F(SurfacePlots, RevolutionFitsTheRadiiBothWays) {
    // The reach is the largest absolute radius, fitted from the first one plus 0.001. For 0, -3, 2
    // it starts at 0.001 and grows to 3; for 1, 0.5, 0.25 it starts at 1.001 and nothing exceeds
    // it.
    struct Case {
        std::vector<double> radii;
        double reach;
    } cases[] = {{{0, -3, 2}, 3}, {{0, 0, 0}, 0.001}, {{1, 0.5, 0.25}, 1.001}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reach);
        // The heights are 1, 2 and 3, whole numbers that convert exactly, so z - 1 indexes the
        // radii 0 to 2.
        Arrays profile(3, 1, [&](double z) { return c.radii[std::size_t(z) - 1]; });
        EXPECT_EQ(VZDRAWREVOLUTIONARRAY(graph, profile.x, profile.y, 3, 8, 0, cyan, blue, 1), 0);
        const grap::GrapSettings& g = record(graph).grap;
        EXPECT_DOUBLE_EQ(g.low[0], -c.reach);
        EXPECT_DOUBLE_EQ(g.high[0], c.reach);
        EXPECT_DOUBLE_EQ(g.low[1], -c.reach);
        EXPECT_DOUBLE_EQ(g.high[1], c.reach);
        // Heights are fitted like other data: the first one less 0.001 at the bottom, the plain
        // last one at the top.
        EXPECT_DOUBLE_EQ(g.low[2], 1 - 0.001);
        EXPECT_DOUBLE_EQ(g.high[2], 3);
        EXPECT_TRUE(g.space_view);
    }
}

// The sampled profile runs from from + 1.37e-6 |from| to to - 1.41e-6 |to|.
TEST_F(SurfacePlots, SampledProfileIsNudgedInwards) {
    // A constant radius keeps the profile trivial, so that the fitted z range shows where the
    // first and last samples were taken.
    EXPECT_EQ(VZDRAWREVOLUTION(graph, "1", "x", -2, 4, 5, 8, 0, cyan, blue, 1), 0);
    const grap::GrapSettings& g = record(graph).grap;
    // The first sample is at -2 + 0.00000274, and the fit then takes off its margin of 0.001.
    EXPECT_DOUBLE_EQ(g.low[2], -2 + 1.37e-6 * 2 - 0.001);
    // The last sample is at 4 - 0.00000564. The margin surrounds only the first value, so none is
    // added here.
    EXPECT_DOUBLE_EQ(g.high[2], 4 - 1.41e-6 * 4);
}

// Seen from above, a vase shows its inside through its top opening: colour 2 with the
// two-sided horizon, nothing of it with the one-sided one. Rings and mesh draw too.
TEST_F(SurfacePlots, RevolutionModesAndTheirColors) {
    Arrays profile(7, -3, vase);
    // Mode 1 is absent because a revolution refuses it with 20807.
    struct Case {
        int mode;
        bool color_2;
    } cases[] = {{0, false}, {2, false}, {3, true}, {4, true}, {5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        VZCLEARWINDOW(graph);
        EXPECT_EQ(VZDRAWREVOLUTIONARRAY(graph, profile.x, profile.y, 7, 16, uint8_t(c.mode), cyan,
                                        blue, 1),
                  0);
        EXPECT_GT(count(cyan), 0);
        // Checks both directions: colour 2 has to appear in modes 3 and 4 and must not show a
        // single pixel in the others.
        EXPECT_EQ(count(blue) > 0, c.color_2);
    }
}

// Hidden lines remove part of what the mesh shows; seen from below, the underside shows in
// colour 2.
TEST_F(SurfacePlots, SurfaceModesAndTheirColors) {
    Arrays grid(16, 16, -2, 2, -2, 2, bump);
    VZSETVIEWANGLES(graph, pi / 3, -5 * pi / 12);
    EXPECT_EQ(VZDRAWSURFACEARRAY(graph, grid.x, grid.y, grid.v, 16, 16, 3, cyan, blue, 1), 0);
    // Grid, view and ranges are the same for both drawings, so the two pixel counts differ only
    // through the mode.
    const int mesh = drawn();
    VZCLEARWINDOW(graph);
    EXPECT_EQ(VZDRAWSURFACEARRAY(graph, grid.x, grid.y, grid.v, 16, 16, 4, cyan, blue, 1), 0);
    const int hidden = drawn();
    EXPECT_GT(hidden, 0);
    EXPECT_LT(hidden, mesh);
    for (int mode : {3, 4}) {
        SCOPED_TRACE(mode);
        VZCLEARWINDOW(graph);
        // An elevation angle of 2 pi / 3 is past pi / 2, which puts the viewer below the surface.
        VZSETVIEWANGLES(graph, 2 * pi / 3, -5 * pi / 12);
        EXPECT_EQ(
            VZDRAWSURFACEARRAY(graph, grid.x, grid.y, grid.v, 16, 16, uint8_t(mode), cyan, blue, 1),
            0);
        // Colour 1 may still show in places, so the test asks which colour prevails and not for a
        // count of zero.
        EXPECT_GT(count(blue), count(cyan));
    }
}

// Grids beyond what an array holds (and beyond 32767 nodes) go straight to the drawers.
TEST_F(SurfacePlots, LargeGridsAreServed) {
    constexpr std::size_t n = 300;
    std::vector<double> axis(n), values(n * n);
    for (std::size_t k = 0; k < n; ++k) axis[k] = -2 + 4.0 * double(k) / double(n - 1);
    // Row i belongs to y and column j to x, so x runs fastest, as in value[i * n + j].
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) values[i * n + j] = bump(axis[j], axis[i]);
    // The values go in as a bare pointer, so their number has to match the product of the two axis
    // lengths, here 90000.
    const draw::GridData grid{axis, axis, values.data()};
    // The drawers take no graph argument and work on the current one, so it must be chosen before
    // the call. Their errors are read from core::error_code afterwards.
    core::set_current_graph(&record(graph));
    core::ClearError();
    draw::draw_contour_map(grid, 5, 0, 1, draw::ContourMode::PlaneView, cyan, 1);
    EXPECT_EQ(core::error_code(), 0);
    EXPECT_GT(count(cyan), 0);
    for (int mode : {3, 4}) {
        SCOPED_TRACE(mode);
        VZCLEARWINDOW(graph);
        VZSETVIEW3D(graph);
        // Chosen again after the exports above, so that the drawer does not depend on which graph
        // they leave current.
        core::set_current_graph(&record(graph));
        draw::draw_surface(grid, draw::surface_mode_of(mode), cyan, blue, 1);
        EXPECT_EQ(core::error_code(), 0);
        EXPECT_GT(count(cyan), 0);
    }
}

} // namespace
} // namespace fenplot::testing
