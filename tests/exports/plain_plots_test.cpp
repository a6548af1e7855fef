// The plots of caller arrays (fenplot_plot.h) on headless graphs: each against the numbered
// export that draws the same picture (same pixels), past the numbered arrays' cap, with
// holes, and with bad or overflowing sizes.

#include "window/graph_fixture.h"

#include "draw/plain_plots.h"

#include <fenplot_eval.h>
#include <fenplot_plot.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace fenplot::testing {
namespace {

// Draws the same picture by two routes on headless graphs of 320 by 240 pixels and compares the
// results pixel by pixel. The reference is a numbered export, an equivalent plot call or a curve
// drawn by hand. A test gets its graphs from the fixture class, checks the code each drawing
// returns, and usually counts pixels in the pen's colour as well, because two blank graphs would
// also differ in no pixel. The remaining tests look at single pixels or rows, limit the library
// heap during a draw, or expect a given error code and an untouched white graph.
constexpr int width = 320;
constexpr int height = 240;
constexpr std::uint32_t plot_color = 0x00c000;
constexpr std::uint32_t under_color = 0xc00000;

// Splits a packed colour whose lowest byte is the first component: 0xc00000 becomes FENPLOT_RGB(0,
// 0, 0xc0). All other style fields stay zero. A second colour of 0 counts as not given, so black
// cannot be asked for through this helper.
fenplot_style color_style(std::uint32_t color, std::uint32_t second = 0) {
    fenplot_style style{};
    style.color = FENPLOT_RGB(color & 0xff, (color >> 8) & 0xff, (color >> 16) & 0xff);
    if (second)
        style.second_color =
            FENPLOT_RGB(second & 0xff, (second >> 8) & 0xff, (second >> 16) & 0xff);
    return style;
}

class PlainPlots : public GraphTest {
protected:
    // A graph drawing into its memory bitmap, dark on white.
    VZGRAPH fresh() {
        // The caller owns the graph and closes it with VZCLOSEGRAPH. The size has to stay width by
        // height, because the pixel helpers below scan exactly that area.
        VZGRAPH graph = open(width, height, 2);
        VZSKORPSTYLE(graph, 1);
        VZCLEARWINDOW(graph);
        return graph;
    }
    // The numbered graph set up as the frame of fenplot_plot.h sets a fresh one up.
    VZGRAPH numbered(const char* title) {
        VZGRAPH graph = fresh();
        // These parameters have to be in place before anything is drawn: the pixel comparisons
        // hold only while they give the same frame as the plot calls set up for themselves.
        VZSETGRAPHPARAM(graph, 131, 3);
        VZSETGRAPHPARAM(graph, 130, 2);
        VZSETGRAPHPARAM(graph, 143, 1);
        if (title) VZSETTITLESTRING(graph, 7, title);
        return graph;
    }
    static int count_color(VZGRAPH graph, std::uint32_t color) {
        return count_held(graph, 1, color, width, height);
    }
    // Each comparison yields 0 or 1 and is added up, so the result is the number of positions that
    // differ, from 0 for the same picture to 320 * 240 = 76800. How far two colours are apart does
    // not count.
    static int differing_pixels(VZGRAPH a, VZGRAPH b) {
        int differ = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) differ += held(a, 1, x, y) != held(b, 1, x, y);
        return differ;
    }
};

// A numbered array of the values.
VZARRAY array_of(const std::vector<double>& values) {
    // Size and indices are 16-bit, so this works for at most 32767 values. The caller disposes of
    // the array.
    VZARRAY array = VZNEWARRAY1(std::int16_t(values.size()));
    for (std::size_t k = 0; k < values.size(); ++k)
        VZSETARRAY1(array, std::int16_t(k + 1), values[k]);
    return array;
}

TEST_F(PlainPlots, CurveHasThePixelsOfTheNumberedLinePlot) {
    // 500 points draw segment by segment; 3000 (more than twice the width) by columns.
    for (int n : {500, 3000}) {
        // Names the point count in a failure message, since both rounds run the same checks.
        SCOPED_TRACE(n);
        std::vector<double> x(static_cast<std::size_t>(n)), y(static_cast<std::size_t>(n));
        for (int k = 0; k < n; ++k) {
            x[std::size_t(k)] = k * 0.01;
            // The fast sine moves 1.3 radians per point, so neighbouring points jump up and down.
            // With 3000 points on 320 columns, each column of the plot holds several of them, and
            // drawing by columns has to keep the lowest and highest to match.
            y[std::size_t(k)] = std::sin(k * 0.05) * 40 + std::sin(k * 1.3) * 7;
        }
        VZGRAPH theirs = numbered("Curve");
        VZARRAY xa = array_of(x), ya = array_of(y);
        ASSERT_EQ(VZDRAWARRAY1(theirs, xa, ya, std::int16_t(n), 10, plot_color, 3), 0);
        // The arrays can go before the comparison, which reads only the pixels already drawn.
        VZDISPOSEARRAY(xa);
        VZDISPOSEARRAY(ya);

        VZGRAPH ours = fresh();
        ASSERT_EQ(fenplot_set_title(ours, "Curve"), 0);
        const fenplot_style style = color_style(plot_color);
        ASSERT_EQ(fenplot_plot_curve(ours, x.data(), y.data(), x.size(), &style), 0);
        // Guards the next check: without it two empty graphs would pass as equal.
        EXPECT_GT(count_color(ours, plot_color), 300);
        EXPECT_EQ(differing_pixels(theirs, ours), 0);
        VZCLOSEGRAPH(theirs);
        VZCLOSEGRAPH(ours);
    }
}

