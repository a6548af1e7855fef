// Vector output at the precision of the data: the points of a curve in the SVG are the
// projected points before rounding, and nothing runs beyond a curve's last point.

#include "grap/projection.h"
#include "platform/recording/svg_paths.h"
#include "window/graph_fixture.h"

#include <fenplot_output.h>
#include <fenplot_plot.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <unistd.h>

namespace fenplot::testing {
namespace {

namespace fs = std::filesystem;

using XY = fenwin::test::SvgPoint;

// The subpaths of the stroked paths of an SVG, in order.
std::vector<std::vector<XY>> stroked_subpaths(const std::string& svg) {
    std::vector<std::vector<XY>> out;
    for (const fenwin::test::SvgPath& path : fenwin::test::svg_paths(svg))
        if (path.stroked)
            for (const fenwin::test::SvgSubpath& subpath : path.subpaths)
                out.push_back(subpath.points);
    return out;
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class VectorPrecision : public GraphTest {
protected:
    void SetUp() override {
        GraphTest::SetUp();
        m_file = fs::temp_directory_path() /
                 ("fenplot_precision_" + std::to_string(::getpid()) + ".svg");
    }
    void TearDown() override {
        fs::remove(m_file);
        GraphTest::TearDown();
    }
    std::string saved(VZGRAPH graph) {
        EXPECT_EQ(fenplot_save_graph(graph, m_file.c_str(), FENPLOT_FORMAT_SVG), FENPLOT_OUTPUT_OK);
        return read_file(m_file);
    }
    fs::path m_file;
};

// Each sample of a sine drawn with the pen lies where the projection put it, to 0.01 pixel
// (a one-pixel pen is drawn through pixel centres: window coordinate + 0.5), and the path
// ends at the last sample.
TEST_F(VectorPrecision, ASampledSineLiesOnItsProjectedPoints) {
    VZGRAPH graph = open(400, 300, 2);
    ASSERT_NE(graph, nullptr);
    VZCLEARWINDOW(graph);
    VZSETRANGES(graph, 0, 2 * std::numbers::pi, -1.1, 1.1);
    VZSETSCALES(graph);
    constexpr int samples = 157;
    std::vector<XY> expected;
    const grap::GrapSettings& g = record(graph).grap;
    for (int k = 0; k < samples; ++k) {
        const double x = 2 * std::numbers::pi * k / (samples - 1), y = std::sin(x);
        if (k == 0)
            VZMOVEABS(graph, x, y);
        else
            VZDRAWABS(graph, x, y);
        expected.push_back({grap::ProjectX(g, x, y, g.plane_height) + 0.5,
                            grap::ProjectY(g, x, y, g.plane_height) + 0.5});
    }
    const auto paths = stroked_subpaths(saved(graph));
    ASSERT_EQ(paths.size(), 1u);
    const std::vector<XY>& path = paths[0];
    ASSERT_EQ(path.size(), expected.size());
    int fractional = 0;
    for (std::size_t k = 0; k < path.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(path[k].x, expected[k].x, 0.01);
        EXPECT_NEAR(path[k].y, expected[k].y, 0.01);
        fractional += std::abs(expected[k].y - std::round(expected[k].y - 0.5) - 0.5) > 0.05;
    }
    EXPECT_GT(fractional, samples / 2); // the data is not on whole pixels: the test has teeth
}

// Symbols and labels at a real point are recorded there: the plus sign's arms cross at the
// projected point, not at its rounded pixel.
TEST_F(VectorPrecision, SymbolsAndLabelsSitAtTheRealPoint) {
    VZGRAPH graph = open(300, 200, 2);
    ASSERT_NE(graph, nullptr);
    VZCLEARWINDOW(graph);
    VZSETRANGES(graph, 0, 7, 0, 3);
    VZSETSCALES(graph);
    const grap::GrapSettings& g = record(graph).grap;
    const double x = 2.1, y = 1.3;
    const double wx = grap::ProjectX(g, x, y, g.plane_height);
    const double wy = grap::ProjectY(g, x, y, g.plane_height);
    ASSERT_GT(std::abs(wx - std::round(wx)), 0.05);
    VZPLOTSYMBOL(graph, x, y, 2);
    VZGRAPHLABEL(graph, x, y, "A");
    const std::string svg = saved(graph);
    const auto paths = stroked_subpaths(svg);
    ASSERT_EQ(paths.size(), 2u);
    // The horizontal arm, then the vertical one, each centred on the point.
    EXPECT_NEAR((paths[0][0].x + paths[0][1].x) / 2, wx + 0.5, 0.01);
    EXPECT_NEAR(paths[0][0].y, wy + 0.5, 0.01);
    EXPECT_NEAR(paths[1][0].x, wx + 0.5, 0.01);
    EXPECT_NEAR((paths[1][0].y + paths[1][1].y) / 2, wy + 0.5, 0.01);
    // The label's cell moves from the point by whole pixels (offsets, justification).
    const std::size_t at = svg.find("translate(", svg.find("<text"));
    ASSERT_NE(at, std::string::npos);
    std::istringstream in(svg.substr(at + 10));
    double tx = 0, ty = 0;
    in >> tx >> ty;
    EXPECT_NEAR(tx - wx, std::round(tx - wx), 0.01);
    EXPECT_NEAR(ty - wy, std::round(ty - wy), 0.01);
}

// A curve of far more points than pixel columns is drawn column by column; its recording
// keeps a few real points per column (first, lowest, highest, last), each one a data
// point where the projection put it.
TEST_F(VectorPrecision, ADenseCurveKeepsAFewRealDataPointsPerColumn) {
    VZGRAPH graph = open(400, 300, 2);
    ASSERT_NE(graph, nullptr);
    constexpr std::size_t n = 20000;
    std::vector<double> x(n), y(n);
    for (std::size_t k = 0; k < n; ++k) {
        x[k] = 10.0 * double(k) / (n - 1);
        y[k] = std::sin(7 * x[k]) + 0.3 * std::sin(131 * x[k]);
    }
    ASSERT_EQ(fenplot_plot_curve(graph, x.data(), y.data(), n, nullptr), FENPLOT_PLOT_OK);
    const grap::GrapSettings& g = record(graph).grap;
    std::vector<XY> samples;
    for (std::size_t k = 0; k < n; ++k)
        samples.push_back({grap::ProjectX(g, x[k], y[k], g.plane_height) + 0.5,
                           grap::ProjectY(g, x[k], y[k], g.plane_height) + 0.5});
    std::vector<XY> curve;
    for (const auto& subpath : stroked_subpaths(saved(graph)))
        if (subpath.size() > curve.size()) curve = subpath;
    EXPECT_GT(curve.size(), 400u);
    EXPECT_LT(curve.size(), 4u * 400u);
    EXPECT_NEAR(curve.front().x, samples.front().x, 0.01);
    EXPECT_NEAR(curve.back().x, samples.back().x, 0.01);
    // Each point is a sample (the samples run left to right).
    for (const XY& p : curve) {
        auto at = std::lower_bound(samples.begin(), samples.end(), p.x - 0.01,
                                   [](const XY& s, double v) { return s.x < v; });
        bool found = false;
        for (; at != samples.end() && at->x <= p.x + 0.01 && !found; ++at)
            found = std::abs(at->y - p.y) <= 0.01;
        EXPECT_TRUE(found) << p.x << " " << p.y;
        if (!found) break;
    }
}

// A dashed curve of many short segments is recorded as its dashes, at width 1 and 2: solid
// pieces of about the pattern's on-length along the curve, with gaps between them.
// Each band of a filled contour map is one filled path in the SVG (its colour in no other
// fill), a ring-shaped band a path of two subpaths, its outline and its hole; the band
// below it covers the ring's hole too, so that neighbours share one edge.
TEST_F(VectorPrecision, FilledContourBandsAreOneShapeEach) {
    VZGRAPH graph = open(320, 240, 2);
    VZSKORPSTYLE(graph, 1);
    VZCLEARWINDOW(graph);
    constexpr std::size_t n = 300;
    std::vector<double> axis(n), z(n * n);
    for (std::size_t k = 0; k < n; ++k) axis[k] = -2 + 4.0 * double(k) / double(n - 1);
    for (std::size_t j = 0; j < n; ++j)
        for (std::size_t i = 0; i < n; ++i) z[j * n + i] = axis[i] * axis[i] + axis[j] * axis[j];
    const double levels[] = {0.5, 1.5, 2.5, 3.5};
    fenplot_colormap* map = fenplot_colormap_named("viridis");
    ASSERT_EQ(fenplot_plot_filled_contour(graph, axis.data(), axis.data(), z.data(), n, n, levels,
                                          4, map, 0, nullptr),
              0);
    fenplot_colormap_free(map);
    std::map<std::string, std::vector<std::size_t>> fills; // colour: subpaths of each fill
    const std::string svg = saved(graph);
    for (const fenwin::test::SvgPath& path : fenwin::test::svg_paths(svg))
        if (!path.stroked) fills[path.color].push_back(path.subpaths.size());
    // Three bands between four levels; each colour one path. The lowest band's region (the
    // disc of radius sqrt 3.5 less that of sqrt 0.5) and the next are rings: two subpaths.
    int bands = 0;
    for (const auto& [color, paths] : fills) {
        if (paths.size() != 1 || paths[0] != 2) continue;
        ++bands;
    }
    EXPECT_EQ(bands, 3) << svg.size();
    EXPECT_LT(svg.size(), 200000u);
}

TEST_F(VectorPrecision, ADashedCurveIsRecordedAsItsDashes) {
    std::vector<double> x(1000), y(x.size());
    for (std::size_t k = 0; k < x.size(); ++k) {
        x[k] = double(k);
        y[k] = 0.002 * double(k);
    }
    for (int width : {1, 2}) {
        SCOPED_TRACE(width);
        VZGRAPH graph = open(400, 300, 2);
        ASSERT_NE(graph, nullptr);
        fenplot_style style{};
        style.color = FENPLOT_RGB(0, 0xc0, 0);
        style.line = FENPLOT_LINE_DASHED;
        style.line_width = width;
        ASSERT_EQ(fenplot_plot_curve(graph, x.data(), y.data(), x.size(), &style), FENPLOT_PLOT_OK);
        std::vector<double> lengths;
        for (const fenwin::test::SvgPath& path : fenwin::test::svg_paths(saved(graph))) {
            if (!path.stroked || path.color != "#00c000") continue;
            for (const fenwin::test::SvgSubpath& piece : path.subpaths) {
                double length = 0;
                for (std::size_t k = 1; k < piece.points.size(); ++k)
                    length += std::hypot(piece.points[k].x - piece.points[k - 1].x,
                                         piece.points[k].y - piece.points[k - 1].y);
                lengths.push_back(length);
            }
        }
        ASSERT_GT(lengths.size(), 8u);
        // The inner dashes: 12 pixels, longer for a wider pen, less its square ends.
        const double dash = width == 1 ? 12 : 12.0 * (width + 1) / 2 - width;
        for (std::size_t k = 1; k + 1 < lengths.size(); ++k)
            EXPECT_NEAR(lengths[k], dash, 0.05) << k;
        VZCLOSEGRAPH(graph);
    }
}

} // namespace
} // namespace fenplot::testing
