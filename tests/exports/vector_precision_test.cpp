// Vector output at the precision of the data: the points of a curve in the SVG are the
// projected points before rounding, and nothing runs beyond a curve's last point.

#include "grap/projection.h"
#include "platform/recording/svg_paths.h"
#include "window/graph_fixture.h"

#include <fenplot_output.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

} // namespace
} // namespace fenplot::testing