TEST_F(PlainPlots, ContourAndSurfaceHaveThePixelsOfTheNumberedPlots) {
    // The two sizes differ so that a mix-up of the axes changes the picture instead of going
    // unnoticed.
    constexpr int nx = 40, ny = 30;
    std::vector<double> x(nx), y(ny), z(std::size_t(nx * ny));
    // These arrays serve both the contour and the surface below, so they are disposed of only at
    // the end of the test.
    VZARRAY xa = VZNEWARRAY1(nx), ya = VZNEWARRAY1(ny), va = VZNEWARRAY2(nx, ny);
    // The assignment inside the call stores one and the same double in the vector and in the
    // numbered array, so both routes start from identical values. x runs from -2 at i = 0 to -2 +
    // 4.0 * 39 / 39 = 2 at i = 39.
    for (int i = 0; i < nx; ++i)
        VZSETARRAY1(xa, std::int16_t(i + 1), x[i] = -2 + 4.0 * i / (nx - 1));
    for (int j = 0; j < ny; ++j)
        VZSETARRAY1(ya, std::int16_t(j + 1), y[j] = -1 + 3.0 * j / (ny - 1));
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            // A bump around (0, 0.5) on a slope along x. The exponential lies above 0 and at most
            // at 1, and the slope adds -0.2 to 0.2, so all values fall within the -0.2 to 1.2
            // given to the contour calls.
            const double v = std::exp(-x[i] * x[i] - (y[j] - 0.5) * (y[j] - 0.5)) + 0.1 * x[i];
            z[std::size_t(j * nx + i)] = v; // row-major: row j holds the values along x
            // The numbered array takes the x index first and counts from 1: for i = 1, j = 2 the
            // value goes to z[81] and to element (2, 3).
            VZSETARRAY2(va, std::int16_t(i + 1), std::int16_t(j + 1), v);
        }

    VZGRAPH theirs = numbered("Contours");
    ASSERT_EQ(VZDRAWCONTOURSARRAY(theirs, xa, ya, va, nx, ny, 9, -0.2, 1.2, 0, plot_color, 3), 0);
    VZGRAPH ours = fresh();
    fenplot_set_title(ours, "Contours");
    // under_color is there for the surface further down. The numbered contour call gets plot_color
    // only, so the pixel match also requires that the second colour leaves the contour lines
    // alone.
    const fenplot_style style = color_style(plot_color, under_color);
    ASSERT_EQ(
        fenplot_plot_contour(ours, x.data(), y.data(), z.data(), nx, ny, 9, -0.2, 1.2, &style), 0);
    EXPECT_GT(count_color(ours, plot_color), 300);
    EXPECT_EQ(differing_pixels(theirs, ours), 0);
    VZCLOSEGRAPH(theirs);
    VZCLOSEGRAPH(ours);

    // The surface's frame: independent scales, and the margins ours came out with.
    ours = fresh();
    // Ours is drawn first this time, because the reference graph takes over the margins this call
    // ends up with.
    ASSERT_EQ(fenplot_plot_surface(ours, x.data(), y.data(), z.data(), nx, ny, &style), 0);
    theirs = fresh();
    VZSETGRAPHPARAM(theirs, 131, 3);
    VZSETGRAPHPARAM(theirs, 130, 2);
    {
        const grap::GrapSettings& frame = record(ours).grap;
        grap::GrapSettings& g = record(theirs).grap;
        // Switched off so that the margins copied here stay in force when the reference is drawn.
        // Other margins would shift the whole surface and make the comparison meaningless.
        g.automatic_margins = false;
        g.margin_left = frame.margin_left;
        g.margin_right = frame.margin_right;
        g.margin_top = frame.margin_top;
        g.margin_bottom = frame.margin_bottom;
    }
    VZSETVIEW3D(theirs);
    ASSERT_EQ(VZDRAWSURFACEARRAY(theirs, xa, ya, va, nx, ny, 4, plot_color, under_color, 3), 0);
    EXPECT_GT(count_color(ours, plot_color), 300);
    // The same but for numbers left out where those of two axes would overlap: ours shows
    // the background where theirs shows a number.
    // (The numbers are black on white, smoothed: greys.)
    const std::uint32_t background = held(ours, 1, 0, 0);
    // True when all three bytes are equal: 0x808080 is grey, as are black and white, while
    // plot_color 0x00c000 is not.
    auto grey = [](std::uint32_t c) {
        return (c & 0xff) == ((c >> 8) & 0xff) && (c & 0xff) == ((c >> 16) & 0xff);
    };
    int left_out = 0, other = 0;
    // Within these loops x and y are pixel positions and hide the vectors of the same names.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t a = held(theirs, 1, x, y), b = held(ours, 1, x, y);
            if (a == b) continue;
            // The conditional picks the counter itself, and the increment applies to the one
            // picked. A pixel is put down to a missing number only if ours shows background and
            // theirs a grey; a difference in the surface colours lands in other.
            ++(b == background && grey(a) ? left_out : other);
        }
    EXPECT_EQ(other, 0);
    // The allowance is small beside the 76800 pixels of the graph, so a few missing numbers pass
    // but a missing axis full of them should not.
    EXPECT_LT(left_out, 400);
    VZCLOSEGRAPH(theirs);
    VZCLOSEGRAPH(ours);
    VZDISPOSEARRAY(xa);
    VZDISPOSEARRAY(ya);
    VZDISPOSEARRAY(va);
}

