#include "draw/hidden_surface.h"

#include "draw/revolution.h"
#include "draw_recorders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <utility>
#include <vector>

namespace fenplot::draw {
namespace {

using recorders::Line;
using recorders::make_view;
using recorders::PenStep;
using recorders::RecordingLines;

constexpr double pi = std::numbers::pi;
constexpr std::uint32_t color_1 = 0x0000ff;
constexpr std::uint32_t color_2 = 0x00ff00;

struct Grid {
    std::vector<double> x, y, v;
    GridData data() const { return {x, y, v.data()}; }
};

Grid flat_grid(std::size_t nx, std::size_t ny) {
    Grid g;
    for (std::size_t j = 0; j < nx; ++j) g.x.push_back(double(j));
    for (std::size_t i = 0; i < ny; ++i) g.y.push_back(double(i));
    g.v.assign(nx * ny, 0.0);
    return g;
}

using Segment = std::pair<std::pair<int, int>, std::pair<int, int>>;
Segment unordered(int x1, int y1, int x2, int y2) {
    auto a = std::make_pair(x1, y1), b = std::make_pair(x2, y2);
    return a < b ? Segment{a, b} : Segment{b, a};
}

// The grid's edges as the hidden-line drawing projects its nodes.
std::multiset<Segment> projected_edges(const grap::GrapSettings& view, const Grid& g, int width) {
    auto node = [&](std::size_t j, std::size_t i) {
        return std::make_pair(
            int(clamp_round(grap::ProjectX(view, g.x[j], g.y[i], 0), 1, width)),
            int(clamp_round(grap::ProjectY(view, g.x[j], g.y[i], 0), -30000, 30000)));
    };
    std::multiset<Segment> edges;
    for (std::size_t i = 0; i < g.y.size(); ++i)
        for (std::size_t j = 0; j < g.x.size(); ++j) {
            auto a = node(j, i);
            if (j + 1 < g.x.size()) {
                auto b = node(j + 1, i);
                edges.insert(unordered(a.first, a.second, b.first, b.second));
            }
            if (i + 1 < g.y.size()) {
                auto b = node(j, i + 1);
                edges.insert(unordered(a.first, a.second, b.first, b.second));
            }
        }
    return edges;
}

std::vector<Line> hidden_lines(const grap::GrapSettings& view, const Grid& g, int width) {
    std::vector<HorizonEntry> horizon(static_cast<std::size_t>(width));
    std::vector<WindowPoint> front(g.x.size() + g.y.size() + 1);
    RecordingLines lines;
    draw_hidden_surface(view, g.data(), horizon, front, color_1, color_2, lines);
    return lines.lines;
}

// A flat grid seen from above hides nothing of itself: every edge is drawn once, whole;
// seen from below, its underside shows. Where sin(theta) cos(phi) or sin(theta) sin(phi) is exactly
// 0 (the plane views and the azimuths along an axis) the walks still stay inside the grid (the
// vectors are exactly the grid's size, for the sanitizers) and the drawing inside its bounds; there
// edges fall into single pixel columns or have no depth order, which a horizon per column cannot
// follow, so the picture itself is not checked.
TEST(HiddenSurface, FlatGridDrawsEveryEdgeOnceFromEveryView) {
    enum Kind { above, below, degenerate };
    struct View {
        double elevation, azimuth;
        Kind kind;
    } views[] = {
        {pi / 3, -5 * pi / 12, above},
        {pi / 4, 3 * pi / 4, above},
        {1.2, 2, above},
        {2 * pi / 3, 1, below},
        {-pi / 3, -1.3, below},
        {0, -1, degenerate},
        {0, 2.5, degenerate},
        {pi / 3, 0, degenerate},
        {pi / 3, pi / 2, degenerate},
        {pi / 3, pi, degenerate},
        {pi / 3, -pi / 2, degenerate},
        {0, -pi / 2, degenerate},
        {0, 0, degenerate},
    };
    const std::pair<std::size_t, std::size_t> sizes[] = {{2, 2}, {5, 3}, {3, 6}};
    for (const View& v : views)
        for (const auto& [nx, ny] : sizes) {
            SCOPED_TRACE(::testing::Message()
                         << v.elevation << " " << v.azimuth << " " << nx << "x" << ny);
            const grap::GrapSettings view = make_view(v.elevation, v.azimuth, 20, 200, 150);
            const Grid g = flat_grid(nx, ny);
            const std::vector<Line> lines = hidden_lines(view, g, 400);
            std::multiset<Segment> drawn;
            for (const Line& l : lines) drawn.insert(unordered(l.x1, l.y1, l.x2, l.y2));
            const std::multiset<Segment> edges = projected_edges(view, g, 400);
            if (v.kind == above) {
                EXPECT_EQ(drawn, edges);
                continue;
            }
            if (v.kind == below) {
                // The underside: colour 2, but for single pixels where an end lies exactly on
                // a horizon line of one merge (class 1 is tested first).
                std::size_t upper = 0;
                for (const Line& l : lines)
                    upper += l.color == color_1 &&
                             (std::abs(l.x1 - l.x2) > 1 || std::abs(l.y1 - l.y2) > 1);
                EXPECT_EQ(upper, nx + ny - 2); // only the front edges
            }
            EXPECT_GE(lines.size(), nx + ny - 2); // at least the front edges
            for (const Line& l : lines) {
                EXPECT_GE(std::min(l.x1, l.x2), 200 - 20 * int(nx + ny));
                EXPECT_LE(std::max(l.x1, l.x2), 200 + 20 * int(nx + ny));
            }
        }
}

// The two front edges come first, from the corner nearest the viewer, as plain lines in
// colour 1; a 2 x 2 grid then has one strip with the two far edges.
TEST(HiddenSurface, StartCornerFollowsTheView) {
    struct Case {
        double azimuth;
        std::size_t corner_x, corner_y;
    } cases[] = {
        {-5 * pi / 12, 1, 0}, // sx > 0, sy < 0
        {-7 * pi / 12, 0, 0}, // sx < 0
        {pi / 4, 1, 1},
        {3 * pi / 4, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.azimuth);
        const SurfaceWalk walk = surface_walk(pi / 3, c.azimuth, 2, 2);
        EXPECT_EQ(walk.corner_x, c.corner_x);
        EXPECT_EQ(walk.corner_y, c.corner_y);
        const grap::GrapSettings view = make_view(pi / 3, c.azimuth, 20, 200, 150);
        const std::vector<Line> lines = hidden_lines(view, flat_grid(2, 2), 400);
        ASSERT_EQ(lines.size(), 4u);
        const int cx =
            clamp_round(grap::ProjectX(view, double(c.corner_x), double(c.corner_y), 0), 1, 400);
        const int cy = clamp_round(grap::ProjectY(view, double(c.corner_x), double(c.corner_y), 0),
                                   -30000, 30000);
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(lines[std::size_t(k)].color, color_1);
            const Line& l = lines[std::size_t(k)];
            EXPECT_TRUE((l.x1 == cx && l.y1 == cy) || (l.x2 == cx && l.y2 == cy));
        }
    }
}

// A ridge seen from the front hides the nodes behind it; from behind its back shows.
TEST(HiddenSurface, HidesWhatLiesBehindARidge) {
    Grid g = flat_grid(3, 5);
    for (std::size_t j = 0; j < 3; ++j) g.v[2 * 3 + j] = 4; // the middle row stands up
    const grap::GrapSettings view = make_view(pi / 3, -pi / 2 + 0.1, 20, 200, 150);
    const std::vector<Line> lines = hidden_lines(view, g, 400);
    const std::multiset<Segment> edges = projected_edges(view, g, 400);
    EXPECT_LT(lines.size(), edges.size()); // some edges behind the ridge are left out
    for (const Line& l : lines) EXPECT_NE(l.color, 0u);
}

// Nodes beyond the window are clamped to its first and last column.
TEST(HiddenSurface, ClampsToTheWindowColumns) {
    const grap::GrapSettings view = make_view(pi / 3, -5 * pi / 12, 400, 10, 150);
    const std::vector<Line> lines = hidden_lines(view, flat_grid(6, 6), 30);
    ASSERT_FALSE(lines.empty());
    for (const Line& l : lines) {
        EXPECT_GE(std::min(l.x1, l.x2), 1);
        EXPECT_LE(std::max(l.x1, l.x2), 30);
    }
}

struct ProfileData {
    std::vector<double> z, r;
    Profile profile() const { return {z, r}; }
};

ProfileData vase(double sign) {
    ProfileData p;
    for (int i = 0; i < 9; ++i) {
        p.z.push_back(i - 4);
        p.r.push_back(sign * (2 + std::sin(i * 0.7)));
    }
    return p;
}

std::vector<Line> hidden_revolution(const grap::GrapSettings& view, const ProfileData& p,
                                    int sectors, HorizonSides sides, int rows) {
    std::vector<HorizonEntry> horizon(static_cast<std::size_t>(rows));
    std::vector<WindowPoint> points(p.z.size() + std::size_t(sectors + 1) / 2);
    RecordingLines lines;
    draw_hidden_revolution(view, p.profile(), sectors, sides, horizon, points, color_1, color_2,
                           lines);
    return lines.lines;
}

TEST(Revolution, RingsKeepTheSignOfTheRadius) {
    ProfileData p{{1, 2}, {3, -3}};
    RecordingPen pen;
    draw_rings(p.profile(), 2, pen);
    const std::vector<PenStep> steps = recorders::steps_of(pen);
    // K = 2: three points per ring, out through the axis and back.
    ASSERT_EQ(steps.size(), 6u);
    const double expected[][2] = {{0, 3}, {0, -3}, {0, 3}, {0, -3}, {0, 3}, {0, -3}};
    for (std::size_t k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(steps[k].draw, k % 3 != 0);
        EXPECT_NEAR(steps[k].x, expected[k][0], 1e-12);
        EXPECT_NEAR(steps[k].y, expected[k][1], 1e-12);
        EXPECT_EQ(steps[k].z, k < 3 ? 1 : 2);
    }
}

TEST(Revolution, HiddenLinesAreMirroredAboutTheAxis) {
    const double views[][2] = {{pi / 3, -5 * pi / 12}, {pi / 6, 0.3}, {2 * pi / 3, -1}};
    for (const auto& angles : views) {
        SCOPED_TRACE(angles[0]);
        const grap::GrapSettings view = make_view(angles[0], angles[1], 20, 200, 150);
        const double axis = grap::ProjectX(view, 0, 0, 0);
        for (HorizonSides sides : {HorizonSides::two, HorizonSides::one}) {
            const std::vector<Line> lines = hidden_revolution(view, vase(1), 16, sides, 300);
            ASSERT_FALSE(lines.empty());
            ASSERT_EQ(lines.size() % 2, 0u);
            bool lower_side = false;
            for (std::size_t k = 0; k < lines.size(); k += 2) {
                const Line& a = lines[k];
                const Line& b = lines[k + 1];
                EXPECT_EQ(b.color, a.color);
                EXPECT_EQ(b.x1, clamp_round(2 * axis - a.x1, -30000, 30000));
                EXPECT_EQ(b.y1, a.y1);
                lower_side |= a.color == color_2;
            }
            // Only the two-sided horizon has an underside to show.
            if (sides == HorizonSides::one) {
                EXPECT_FALSE(lower_side);
            }
        }
    }
}

TEST(Revolution, HiddenLinesTakeTheRadiusWithoutItsSign) {
    const grap::GrapSettings view = make_view(pi / 3, -5 * pi / 12, 20, 200, 150);
    for (HorizonSides sides : {HorizonSides::two, HorizonSides::one})
        EXPECT_EQ(hidden_revolution(view, vase(1), 12, sides, 300),
                  hidden_revolution(view, vase(-1), 12, sides, 300));
}

// Rings far above and below a window of a few rows are judged by its edge rows and merge
// nothing outside it.
TEST(Revolution, RingsBeyondTheWindowStayInsideTheHorizon) {
    const grap::GrapSettings view = make_view(pi / 3, -5 * pi / 12, 5000, 200, 3);
    for (HorizonSides sides : {HorizonSides::two, HorizonSides::one})
        EXPECT_FALSE(hidden_revolution(view, vase(1), 7, sides, 6).empty());
}

TEST(Revolution, MeshNodesGoAroundFromTheFullTurn) {
    ProfileData p{{0, 1}, {1, 2}};
    const grap::GrapSettings view = make_view(pi / 3, -5 * pi / 12, 20, 200, 150);
    std::vector<WindowPoint> nodes(2 * 5);
    project_revolution_nodes(view, p.profile(), 4, nodes);
    for (std::size_t a = 0; a <= 4; ++a)
        for (std::size_t j = 0; j < 2; ++j) {
            const double alpha = 2 * pi - double(a) * pi / 2;
            const double r = p.r[j];
            EXPECT_EQ(nodes[a * 2 + j],
                      (WindowPoint{clamp_round(grap::ProjectX(view, r * std::cos(alpha),
                                                              r * std::sin(alpha), p.z[j]),
                                               -30000, 30000),
                                   clamp_round(grap::ProjectY(view, r * std::cos(alpha),
                                                              r * std::sin(alpha), p.z[j]),
                                               -30000, 30000)}));
        }
    EXPECT_EQ(nodes[0], nodes[4 * 2]); // the last ring point closes the turn
}

} // namespace
} // namespace fenplot::draw
