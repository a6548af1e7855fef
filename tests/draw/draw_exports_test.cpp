// The plot exports through the C boundary, on headless graph windows.

#include "core/last_error.h"
#include "core/library_state.h"
#include "draw/plot_services.h"
#include "draw/samplers.h"
#include "exports/array_handles.h"
#include "window/graph_fixture.h"

#include <fenplot.h>
#include <fenwin/dialog.h>

#include <cmath>
#include <functional>
#include <limits>

namespace fenplot::testing {
namespace {

// Runs the curve, array, histogram, contour and sampling exports on a 200 by 150 pixel graph
// window and judges them by return code, by counting green pixels and by reading back the graph's
// record. A fixture opens and scales the window. Each test then calls an export, usually in green,
// and compares what it returned with what is shown. Pixels stay until the window is cleared, so a
// test clears between plots whose counts must not mix. Caller functions receive only a parameter
// value, so whatever else they share with a test passes through namespace variables or the
// recorded error.
constexpr VZCOLOR green = 0x00FF00;

// Gives every test a fresh graph with x from 0 to 1 and y from -1 to 1. Tests that need other
// ranges set them and call VZSETSCALES again before plotting.
class PlotExports : public GraphTest {
protected:
    void SetUp() override {
        GraphTest::SetUp();
        graph = open(200, 150, 0);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a
        // null graph.
        ASSERT_NE(graph, nullptr);
        // Without margins the ranges span the whole window, which lets tests work out the pixel at
        // which a point must appear.
        VZSETMARGINS(graph, 0, 0, 0, 0);
        VZSETRANGES(graph, 0, 1, -1, 1);
        VZSETSCALES(graph);
        VZCLEARWINDOW(graph);
    }
    // Counts over the full window and includes everything green since the last clear, not just the
    // latest plot.
    int green_pixels() { return count_shown(graph, green, 200, 150); }
    VZGRAPH graph = nullptr;
};

// A caller function that makes an export fail once x passes 0.5.
double failing_function(double x) {
    // The function still returns x as if nothing had happened. The logarithm of -1 leaves its
    // error recorded, and that record is the only sign of failure the running plot can see.
    double result = 0;
    if (x > 0.5) VZEVALUATE1BYVAR("ln(x)", "x", -1, &result);
    return x;
}

TEST_F(PlotExports, ExpressionCurveResults) {
    // Each row gives the call's arguments, the expected code and whether green may appear. A
    // rejected or failing curve must leave the window empty, so even an error met partway through
    // the first pass, such as ln(x - 0.5) for x up to 0.5, may not leave a partial line.
    struct Case {
        const char* name;
        const char* text;
        double from, to;
        int16_t n;
        int16_t code;
        bool drawn;
    } cases[] = {
        {"a line", "x", 0, 1, 16, 0, true},
        {"1/x from 0: the nudge keeps off the pole", "1/x", 0, 1, 64, 0, true},
        {"from = to", "x", 0.5, 0.5, 16, 20803, false},
        {"from = to = 0", "x", 0, 0, 16, 20803, false},
        {"from > to", "x", 1, 0, 16, 20803, false},
        {"N = 1", "x", 0, 1, 1, 20802, false},
        {"N = 2", "x", 0, 1, 2, 0, true},
        {"compile error", "x +", 0, 1, 16, 10406, false},
        {"unknown name", "y", 0, 1, 16, 10408, false},
        {"evaluation error in the first pass", "ln(x - 0.5)", 0, 1, 16, 10416, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VZCLEARWINDOW(graph);
        int16_t code = VZDRAWCURVE1(graph, c.text, "x", c.from, c.to, c.n, green, 0);
        // Expression codes are compared only with the lower bound 10400, so the 10406, 10408 and
        // 10416 in the table are not pinned exactly. The codes 0, 20802 and 20803 must match.
        if (c.code >= 10400 && c.code < 10500)
            EXPECT_GE(code, 10400);
        else
            EXPECT_EQ(code, c.code);
        EXPECT_EQ(green_pixels() > 0, c.drawn);
    }
}

TEST_F(PlotExports, CurvePutsThePenColorBackAndLeavesTheStyle) {
    VZGRAPHCOLOR(graph, 0x123456);
    VZSETRANGES(graph, 0, 3, -10, 10);
    VZSETSCALES(graph);
    EXPECT_EQ(VZDRAWCURVE1(graph, "tan(x)", "x", 0, 3, 64, green, 0), 0);
    // The curve was drawn in green, so finding 0x123456 here shows that the colour argument held
    // for that one call only.
    EXPECT_EQ(record(graph).pen.color, 0x123456u);
    EXPECT_GT(green_pixels(), 100);
}

TEST_F(PlotExports, ConstantFitsToAThousandthAndDrawsAxes) {
    EXPECT_EQ(VZDRAWCURVE1(graph, "2", "x", -1, 1, 8, green, 3), 0);
    // A constant has no height of its own, so the fit widens it by a thousandth on each side: 2
    // becomes 1.999 to 2.001, which keeps low below high.
    EXPECT_NEAR(record(graph).grap.low[1], 1.999, 1e-12);
    EXPECT_NEAR(record(graph).grap.high[1], 2.001, 1e-12);
    EXPECT_GT(green_pixels(), 50);
}

TEST_F(PlotExports, ParametricCurves) {
    // With x limited to 0 to 1, only the right half of this circle lies inside the ranges, and
    // that half alone must give the 100 pixels.
    EXPECT_EQ(VZDRAWCURVE2(graph, "cos(t)", "sin(t)", "t", 0, 6.28, 64, green, 0), 0);
    EXPECT_GT(green_pixels(), 100);
    // The first failing component ends the call before anything is drawn.
    VZCLEARWINDOW(graph);
    // The first component is valid here and the second is not; in the next call only the third
    // fails. Both calls share the clear above and the zero count below, so neither may draw its
    // good components.
    EXPECT_GE(VZDRAWCURVE2(graph, "cos(t)", "sin(", "t", 0, 6.28, 64, green, 0), 10400);
    EXPECT_GE(VZDRAWCURVE3(graph, "t", "t", "t +", "t", 0, 1, 16, green, 0), 10400);
    EXPECT_EQ(green_pixels(), 0);
    EXPECT_EQ(VZDRAWCURVE3(graph, "t", "t", "t", "t", 0, 1, 16, green, 3), 0);
    EXPECT_TRUE(record(graph).grap.space_view);
    EXPECT_GT(green_pixels(), 10);
}

double procedure_x, procedure_y, procedure_z;
// Follows the protocol for plane and space curves: the coordinates go into variables whose
// addresses the caller passes along with the function, and the result says whether the point is
// valid. The comparison converts to 1 or 0, so t from 2.5 to 3.5 counts as invalid although the
// coordinates are still written.
double circle_with_a_gap(double t) {
    procedure_x = std::cos(t);
    procedure_y = std::sin(t);
    procedure_z = t;
    return std::fabs(t - 3) > 0.5;
}

TEST_F(PlotExports, CallerFunctionCurves) {
    EXPECT_EQ(VZDRAWCURVEFUNC1(
                  graph, [](double x) { return x * x; }, 0, 1, 16, green, 0),
              0);
    EXPECT_GT(green_pixels(), 50);

    VZCLEARWINDOW(graph);
    // Three units now span 200 columns and 150 rows. The point at t = 3 therefore falls near
    // column 34, row 68, and the origin at column 100, row 75, which is where the two scanned
    // boxes below lie. Changing these ranges means moving the boxes too.
    VZSETRANGES(graph, -1.5, 1.5, -1.5, 1.5);
    VZSETSCALES(graph);
    EXPECT_EQ(VZDRAWCURVEFUNC2(graph, circle_with_a_gap, &procedure_x, &procedure_y, 0, 6.28, 64,
                               green, 0),
              0);
    EXPECT_GT(green_pixels(), 100);
    // The gap around t = 3 (x = -0.99, y = 0.14) stays empty.
    int gap = 0;
    for (int y = 60; y < 70; ++y)
        for (int x = 0; x < 40; ++x) gap += shown(graph, x, y) == green;
    EXPECT_EQ(gap, 0);
    // No stray line to or from the origin, where an invalid point has no place.
    int centre = 0;
    for (int y = 65; y < 85; ++y)
        for (int x = 90; x < 110; ++x) centre += shown(graph, x, y) == green;
    EXPECT_EQ(centre, 0);

    EXPECT_EQ(VZDRAWCURVEFUNC3(graph, circle_with_a_gap, &procedure_x, &procedure_y, &procedure_z,
                               0, 6.28, 64, green, 1),
              0);
    // The earlier calls in this test plotted in the plane, so this checks that the space curve
    // called with option 1 switched the view.
    EXPECT_TRUE(record(graph).grap.space_view);
}

TEST_F(PlotExports, CallerFunctionThatFailsAbandonsTheCurve) {
    // With 16 samples over 0 to 1 the step is 1/15, so the first eight values succeed and the
    // error comes at about 8/15. Those eight good samples must not be drawn.
    int16_t code = VZDRAWCURVEFUNC1(graph, failing_function, 0, 1, 16, green, 0);
    EXPECT_GE(code, 10400);
    EXPECT_EQ(green_pixels(), 0);
}

// Caller code that closes the plot's graph, or draws on another one, while the plot runs.
VZGRAPH g_closing = nullptr;
// Clearing the handle makes the close happen once, at the first x past 0.5; later calls just
// return x. The null handle also tells the test that the close took place.
double closes_the_graph(double x) {
    if (x > 0.5 && g_closing) {
        VZCLOSEGRAPH(g_closing);
        g_closing = nullptr;
    }
    return x;
}
VZGRAPH g_other = nullptr;
// Uses the other graph at every sample, so the plot has to find its way back to its own graph each
// time.
double draws_on_another_graph(double x) {
    VZDRAWABS(g_other, x, x);
    return x;
}

TEST_F(PlotExports, CallerCodeThatClosesOrSwitchesGraphs) {
    g_closing = open(100, 100, 0);
    ASSERT_NE(g_closing, nullptr);
    // The callback sets g_closing to null during the plot, so the test keeps the handle in a
    // variable of its own.
    VZGRAPH closing = g_closing;
    // The graph is gone when the callback returns, and the plot reports that with -1. The test
    // must not close this graph again.
    EXPECT_EQ(VZDRAWCURVEFUNC1(closing, closes_the_graph, 0, 1, 16, green, 0), -1);
    EXPECT_EQ(g_closing, nullptr); // closed; the plot stopped without touching it again

    g_other = open(50, 50, 0, 300, 0);
    ASSERT_NE(g_other, nullptr);
    EXPECT_EQ(VZDRAWCURVEFUNC1(graph, draws_on_another_graph, 0, 1, 16, green, 0), 0);
    EXPECT_GT(green_pixels(), 50); // drawn on its own graph all the same
    VZCLOSEGRAPH(g_other);
}

TEST_F(PlotExports, SamplerFillsAxesAndValues) {
    // Array elements count from 1, so element i holds the sample at (i - 1) / 4 of the way: x * x
    // gives 0, 0.0625, 0.25, 0.5625 and 1.
    VZARRAY x = VZNEWARRAY1(5), v = VZNEWARRAY1(5);
    EXPECT_EQ(VZSAMPLEFUNCTION1("x * x", "x", 0, 1, x, v, 5), 0);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_NEAR(VZGETARRAY1(x, int16_t(i)), (i - 1) / 4.0, 1e-15);
        EXPECT_NEAR(VZGETARRAY1(v, int16_t(i)), std::pow((i - 1) / 4.0, 2), 1e-15);
    }
    // N = 0 writes nothing; N = 1 samples the single point at "from".
    VZSETARRAY1(x, 1, 42);
    EXPECT_EQ(VZSAMPLEFUNCTION1("x", "x", 7, 9, x, v, 0), 0);
    EXPECT_EQ(VZGETARRAY1(x, 1), 42);
    EXPECT_EQ(VZSAMPLEFUNCTION1("x + 1", "x", 7, 9, x, v, 1), 0);
    EXPECT_EQ(VZGETARRAY1(x, 1), 7);
    EXPECT_EQ(VZGETARRAY1(v, 1), 8);
    // A failing evaluation leaves 0 and sampling goes on; its code is returned.
    EXPECT_GE(VZSAMPLEFUNCTION1("ln(x)", "x", -1, 1, x, v, 5), 10400);
    EXPECT_EQ(VZGETARRAY1(v, 1), 0);
    EXPECT_NEAR(VZGETARRAY1(v, 5), 0, 1e-15); // ln 1
    EXPECT_NEAR(VZGETARRAY1(x, 4), 0.5, 1e-15);
    VZDISPOSEARRAY(x);
    VZDISPOSEARRAY(v);
}

TEST_F(PlotExports, GridSamplers) {
    VZARRAY x = VZNEWARRAY1(3), y = VZNEWARRAY1(4), z = VZNEWARRAY1(2);
    VZARRAY v2 = VZNEWARRAY2(3, 4), v3 = VZNEWARRAY3(3, 4, 2);
    // Steps of 1 on each axis with weights 1 and 10 give each node a value of its own, so swapped
    // indices or a wrong stride cannot pass. Node (3, 4) holds 2 + 10 * 3 = 32.
    EXPECT_EQ(VZSAMPLEFUNCTION2("x + 10 * y", "x", "y", 0, 2, 0, 3, x, y, v2, 3, 4), 0);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 4; ++j)
            EXPECT_NEAR(VZGETARRAY2(v2, int16_t(i), int16_t(j)), (i - 1) + 10 * (j - 1), 1e-12);
    EXPECT_EQ(VZGETARRAY1(y, 4), 3);
    EXPECT_EQ(VZSAMPLEFUNCTION3("x + 10 * y + 100 * z", "x", "y", "z", 0, 2, 0, 3, 5, 6, x, y, z,
                                v3, 3, 4, 2),
              0);
    // The last node is x = 2, y = 3, z = 6. The next check takes x = 0, y = 1, z = 5, which gives
    // 510.
    EXPECT_NEAR(VZGETARRAY3(v3, 3, 4, 2), 2 + 30 + 600, 1e-12);
    EXPECT_NEAR(VZGETARRAY3(v3, 1, 2, 1), 10 + 500, 1e-12);
    EXPECT_EQ(VZGETARRAY1(z, 2), 6);
    // Wrong shapes: plain codes, nothing recorded.
    EXPECT_EQ(VZSAMPLEFUNCTION2("x", "x", "y", 0, 1, 0, 1, x, y, v3, 3, 4), 20804);
    EXPECT_EQ(VZSAMPLEFUNCTION2("x", "x", "y", 0, 1, 0, 1, x, y, v2, 4, 4), 20802);
    EXPECT_FALSE(core::error_flag());
    VZDISPOSEARRAY(x);
    VZDISPOSEARRAY(y);
    VZDISPOSEARRAY(z);
    VZDISPOSEARRAY(v2);
    VZDISPOSEARRAY(v3);
}

// A grid of more points than one evaluated block, whose rows cross the blocks' borders:
// every value where it belongs.
TEST_F(PlotExports, GridSamplerAcrossBlocks) {
    // That makes 1480 points. Since x stays below 1000, x + 1000 * y differs at every node, and a
    // value stored at the wrong place cannot match by chance.
    const int nx = 40, ny = 37;
    VZARRAY x = VZNEWARRAY1(nx), y = VZNEWARRAY1(ny), v = VZNEWARRAY2(nx, ny);
    ASSERT_EQ(VZSAMPLEFUNCTION2("x + 1000 * y", "x", "y", 0, nx - 1, 0, ny - 1, x, y, v,
                                int16_t(nx), int16_t(ny)),
              0);
    // Mismatches are summed so that a misplaced block gives one failure instead of hundreds. The
    // comparison is exact because the expected value comes from the stored axis values by the same
    // formula.
    int wrong = 0;
    for (int i = 1; i <= nx; ++i)
        for (int j = 1; j <= ny; ++j)
            wrong += VZGETARRAY2(v, int16_t(i), int16_t(j)) !=
                     VZGETARRAY1(x, int16_t(i)) + 1000 * VZGETARRAY1(y, int16_t(j));
    EXPECT_EQ(wrong, 0);
    VZDISPOSEARRAY(x);
    VZDISPOSEARRAY(y);
    VZDISPOSEARRAY(v);
}

TEST_F(PlotExports, SamplerCompilesWithTheParametersOfTheGraphItIsGiven) {
    VZADDPARALIST(graph, "a", 3);
    VZARRAY x = VZNEWARRAY1(2), y = VZNEWARRAY1(2), v = VZNEWARRAY2(2, 2);
    // Calls the sampler beneath the export, because VZSAMPLEFUNCTION2 takes no graph and so cannot
    // reach the parameter a.
    EXPECT_EQ(draw::sample_function2(&record(graph), "a * x", "x", "y", 1, 2, 0, 1,
                                     exports::array_of(x), exports::array_of(y),
                                     exports::array_of(v), 2, 2),
              0);
    // The second x is 2 and a is 3, so the value is 6 whatever y is.
    EXPECT_EQ(VZGETARRAY2(v, 2, 1), 6);
    // Without a graph, as the export samples, there are no parameters.
    EXPECT_GE(draw::sample_function2(nullptr, "a * x", "x", "y", 1, 2, 0, 1, exports::array_of(x),
                                     exports::array_of(y), exports::array_of(v), 2, 2),
              10400);
    EXPECT_GE(VZSAMPLEFUNCTION2("a * x", "x", "y", 1, 2, 0, 1, x, y, v, 2, 2), 10400);
    // A contour map of an expression samples with its graph's parameters.
    EXPECT_EQ(VZDRAWCONTOURS(graph, "a * x + y", "x", "y", 0, 1, 0, 1, 4, 4, 3, 0, 4, 1, 0, 3), 0);
    VZDISPOSEARRAY(x);
    VZDISPOSEARRAY(y);
    VZDISPOSEARRAY(v);
}

TEST_F(PlotExports, PointPlotsAndHistogramsDraw) {
    VZARRAY x = VZNEWARRAY1(3), y = VZNEWARRAY1(3), v = VZNEWARRAY2(3, 3);
    // The axes run 1, 2, 3, partly outside the fixture's ranges, and the grid values i + j run
    // from 2 to 6.
    for (int i = 1; i <= 3; ++i) {
        VZSETARRAY1(x, int16_t(i), i);
        VZSETARRAY1(y, int16_t(i), i);
        for (int j = 1; j <= 3; ++j) VZSETARRAY2(v, int16_t(i), int16_t(j), i + j);
    }
    EXPECT_EQ(VZDRAWARRAY1(graph, x, y, 3, 12, green, 1), 0);
    EXPECT_GT(green_pixels(), 20);
    VZCLEARWINDOW(graph);
    EXPECT_EQ(VZDRAWHISTOGRAM1(graph, x, y, 3, 0.8, -0.5, green, 1), 0);
    EXPECT_GT(green_pixels(), 1000); // filled bars
    VZCLEARWINDOW(graph);
    // Fixes the starting view, so that the difference between the two calls below comes from their
    // last argument: 0 leaves the plane view and shows nothing, 1 makes the blocks visible.
    VZSETVIEW2D(graph);
    EXPECT_EQ(VZDRAWHISTOGRAM2(graph, x, y, v, 3, 3, 0.8, 0.8, green, 0), 0);
    EXPECT_EQ(green_pixels(), 0); // a plane view shows no blocks
    EXPECT_EQ(VZDRAWHISTOGRAM2(graph, x, y, v, 3, 3, 0.8, 0.8, green, 1), 0);
    EXPECT_GT(green_pixels(), 500);
    VZCLEARWINDOW(graph);
    EXPECT_EQ(VZDRAWARRAY2(graph, x, y, v, 3, 3, 17, green, 1), 0);
    EXPECT_EQ(VZDRAWARRAY3(graph, x, y, y, 3, 10, green, 1), 0);
    // Nothing is cleared between the two stick plots above, so this count covers both together.
    EXPECT_GT(green_pixels(), 20);
    VZDISPOSEARRAY(x);
    VZDISPOSEARRAY(y);
    VZDISPOSEARRAY(v);
}

TEST_F(PlotExports, BadInput) {
    VZARRAY a = VZNEWARRAY1(3), b = VZNEWARRAY1(3), grid = VZNEWARRAY2(3, 3);
    double px = 0, py = 0;
    // The calls run while the table is being built, in the order written, and the loop afterwards
    // only compares stored results. Rows without a graph expect 0 even with null functions or
    // arrays, so the graph is checked before the other arguments: a null function gives 20804 only
    // when there is a graph.
    struct Case {
        const char* name;
        int16_t result, code;
    } cases[] = {
        {"curve, no graph", VZDRAWCURVE1(nullptr, "x", "x", 0, 1, 16, green, 3), 0},
        {"curve 2, no graph", VZDRAWCURVE2(nullptr, "t", "t", "t", 0, 1, 16, green, 3), 0},
        {"curve 3, no graph", VZDRAWCURVE3(nullptr, "t", "t", "t", "t", 0, 1, 16, green, 3), 0},
        {"func 1, no graph", VZDRAWCURVEFUNC1(nullptr, nullptr, 0, 1, 16, green, 3), 0},
        {"func 2, no graph", VZDRAWCURVEFUNC2(nullptr, nullptr, nullptr, nullptr, 0, 1, 16, 0, 3),
         0},
        {"func 3, no graph",
         VZDRAWCURVEFUNC3(nullptr, nullptr, nullptr, nullptr, nullptr, 0, 1, 16, 0, 3), 0},
        {"array 1, no graph", VZDRAWARRAY1(nullptr, a, b, 3, 1, green, 3), 0},
        {"array 2, no graph", VZDRAWARRAY2(nullptr, a, b, grid, 3, 3, 1, green, 3), 0},
        {"array 3, no graph", VZDRAWARRAY3(nullptr, a, b, a, 3, 1, green, 3), 0},
        {"histogram 1, no graph", VZDRAWHISTOGRAM1(nullptr, a, b, 3, 1, 0, green, 3), 0},
        {"histogram 2, no graph", VZDRAWHISTOGRAM2(nullptr, a, b, grid, 3, 3, 1, 1, green, 3), 0},
        {"null texts", int16_t(VZDRAWCURVE1(graph, nullptr, nullptr, 0, 1, 16, green, 0) != 0), 1},
        {"null function", VZDRAWCURVEFUNC1(graph, nullptr, 0, 1, 16, green, 0), 20804},
        {"null variable", VZDRAWCURVEFUNC2(graph, circle_with_a_gap, &px, nullptr, 0, 1, 16, 0, 0),
         20804},
        {"null z", VZDRAWCURVEFUNC3(graph, circle_with_a_gap, &px, &py, nullptr, 0, 1, 16, 0, 0),
         20804},
        {"negative count", VZDRAWCURVE1(graph, "x", "x", 0, 1, -5, green, 0), 20802},
        {"NaN range", VZDRAWCURVE1(graph, "x", "x", std::nan(""), 1, 16, green, 0), 20803},
        {"sampler, null arrays", VZSAMPLEFUNCTION1("x", "x", 0, 1, nullptr, nullptr, 3), 20804},
        {"sampler, count past the arrays", VZSAMPLEFUNCTION1("x", "x", 0, 1, a, b, 32767), 20802},
        {"sampler 3, 2D values",
         VZSAMPLEFUNCTION3("x", "x", "y", "z", 0, 1, 0, 1, 0, 1, a, a, a, grid, 1, 1, 1), 20804},
        {"array 1, null arrays", VZDRAWARRAY1(graph, nullptr, nullptr, 3, 1, green, 0), 20804},
        {"array 1, huge count", VZDRAWARRAY1(graph, a, b, 32767, 1, green, 0), 20802},
        {"array 2, 1D values", VZDRAWARRAY2(graph, a, b, a, 3, 3, 1, green, 0), 20804},
        {"array 3, 2D z", VZDRAWARRAY3(graph, a, b, grid, 3, 1, green, 0), 20804},
        {"histogram 1, count 0", VZDRAWHISTOGRAM1(graph, a, b, 0, 1, 0, green, 0), 20802},
        {"histogram 2, null values", VZDRAWHISTOGRAM2(graph, a, b, nullptr, 3, 3, 1, 1, green, 0),
         20804},
        {"histogram 2, negative count", VZDRAWHISTOGRAM2(graph, a, b, grid, -1, 3, 1, 1, green, 0),
         20802},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // For the null texts row the result was reduced to 0 or 1 beforehand, so that row requires
        // some nonzero code, not a particular one.
        EXPECT_EQ(c.result, c.code);
    }
    VZDISPOSEARRAY(a);
    VZDISPOSEARRAY(b);
    VZDISPOSEARRAY(grid);
}

TEST_F(PlotExports, LongCurveIsServedInFull) {
    // Far more samples than a 16-bit sample store held.
    EXPECT_EQ(VZDRAWCURVE1(graph, "sin(30 * x)", "x", 0, 1, 30000, green, 0), 0);
    EXPECT_GT(green_pixels(), 100);
    // Leaves 1000 bytes to allocate, too few for 30000 samples even at one byte each. The check
    // that follows is non-fatal, so the limits are reset even when it fails and later tests do not
    // inherit the budget.
    fenwin::heap::set_budget(fenwin::heap::used_memory() + 1000);
    EXPECT_EQ(VZDRAWCURVE1(graph, "x", "x", 0, 1, 30000, green, 0), 1); // no room: its code
    fenwin::heap::reset_limits();
}

TEST_F(PlotExports, PlotsWithoutRoomReturnTheirCodeAndDrawNothing) {
    VZARRAY x = VZNEWARRAY1(3), y = VZNEWARRAY1(3), grid = VZNEWARRAY2(3, 3);
    for (int16_t i = 1; i <= 3; ++i) {
        VZSETARRAY1(x, i, i);
        VZSETARRAY1(y, i, i);
        for (int16_t j = 1; j <= 3; ++j) VZSETARRAY2(grid, i, j, i + j);
    }
    struct Case {
        const char* name;
        // Stored as a callable because each plot runs twice, first without memory and then with
        // it.
        std::function<int16_t()> plot;
        int16_t code;
    } cases[] = {
        {"bars: no room for a bar's corners",
         [&] { return VZDRAWHISTOGRAM1(graph, x, y, 3, 0.8, -0.5, green, 1); }, 10601},
        {"blocks: no room for the transposed copy",
         [&] { return VZDRAWHISTOGRAM2(graph, x, y, grid, 3, 3, 0.5, 0.5, green, 1); }, 24006},
        {"sticks: no room for the transposed copy",
         [&] { return VZDRAWARRAY2(graph, x, y, grid, 3, 3, 12, green, 1); }, 24006},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A block or stick plot may leave the graph in another view, so each case starts again
        // from the plane view. This and the clear come before the budget so that only the plot
        // itself runs short.
        VZSETVIEW2D(graph);
        VZCLEARWINDOW(graph);
        // The budget equals what is already in use, so the first further allocation fails.
        fenwin::heap::set_budget(fenwin::heap::used_memory());
        EXPECT_EQ(c.plot(), c.code);
        fenwin::heap::reset_limits();
        EXPECT_EQ(green_pixels(), 0);
        EXPECT_EQ(c.plot(), 0); // with room the same plot draws
        EXPECT_GT(green_pixels(), 0);
    }
    VZDISPOSEARRAY(x);
    VZDISPOSEARRAY(y);
    VZDISPOSEARRAY(grid);
}

// A symbol code out of range shows the debug box in the middle of a point plot. When the
// box's loop (here its responder) changes the graph, the plot stops there and leaves the
// pen as the change made it; left alone, the plot goes on and puts the pen colour back.
TEST_F(PlotExports, PointPlotLeavesAGraphChangedDuringTheDebugBox) {
    VZARRAY x = VZNEWARRAY1(2), y = VZNEWARRAY1(2), v = VZNEWARRAY2(2, 2);
    for (int i = 1; i <= 2; ++i) {
        VZSETARRAY1(x, int16_t(i), i);
        VZSETARRAY1(y, int16_t(i), i);
        for (int j = 1; j <= 2; ++j) VZSETARRAY2(v, int16_t(i), int16_t(j), i + j);
    }
    const struct {
        const char* name;
        std::function<int16_t()> plot;
    } plots[] = {
        {"VZDRAWARRAY1", [&] { return VZDRAWARRAY1(graph, x, y, 2, -3, green, 0); }},
        {"VZDRAWARRAY2", [&] { return VZDRAWARRAY2(graph, x, y, v, 2, 2, -3, green, 0); }},
        {"VZDRAWARRAY3", [&] { return VZDRAWARRAY3(graph, x, y, y, 2, -3, green, 0); }},
    };
    // Debug mode belongs to the library and not to the graph, so it is remembered here and put
    // back after the loops.
    const bool debug_mode = core::library_state().debug_mode;
    SETDEBUGMODE(1);
    for (const auto& p : plots) {
        for (bool restyle : {false, true}) {
            SCOPED_TRACE(std::string(p.name) + (restyle ? ", restyled in the box" : ""));
            VZSKORPSTYLE(graph, 1);
            // The colour comes after the style so that the pen holds 0x123456 when the plot
            // starts, whatever the style call does to it.
            VZGRAPHCOLOR(graph, 0x123456);
            std::uint32_t left_by_box = 0;
            int boxes = 0;
            // The responder captures this pass's local variables by reference. It must be removed
            // before they go out of scope, which is why it is cleared straight after the plot.
            fenwin::set_modal_responder([&](const fenwin::ModalRequest&) {
                // The increment comes first in the condition, so every box is counted, while the
                // restyling happens in the first box only.
                if (boxes++ == 0 && restyle) {
                    VZSKORPSTYLE(graph, 2);
                    left_by_box = record(graph).pen.color;
                }
                fenwin::ModalAnswer answer;
                answer.button = fenwin::IDYES;
                return answer;
            });
            const int16_t code = p.plot();
            fenwin::set_modal_responder({});
            if (restyle) {
                EXPECT_EQ(boxes, 1) << "the plot stops at the first box";
                EXPECT_EQ(code, -1);
                // If the box had left 0x123456, the next check could not tell a pen left alone
                // from one put back to its old colour.
                EXPECT_NE(left_by_box, 0x123456u);
                EXPECT_EQ(record(graph).pen.color, left_by_box);
            } else {
                // The plots have 2, 4 and 2 points, so 2 is the lower bound that fits all three.
                EXPECT_GE(boxes, 2) << "one box per point";
                EXPECT_EQ(code, 0);
                EXPECT_EQ(record(graph).pen.color, 0x123456u);
            }
        }
    }
    SETDEBUGMODE(debug_mode);
    VZDISPOSEARRAY(x);
    VZDISPOSEARRAY(y);
    VZDISPOSEARRAY(v);
}

} // namespace
} // namespace fenplot::testing