TEST_F(PlainPlots, HistogramHasThePixelsOfTheNumberedBarChart) {
    // 7 samples into 4 bins over 0..4: counts 1, 2, 3, 1 (the top edge is in the last bin).
    const std::vector<double> samples = {0.5, 1.2, 1.9, 2.1, 2.5, 2.9, 4.0};
    const std::vector<double> edges = {0, 1, 2, 3, 4};
    VZGRAPH theirs = numbered(nullptr);
    // The frame is built by hand to fit the data: 0 to 4 covers the edges, and 3 is the largest
    // count.
    VZSETRANGES(theirs, 0, 4, 0, 3);
    VZSETSCALES(theirs);
    VZDRAWAXES(theirs);
    VZLABELAXES(theirs);
    // The x values are the lower edges of the four bins, the y values their counts.
    VZARRAY xa = array_of({0, 1, 2, 3}), ya = array_of({1, 2, 3, 1});
    ASSERT_EQ(VZDRAWHISTOGRAM1(theirs, xa, ya, 4, 1.0, 0.0, plot_color, 0), 0);
    VZDISPOSEARRAY(xa);
    VZDISPOSEARRAY(ya);

    const fenplot_style style = color_style(plot_color);
    // The bin-count form makes bins (4 - 0.5) / 4 = 0.875 wide, starting at 0.5. The samples then
    // count 2, 2, 2, 1 instead of 1, 2, 3, 1, which is why that round checks only that bars were
    // drawn.
    for (bool by_edges : {true, false}) {
        SCOPED_TRACE(by_edges ? "edges" : "bin count");
        VZGRAPH ours = fresh();
        ASSERT_EQ(by_edges
                      ? fenplot_plot_histogram_edges(ours, samples.data(), samples.size(),
                                                     edges.data(), edges.size(), &style)
                      : fenplot_plot_histogram(ours, samples.data(), samples.size(), 4, &style),
                  0);
        EXPECT_GT(count_color(ours, plot_color), 1000);
        // Bins by count span the samples' range (0.5..4), so only the edges match exactly.
        if (by_edges) {
            EXPECT_EQ(differing_pixels(theirs, ours), 0);
        }
        VZCLOSEGRAPH(ours);
    }
    VZCLOSEGRAPH(theirs);
}

