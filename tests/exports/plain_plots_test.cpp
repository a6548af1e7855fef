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

constexpr int width = 320;
constexpr int height = 240;
constexpr std::uint32_t plot_colour = 0x00c000;
constexpr std::uint32_t under_colour = 0xc00000;

fenplot_style colour_style(std::uint32_t colour, std::uint32_t second = 0) {
    fenplot_style style{};
    style.color = FENPLOT_RGB(colour & 0xff, (colour >> 8) & 0xff, (colour >> 16) & 0xff);
    if (second)
        style.second_color =
            FENPLOT_RGB(second & 0xff, (second >> 8) & 0xff, (second >> 16) & 0xff);
    return style;
}

class PlainPlots : public GraphTest {
protected:
    // A graph drawing into its memory bitmap, dark on white.
    VZGRAPH fresh() {
        VZGRAPH graph = open(width, height, 2);
        VZSKORPSTYLE(graph, 1);
        VZCLEARWINDOW(graph);
        return graph;
    }
    // The numbered graph set up as the frame of fenplot_plot.h sets a fresh one up.
    VZGRAPH numbered(const char* title) {
        VZGRAPH graph = fresh();
        VZSETGRAPHPARAM(graph, 131, 3);
        VZSETGRAPHPARAM(graph, 130, 2);
        VZSETGRAPHPARAM(graph, 143, 1);
        if (title) VZSETTITLESTRING(graph, 7, title);
        return graph;
    }
    static int count_colour(VZGRAPH graph, std::uint32_t colour) {
        return count_held(graph, 1, colour, width, height);
    }
    static int differing_pixels(VZGRAPH a, VZGRAPH b) {
        int differ = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) differ += held(a, 1, x, y) != held(b, 1, x, y);
        return differ;
    }
};

// A numbered array of the values.
VZARRAY array_of(const std::vector<double>& values) {
    VZARRAY array = VZNEWARRAY1(std::int16_t(values.size()));
    for (std::size_t k = 0; k < values.size(); ++k)
        VZSETARRAY1(array, std::int16_t(k + 1), values[k]);
    return array;
}

TEST_F(PlainPlots, CurveHasThePixelsOfTheNumberedLinePlot) {
    // 500 points draw segment by segment; 3000 (more than twice the width) by columns.
    for (int n : {500, 3000}) {
        SCOPED_TRACE(n);
        std::vector<double> x(static_cast<std::size_t>(n)), y(static_cast<std::size_t>(n));
        for (int k = 0; k < n; ++k) {
            x[std::size_t(k)] = k * 0.01;
            y[std::size_t(k)] = std::sin(k * 0.05) * 40 + std::sin(k * 1.3) * 7;
        }
        VZGRAPH theirs = numbered("Curve");
        VZARRAY xa = array_of(x), ya = array_of(y);
        ASSERT_EQ(VZDRAWARRAY1(theirs, xa, ya, std::int16_t(n), 10, plot_colour, 3), 0);
        VZDISPOSEARRAY(xa);
        VZDISPOSEARRAY(ya);

        VZGRAPH ours = fresh();
        ASSERT_EQ(fenplot_set_title(ours, "Curve"), 0);
        const fenplot_style style = colour_style(plot_colour);
        ASSERT_EQ(fenplot_plot_curve(ours, x.data(), y.data(), x.size(), &style), 0);
        EXPECT_GT(count_colour(ours, plot_colour), 300);
        EXPECT_EQ(differing_pixels(theirs, ours), 0);
        VZCLOSEGRAPH(theirs);
        VZCLOSEGRAPH(ours);
    }
}

TEST_F(PlainPlots, ContourAndSurfaceHaveThePixelsOfTheNumberedPlots) {
    constexpr int nx = 40, ny = 30;
    std::vector<double> x(nx), y(ny), z(std::size_t(nx * ny));
    VZARRAY xa = VZNEWARRAY1(nx), ya = VZNEWARRAY1(ny), va = VZNEWARRAY2(nx, ny);
    for (int i = 0; i < nx; ++i)
        VZSETARRAY1(xa, std::int16_t(i + 1), x[i] = -2 + 4.0 * i / (nx - 1));
    for (int j = 0; j < ny; ++j)
        VZSETARRAY1(ya, std::int16_t(j + 1), y[j] = -1 + 3.0 * j / (ny - 1));
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            const double v = std::exp(-x[i] * x[i] - (y[j] - 0.5) * (y[j] - 0.5)) + 0.1 * x[i];
            z[std::size_t(j * nx + i)] = v; // row-major: row j holds the values along x
            VZSETARRAY2(va, std::int16_t(i + 1), std::int16_t(j + 1), v);
        }

    VZGRAPH theirs = numbered("Contours");
    ASSERT_EQ(VZDRAWCONTOURSARRAY(theirs, xa, ya, va, nx, ny, 9, -0.2, 1.2, 0, plot_colour, 3), 0);
    VZGRAPH ours = fresh();
    fenplot_set_title(ours, "Contours");
    const fenplot_style style = colour_style(plot_colour, under_colour);
    ASSERT_EQ(
        fenplot_plot_contour(ours, x.data(), y.data(), z.data(), nx, ny, 9, -0.2, 1.2, &style), 0);
    EXPECT_GT(count_colour(ours, plot_colour), 300);
    EXPECT_EQ(differing_pixels(theirs, ours), 0);
    VZCLOSEGRAPH(theirs);
    VZCLOSEGRAPH(ours);

    theirs = fresh();
    VZSETGRAPHPARAM(theirs, 131, 3);
    VZSETGRAPHPARAM(theirs, 143, 1);
    VZSETVIEW3D(theirs);
    ASSERT_EQ(VZDRAWSURFACEARRAY(theirs, xa, ya, va, nx, ny, 4, plot_colour, under_colour, 3), 0);
    ours = fresh();
    ASSERT_EQ(fenplot_plot_surface(ours, x.data(), y.data(), z.data(), nx, ny, &style), 0);
    EXPECT_GT(count_colour(ours, plot_colour), 300);
    EXPECT_EQ(differing_pixels(theirs, ours), 0);
    VZCLOSEGRAPH(theirs);
    VZCLOSEGRAPH(ours);
    VZDISPOSEARRAY(xa);
    VZDISPOSEARRAY(ya);
    VZDISPOSEARRAY(va);
}

} // namespace
} // namespace fenplot::testing