TEST_F(PlainPlots, ExpressionFormsDrawTheirSampledArrays) {
    constexpr std::size_t nx = 50, ny = 40, n = 300;
    std::vector<double> x(nx), y(ny), z(nx * ny), cx(n), cy(n);
    for (std::size_t i = 0; i < nx; ++i) x[i] = -2 + 4.0 * double(i) / (nx - 1);
    // The last sample is set to the range's end outright, so rounding in the formula cannot move
    // it. The same is done for y below.
    x[nx - 1] = 2;
    for (std::size_t j = 0; j < ny; ++j) y[j] = -1 + 3.0 * double(j) / (ny - 1);
    y[ny - 1] = 2;
    for (std::size_t j = 0; j < ny; ++j)
        for (std::size_t i = 0; i < nx; ++i) z[j * nx + i] = x[i] * x[i] - y[j];
    for (std::size_t k = 0; k < n; ++k) {
        // The step is 2.99 / 299, about 0.01, so cx[k] is about 0.01 * (k + 1) and the logarithm
        // crosses zero near k = 99. Matching pixels need the same samples as the expression form
        // takes from 0.01 to 3.
        cx[k] = 0.01 + double(k) * ((3.0 - 0.01) / (n - 1));
        cy[k] = std::log(cx[k]);
    }
    const fenplot_style style = color_style(plot_color, under_color);
    // Pairs the two ways to draw one picture. The functions refer to the vectors and the style
    // above by reference, so those have to outlive the loop over the cases.
    struct Case {
        const char* name;
        std::function<int(VZGRAPH)> expression, arrays;
    } cases[] = {
        {"curve",
         [&](VZGRAPH g) { return fenplot_plot_curve_expr(g, "ln(t)", "t", 0.01, 3, n, &style); },
         [&](VZGRAPH g) { return fenplot_plot_curve(g, cx.data(), cy.data(), n, &style); }},
        {"contour",
         [&](VZGRAPH g) {
             return fenplot_plot_contour_expr(g, "x^2 - y", "x", "y", -2, 2, -1, 2, nx, ny, 7, 0, 0,
                                              &style);
         },
         [&](VZGRAPH g) {
             return fenplot_plot_contour(g, x.data(), y.data(), z.data(), nx, ny, 7, 0, 0, &style);
         }},
        {"surface",
         [&](VZGRAPH g) {
             return fenplot_plot_surface_expr(g, "x^2 - y", "x", "y", -2, 2, -1, 2, nx, ny, &style);
         },
         [&](VZGRAPH g) {
             return fenplot_plot_surface(g, x.data(), y.data(), z.data(), nx, ny, &style);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VZGRAPH a = fresh(), b = fresh();
        ASSERT_EQ(c.expression(a), 0);
        ASSERT_EQ(c.arrays(b), 0);
        // The expression form must have drawn something before equality with the array form says
        // anything.
        EXPECT_GT(count_color(a, plot_color), 200);
        EXPECT_EQ(differing_pixels(a, b), 0);
        VZCLOSEGRAPH(a);
        VZCLOSEGRAPH(b);
    }
    // Where the expression fails the curve breaks; where it fails everywhere nothing is drawn.
    VZGRAPH graph = fresh();
    // 101 samples over -1 to 1 lie 0.02 apart. The first 50 are negative and have no root; the
    // curve starts at sample 50, where x is 0. A partly failing expression still returns 0.
    EXPECT_EQ(fenplot_plot_curve_expr(graph, "sqrt(x)", "x", -1, 1, 101, &style), 0);
    EXPECT_GT(count_color(graph, plot_color), 50);
    VZCLOSEGRAPH(graph);
    graph = fresh();
    // Here x - 5 stays between -6 and -4, so no sample has a value and the call returns an error
    // instead of an empty plot.
    EXPECT_GT(fenplot_plot_curve_expr(graph, "sqrt(x - 5)", "x", -1, 1, 101, &style), 10400);
    const int compile_error =
        fenplot_plot_contour_expr(graph, "x +", "x", "y", 0, 1, 0, 1, 10, 10, 3, 0, 0, &style);
    EXPECT_GT(compile_error, 10400);
    // The code returned and the code kept as the last error must agree, so a caller may use
    // either.
    EXPECT_EQ(fenplot_last_error_code(), compile_error);
    // Covers both refused calls above, as they share this graph.
    EXPECT_EQ(count_color(graph, plot_color), 0);
    VZCLOSEGRAPH(graph);
}

TEST_F(PlainPlots, DenseCurveHasThePixelsOfEverySegment) {
    // 10^5 points of a random walk over 320 columns, drawn by columns and segment by segment.
    std::mt19937 random(26);
    std::normal_distribution<double> step;
    std::vector<double> x(100000), y(x.size());
    double at = 0;
    for (std::size_t k = 0; k < x.size(); ++k) {
        x[k] = double(k);
        // The step is added to at first and the new sum is then stored, so y[k] already includes
        // step k.
        y[k] = at += step(random);
    }
    // Set after the walk is complete, so the NaN does not spread into the later sums.
    y[50000] = std::nan(""); // a hole as well
    const fenplot_style style = color_style(plot_color);
    VZGRAPH dense = fresh();
    ASSERT_EQ(fenplot_plot_curve(dense, x.data(), y.data(), x.size(), &style), 0);

    VZGRAPH every = fresh();
    fenplot_style frame_only = style;
    // With no line the call still sets up frame and scales from the same data, which lets the loop
    // below draw the curve in user coordinates onto the same axes.
    frame_only.line = FENPLOT_LINE_NONE;
    ASSERT_EQ(fenplot_plot_curve(every, x.data(), y.data(), x.size(), &frame_only), 0);
    VZGRAPHCOLOR(every, plot_color);
    // Tells whether the previous point was drawn to. After a NaN it is false, so point 50001 is
    // moved to; otherwise a segment would bridge the hole from 49999 to 50001.
    bool down = false;
    for (std::size_t k = 0; k < x.size(); ++k) {
        if (std::isnan(y[k])) {
            down = false;
            continue;
        }
        if (down)
            VZDRAWABS(every, x[k], y[k]);
        else
            VZMOVEABS(every, x[k], y[k]);
        down = true;
    }
    EXPECT_GT(count_color(dense, plot_color), 2000);
    EXPECT_EQ(differing_pixels(dense, every), 0);
    VZCLOSEGRAPH(dense);
    VZCLOSEGRAPH(every);
}

TEST_F(PlainPlots, PatternedCurvesKeepTheirGapsAlongManyShortSegments) {
    // A level line of 1000 points (a quarter pixel apart): the pattern runs on from segment
    // to segment, at width 1 and 2; solid lines stay whole. The pen's top row is scanned.
    struct Case {
        int line;
        double width;
        double low, high; // share of the row in the pen's colour
    };
    // Solid lines must fill the scanned row completely. The patterned ones get a range, because
    // the share depends on where in the pattern the scan begins and ends.
    const Case cases[] = {
        {FENPLOT_LINE_SOLID, 1, 1, 1},         {FENPLOT_LINE_SOLID, 2, 1, 1},
        {FENPLOT_LINE_DASHED, 1, 0.6, 0.9},    {FENPLOT_LINE_DASHED, 2, 0.6, 0.9},
        {FENPLOT_LINE_DOTTED, 1, 0.4, 0.6},    {FENPLOT_LINE_DOTTED, 2, 0.4, 0.6},
        {FENPLOT_LINE_DASH_DOT, 1, 0.5, 0.85}, {FENPLOT_LINE_DASH_DOT, 3, 0.5, 0.85},
    };
    std::vector<double> x(1000), y(x.size(), 1.0);
    for (std::size_t k = 0; k < x.size(); ++k) x[k] = double(k);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "line " << c.line << " width " << c.width);
        fenplot_style style = color_style(plot_color);
        style.line = c.line;
        style.line_width = c.width;
        VZGRAPH graph = fresh();
        ASSERT_EQ(fenplot_plot_curve(graph, x.data(), y.data(), x.size(), &style), 0);
        // Goes up from the line's centre to the pen's top row: by 0 rows for widths 1 and 2, by 1
        // row for width 3.
        const int row = VZUSERTOWINDOWY(graph, 500, 1) - (int(c.width) - 1) / 2;
        // The scan keeps clear of the line's ends at 0 and 999, where the frame could disturb the
        // count.
        const int from = VZUSERTOWINDOWX(graph, 100, 1), to = VZUSERTOWINDOWX(graph, 900, 1);
        int on = 0, gaps = 0;
        // Starting as on makes a gap at the very first pixel count too. A gap is counted once,
        // where the pen's colour stops, whatever its length.
        bool was_on = true;
        for (int at = from; at <= to; ++at) {
            const bool is_on = held(graph, 1, at, row) == plot_color;
            on += is_on;
            gaps += was_on && !is_on;
            was_on = is_on;
        }
        // Both ends are scanned, hence the + 1.
        const double share = double(on) / (to - from + 1);
        EXPECT_GE(share, c.low);
        EXPECT_LE(share, c.high);
        if (c.low < 1) {
            // The share alone would also accept one long gap. This asks for at least one gap per
            // 40 pixels times the width: over 200 pixels that is 5 gaps at width 1, 2 at width 2
            // and 1 at width 3.
            EXPECT_GE(gaps, (to - from) / (40 * int(c.width)));
        }
        VZCLOSEGRAPH(graph);
    }
}

TEST_F(PlainPlots, SizesPastTheNumberedCapDrawWithoutTheLibraryHeap) {
    // The library heap may not give even one grid's marks: the plots' memory is the system's.
    const fenplot_style style = color_style(plot_color);
    for (std::size_t n : {1000, 2000}) {
        SCOPED_TRACE(n);
        std::vector<double> x(n), z(n * n);
        for (std::size_t i = 0; i < n; ++i) x[i] = double(i) / double(n - 1);
        for (std::size_t j = 0; j < n; ++j)
            for (std::size_t i = 0; i < n; ++i)
                z[j * n + i] = std::sin(6 * x[i]) * std::cos(5 * x[j]);
        VZGRAPH graph = fresh();
        // Set only after the graph is open, so the limit applies to the plot alone. The grid has
        // at least a million nodes, far more than the 200000 left.
        fenwin::heap::set_budget(fenwin::heap::used_memory() + 200000);
        // A check that does not end the test on failure, so the limits are reset either way and
        // cannot carry over into later tests.
        EXPECT_EQ(fenplot_plot_contour(graph, x.data(), x.data(), z.data(), n, n, 5, 0, 0, &style),
                  0);
        fenwin::heap::reset_limits();
        EXPECT_GT(count_color(graph, plot_color), 1000);
        VZCLOSEGRAPH(graph);
    }
    std::vector<double> y(1000000);
    for (std::size_t k = 0; k < y.size(); ++k) y[k] = std::sin(double(k) * 1e-4);
    VZGRAPH graph = fresh();
    fenwin::heap::set_budget(fenwin::heap::used_memory() + 200000);
    // x is NULL, which the curve accepts, so only the million y values are supplied.
    EXPECT_EQ(fenplot_plot_curve(graph, nullptr, y.data(), y.size(), &style), 0);
    fenwin::heap::reset_limits();
    EXPECT_GT(count_color(graph, plot_color), 500);
    VZCLOSEGRAPH(graph);
}

TEST_F(PlainPlots, NonFinitePointsBreakTheCurve) {
    // A level line with a hole of NaN and infinite values in the middle third.
    std::vector<double> x(90), y(90, 1.0);
    for (std::size_t k = 0; k < x.size(); ++k) x[k] = double(k);
    // Odd points become NaN and even ones infinite, so both kinds are met side by side. The
    // infinite values must also stay out of the scaling, or the level line would not be found
    // where it is looked for.
    for (std::size_t k = 30; k < 60; ++k) y[k] = k % 2 ? std::nan("") : HUGE_VAL;
    const fenplot_style style = color_style(plot_color);
    VZGRAPH graph = fresh();
    ASSERT_EQ(fenplot_plot_curve(graph, x.data(), y.data(), x.size(), &style), 0);
    const int row = VZUSERTOWINDOWY(graph, 10, 1);
    auto drawn = [&](double at) { return held(graph, 1, VZUSERTOWINDOWX(graph, at, 1), row); };
    EXPECT_EQ(drawn(10), plot_color);
    EXPECT_EQ(drawn(70), plot_color);
    // The hole runs from point 30 to 59. The positions 31 and 58 lie just inside its ends, so a
    // line running on past the last finite point would show up.
    for (double at : {31.0, 40.0, 45.0, 58.0}) EXPECT_NE(drawn(at), plot_color) << at;
    VZCLOSEGRAPH(graph);
}

// Views of a larger array (a block, every second value, the transpose, rows backwards, one
// row repeated) with strided axes draw what a contiguous copy of the same values draws,
// in every grid plot.
TEST_F(PlainPlots, StridedGridsDrawWhatTheirContiguousCopyDraws) {
    constexpr std::size_t big_x = 70, big_y = 50, nx = 23, ny = 17;
    std::vector<double> big(big_x * big_y);
    for (std::size_t j = 0; j < big_y; ++j)
        for (std::size_t i = 0; i < big_x; ++i)
            big[j * big_x + i] =
                std::sin(0.21 * double(i)) * std::cos(0.17 * double(j)) + 0.01 * double(i + 2 * j);
    // The axes: x every third value of a buffer, y backwards through another.
    std::vector<double> x_buffer(3 * nx), y_buffer(ny);
    // The two values between the used ones stay 0, so reading with the wrong stride gives an axis
    // that does not increase. The spacing grows slowly (0, 0.505, 1.02), which makes the x axis
    // uneven as well.
    for (std::size_t i = 0; i < nx; ++i) x_buffer[3 * i] = 0.5 * double(i) * (1 + 0.01 * double(i));
    // Stored from the end: -2 is in the last element and 2.8 in the first, so reading backwards
    // gives increasing values.
    for (std::size_t j = 0; j < ny; ++j) y_buffer[ny - 1 - j] = -2 + 0.3 * double(j);
    std::vector<double> x_axis(nx), y_axis(ny);
    for (std::size_t i = 0; i < nx; ++i) x_axis[i] = x_buffer[3 * i];
    for (std::size_t j = 0; j < ny; ++j) y_axis[j] = y_buffer[ny - 1 - j];
    const double* big_end = big.data() + big.size();
    // Value (j, i) of a view is z[j * row + i * step], with both strides counted in doubles. In
    // "every second value" (1, 2) is z[144], that is big[145], row 2 and column 5 of the large
    // array. Each start is chosen so that all 17 by 23 values stay inside the array.
    struct View {
        const char* what;
        const double* z;
        std::ptrdiff_t row, step;
    } views[] = {
        {"a block", big.data() + 3 * big_x + 5, std::ptrdiff_t(big_x), 1},
        {"every second value", big.data() + 1, 2 * std::ptrdiff_t(big_x), 2},
        {"the transpose", big.data() + 7, 1, std::ptrdiff_t(big_x)},
        {"rows backwards", big_end - big_x + 2, -std::ptrdiff_t(big_x), 1},
        {"both backwards", big_end - 1, -std::ptrdiff_t(big_x), -1},
        {"one row repeated", big.data() + 9 * big_x, 0, 1},
    };
    // Shared by the plots below and freed at the end of the test, after its last use.
    fenplot_colormap* map = fenplot_colormap_named("magma");
    const fenplot_style style = color_style(plot_color, under_color);
    using Plot = std::function<int(VZGRAPH, const double*, std::ptrdiff_t, const double*,
                                   std::ptrdiff_t, const double*, std::ptrdiff_t, std::ptrdiff_t)>;
    const double light[3] = {1, -1, 2};
    // Wraps each grid plot in one common signature, so that the loop can pass any view to any
    // plot. Sizes, levels, flags and style are fixed here and are therefore the same for the copy
    // and for the view.
    const struct {
        const char* what;
        Plot plot;
    } plots[] = {
        {"contour",
         [&](VZGRAPH g, const double* x, std::ptrdiff_t sx, const double* y, std::ptrdiff_t sy,
             const double* z, std::ptrdiff_t row, std::ptrdiff_t step) {
             return fenplot_plot_contour_strided(g, x, sx, y, sy, z, row, step, nx, ny, 9, 0, 0,
                                                 &style);
         }},
        {"surface",
         [&](VZGRAPH g, const double* x, std::ptrdiff_t sx, const double* y, std::ptrdiff_t sy,
             const double* z, std::ptrdiff_t row, std::ptrdiff_t step) {
             return fenplot_plot_surface_strided(g, x, sx, y, sy, z, row, step, nx, ny, &style);
         }},
        {"filled contour",
         [&](VZGRAPH g, const double* x, std::ptrdiff_t sx, const double* y, std::ptrdiff_t sy,
             const double* z, std::ptrdiff_t row, std::ptrdiff_t step) {
             return fenplot_plot_filled_contour_strided(
                 g, x, sx, y, sy, z, row, step, nx, ny, nullptr, 8, map,
                 FENPLOT_LEVEL_LINES | FENPLOT_COLOR_BAR, &style);
         }},
        {"contour labels",
         [&](VZGRAPH g, const double* x, std::ptrdiff_t sx, const double* y, std::ptrdiff_t sy,
             const double* z, std::ptrdiff_t row, std::ptrdiff_t step) {
             return fenplot_plot_contour_labels_strided(g, x, sx, y, sy, z, row, step, nx, ny,
                                                        nullptr, 6, 1, &style);
         }},
        {"heat map",
         [&](VZGRAPH g, const double* x, std::ptrdiff_t sx, const double* y, std::ptrdiff_t sy,
             const double* z, std::ptrdiff_t row, std::ptrdiff_t step) {
             return fenplot_plot_heat_map_strided(g, x, sx, y, sy, z, row, step, nx, ny, map, 0,
                                                  &style);
         }},
        {"shaded surface",
         [&](VZGRAPH g, const double* x, std::ptrdiff_t sx, const double* y, std::ptrdiff_t sy,
             const double* z, std::ptrdiff_t row, std::ptrdiff_t step) {
             return fenplot_plot_shaded_surface_strided(g, x, sx, y, sy, z, row, step, nx, ny, map,
                                                        light, FENPLOT_LIGHT | FENPLOT_MESH,
                                                        &style);
         }},
    };
    VZGRAPH blank = fresh();
    for (const View& view : views) {
        SCOPED_TRACE(view.what);
        // Gathers the view into plain rows of nx values. The indices are made signed before they
        // are multiplied, because row and step can be negative.
        std::vector<double> copy(nx * ny);
        for (std::size_t j = 0; j < ny; ++j)
            for (std::size_t i = 0; i < nx; ++i)
                copy[j * nx + i] =
                    view.z[std::ptrdiff_t(j) * view.row + std::ptrdiff_t(i) * view.step];
        for (const auto& plot : plots) {
            SCOPED_TRACE(plot.what);
            VZGRAPH expected = fresh();
            ASSERT_EQ(plot.plot(expected, x_axis.data(), 1, y_axis.data(), 1, copy.data(),
                                std::ptrdiff_t(nx), 1),
                      0);
            VZGRAPH strided = fresh();
            // The y pointer starts at the last element and steps by -1, x steps by 3. The values
            // read equal x_axis and y_axis, so only the memory layout differs from the call above.
            ASSERT_EQ(plot.plot(strided, x_buffer.data(), 3, y_buffer.data() + ny - 1, -1, view.z,
                                view.row, view.step),
                      0);
            EXPECT_GT(differing_pixels(blank, strided), 1000); // it drew
            EXPECT_EQ(differing_pixels(expected, strided), 0);
            VZCLOSEGRAPH(expected);
            VZCLOSEGRAPH(strided);
        }
    }
    // The contiguous entry is the strided one with the contiguous strides.
    VZGRAPH plain = fresh(), strided = fresh();
    // Takes the whole 70 by 50 array without axes; the strided call after it spells out the same
    // layout as a row stride of 70 and a step of 1.
    fenplot_plot_filled_contour(plain, nullptr, nullptr, big.data(), big_x, big_y, nullptr, 7, map,
                                0, nullptr);
    fenplot_plot_filled_contour_strided(strided, nullptr, 1, nullptr, 1, big.data(),
                                        std::ptrdiff_t(big_x), 1, big_x, big_y, nullptr, 7, map, 0,
                                        nullptr);
    EXPECT_EQ(differing_pixels(plain, strided), 0);
    fenplot_colormap_free(map);
}

TEST_F(PlainPlots, BadArgumentsAndSizesAreRefusedWithTheirCode) {
    const double xs[4] = {0, 1, 2, 3}, decreasing[4] = {0, 2, 1, 3};
    const double grid[16] = {0, 1, 2, 3, 1, 2, 3, 4, 2, 3, 4, 5, 3, 4, 5, 6};
    double holes[16];
    std::copy(grid, grid + 16, holes);
    holes[5] = std::nan("");
    // The largest size_t, used to make products overflow. With 64 bits (huge >> 1) + 1 is 2^63,
    // and twice that wraps to 0, so a check made on the product alone would accept the grid.
    const std::size_t huge = std::numeric_limits<std::size_t>::max();
    fenplot_style reserved{};
    reserved.reserved[3] = 1;
    fenplot_style bad_width{};
    bad_width.line_width = std::nan("");
    fenplot_style bad_symbol{};
    bad_symbol.symbol = 10;
    VZGRAPH graph = fresh();
    // Keeps a handle that is no longer valid, for the row that expects it to be refused like a
    // NULL graph.
    VZGRAPH closed = fresh();
    VZCLOSEGRAPH(closed);
    // The calls are stored as functions and run in the loop below, so that the last error can be
    // cleared before each one.
    struct Row {
        const char* what;
        std::function<int()> call;
        int code;
    } rows[] = {
        {"NULL graph", [&] { return fenplot_plot_curve(nullptr, xs, xs, 4, nullptr); },
         FENPLOT_PLOT_NO_GRAPH},
        {"closed graph", [&] { return fenplot_set_title(closed, "t"); }, FENPLOT_PLOT_NO_GRAPH},
        {"NULL y", [&] { return fenplot_plot_points(graph, xs, nullptr, 4, nullptr); },
         FENPLOT_PLOT_BAD_ARGUMENT},
        {"reserved room", [&] { return fenplot_plot_curve(graph, xs, xs, 4, &reserved); },
         FENPLOT_PLOT_BAD_ARGUMENT},
        {"NaN width", [&] { return fenplot_plot_curve(graph, xs, xs, 4, &bad_width); },
         FENPLOT_PLOT_BAD_ARGUMENT},
        {"symbol 10", [&] { return fenplot_plot_points(graph, xs, xs, 4, &bad_symbol); },
         FENPLOT_PLOT_BAD_ARGUMENT},
        {"curve count past memory",
         [&] { return fenplot_plot_curve(graph, xs, xs, huge, nullptr); }, FENPLOT_PLOT_TOO_LARGE},
        {"stride past memory",
         [&] { return fenplot_plot_curve_strided(graph, xs, PTRDIFF_MAX / 4, xs, 1, 4, nullptr); },
         FENPLOT_PLOT_TOO_LARGE},
        {"nx * ny beyond SIZE_MAX / 8",
         [&] { return fenplot_plot_contour(graph, xs, xs, grid, huge / 16, 3, 5, 0, 0, nullptr); },
         FENPLOT_PLOT_TOO_LARGE},
        {"nx * ny wrapping to a small size",
         [&] { return fenplot_plot_surface(graph, xs, xs, grid, (huge >> 1) + 1, 2, nullptr); },
         FENPLOT_PLOT_TOO_LARGE},
        {"expression grid beyond SIZE_MAX / 8",
         [&] {
             // With 64 bits huge / 8 is 2^61 - 1. Times 9 it wraps to 2^61 - 9, which is below the
             // limit of SIZE_MAX / 8 again, so the sizes have to be checked before they are
             // multiplied.
             return fenplot_plot_surface_expr(graph, "x", "x", "y", 0, 1, 0, 1, huge / 8, 9,
                                              nullptr);
         },
         FENPLOT_PLOT_TOO_LARGE},
        {"NULL grid",
         [&] { return fenplot_plot_contour(graph, xs, xs, nullptr, 4, 4, 5, 0, 0, nullptr); },
         FENPLOT_PLOT_BAD_ARGUMENT},
        {"grid row stride past memory",
         [&] {
             // The last of the 4 rows starts 3 strides in, at 3/16 of PTRDIFF_MAX. As a count of
             // doubles that fits, but times 8 bytes it is one and a half times PTRDIFF_MAX.
             return fenplot_plot_contour_strided(graph, xs, 1, xs, 1, grid, PTRDIFF_MAX / 16, 1, 4,
                                                 4, 5, 0, 0, nullptr);
         },
         FENPLOT_PLOT_TOO_LARGE},
        {"grid strides adding up past memory",
         [&] {
             // Each stride alone reaches 3/32 of PTRDIFF_MAX doubles, or 3/4 of it in bytes, and
             // would pass. Only the sum of both, at one and a half times, is too large.
             return fenplot_plot_surface_strided(graph, xs, 1, xs, 1, grid, PTRDIFF_MAX / 32,
                                                 PTRDIFF_MAX / 32, 4, 4, nullptr);
         },
         FENPLOT_PLOT_TOO_LARGE},
        {"axis stride past memory",
         [&] {
             // PTRDIFF_MIN has no positive counterpart, so a check that simply negates the stride
             // would itself overflow.
             return fenplot_plot_heat_map_strided(graph, xs, PTRDIFF_MIN, xs, 1, grid, 4, 1, 4, 4,
                                                  nullptr, 0, nullptr);
         },
         FENPLOT_PLOT_TOO_LARGE},
        {"grid of one column",
         [&] { return fenplot_plot_contour(graph, xs, xs, grid, 1, 4, 5, 0, 0, nullptr); }, 20802},
        {"no contours",
         [&] { return fenplot_plot_contour(graph, xs, xs, grid, 4, 4, 0, 0, 0, nullptr); }, 20805},
        {"low above high",
         [&] { return fenplot_plot_contour(graph, xs, xs, grid, 4, 4, 3, 2, 1, nullptr); }, 20803},
        {"decreasing x",
         [&] { return fenplot_plot_surface(graph, decreasing, xs, grid, 4, 4, nullptr); }, 20806},
        {"NaN in the grid",
         [&] { return fenplot_plot_contour(graph, xs, xs, holes, 4, 4, 3, 0, 0, nullptr); }, 20804},
        {"one edge", [&] { return fenplot_plot_histogram_edges(graph, xs, 4, xs, 1, nullptr); },
         20802},
        {"NULL edges",
         [&] { return fenplot_plot_histogram_edges(graph, xs, 4, nullptr, 3, nullptr); },
         FENPLOT_PLOT_BAD_ARGUMENT},
        {"decreasing edges",
         [&] { return fenplot_plot_histogram_edges(graph, xs, 4, decreasing, 4, nullptr); }, 20806},
        {"NULL text",
         [&] { return fenplot_plot_curve_expr(graph, nullptr, "x", 0, 1, 10, nullptr); },
         FENPLOT_PLOT_BAD_ARGUMENT},
        {"infinite range",
         [&] { return fenplot_plot_curve_expr(graph, "x", "x", 0, HUGE_VAL, 10, nullptr); },
         FENPLOT_PLOT_BAD_ARGUMENT},
        {"one sample", [&] { return fenplot_plot_curve_expr(graph, "x", "x", 0, 1, 1, nullptr); },
         20802},
        {"NaN view", [&] { return fenplot_set_view(graph, std::nan(""), 0); },
         FENPLOT_PLOT_BAD_ARGUMENT},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Many rows expect the same code, so a value left from the row before could hide a call
        // that fails to set its own.
        fenplot_last_error_clear();
        EXPECT_EQ(row.call(), row.code);
        EXPECT_EQ(fenplot_last_error_code(), row.code);
    }
    // Nothing of the refused plots was drawn.
    EXPECT_EQ(count_held(graph, 1, white, width, height), width * height);
    // Empty data is no error and draws nothing.
    EXPECT_EQ(fenplot_plot_curve(graph, nullptr, nullptr, 0, nullptr), 0);
    // NULL is accepted here because the count is 0; the rows above refuse it with a count of 4.
    // Zero bins pass too when there are no samples.
    EXPECT_EQ(fenplot_plot_histogram(graph, nullptr, 0, 0, nullptr), 0);
    EXPECT_EQ(count_held(graph, 1, white, width, height), width * height);
    VZCLOSEGRAPH(graph);
}

} // namespace
} // namespace fenplot::testing
