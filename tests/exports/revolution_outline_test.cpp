// The hidden-line surfaces of revolution (modes 4 and 5) against the two-colour mesh (mode 3),
// which projects every node as it is: with x and y at different pixel scales (a boxed space
// view stretched to a wide window, as fenshow's "Revolution" scene has it) a ring is an
// ellipse that is not symmetric about the axis, and a mirror of one half turn is not the
// other. The outline each mode draws must be the mesh's on every row away from the tips.

#include "window/graph_fixture.h"

#include "grap/projection.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace fenplot::testing {
namespace {

// Colours of the body that nothing else in the picture (axes, box, numbers) has.
constexpr fenwin::Color upper_side = 0x40ff80;
constexpr fenwin::Color under_side = 0xc04010;
// The graph of fenshow's window at 600 x 400.
constexpr int width = 592, height = 352;

// Leftmost and rightmost pixel of the body, per row (-1 for an empty row).
struct Outline {
    std::vector<int> left, right;
};

Outline outline_of(VZGRAPH graph) {
    auto pixels = fenwin::read_window_pixels(VZGETGRAPHHWND(graph));
    Outline o{std::vector<int>(height, -1), std::vector<int>(height, -1)};
    if (!pixels) return o;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (pixels->pixel(x, y) == upper_side || pixels->pixel(x, y) == under_side) {
                if (o.left[std::size_t(y)] < 0) o.left[std::size_t(y)] = x;
                o.right[std::size_t(y)] = x;
            }
    return o;
}

class RevolutionOutline : public GraphTest {};

TEST_F(RevolutionOutline, HiddenLineModesDrawTheMeshOutlineAtUnequalScales) {
    struct View {
        double elevation, azimuth; // radians
    };
    const View views[] = {{0.6, -0.8}, {1.0, -2.3}, {1.2, 0.9},   {0.35, 2.5},
                          {0.8, -1.3}, {1.05, 0.3}, {-0.5, -0.7}, {2.4, 1.9}};
    VZGRAPH g = open(width, height, 2);
    ASSERT_NE(g, nullptr);
    // As fenshow's "Revolution" scene: margins of whole text cells, axes on a box.
    const int cw = VZCELLWIDTH(g), ch = VZCELLHEIGHT(g);
    VZSETMARGINS(g, std::int16_t(6 * cw), std::int16_t(4 * ch), std::int16_t(3 * cw),
                 std::int16_t(2 * ch));
    VZSETGRAPHPARAM(g, 131, 3);
    for (const View& view : views) {
        const std::string at = "elevation " + std::to_string(view.elevation) + ", azimuth " +
                               std::to_string(view.azimuth);
        SCOPED_TRACE(at);
        Outline outlines[6];
        for (int mode : {3, 4, 5}) {
            VZCLEARWINDOW(g);
            VZSETVIEW3D(g);
            VZSETVIEWANGLES(g, view.elevation, view.azimuth);
            ASSERT_EQ(VZDRAWREVOLUTION(g, "2 + sin(x)", "x", -std::numbers::pi, std::numbers::pi,
                                       16, 32, std::uint8_t(mode), upper_side, under_side, 3),
                      0);
            fenwin_pump();
            outlines[mode] = outline_of(g);
        }
        // The space fit stretched x and y differently: the ring's points either side of the
        // front do not lie mirrored (by pixels, for R = 3), the case the mirror gets wrong.
        const grap::GrapSettings& v = record(g).grap;
        const double front =
            std::sin(view.elevation) < 0 ? view.azimuth + std::numbers::pi : view.azimuth;
        auto ring_x = [&](double angle) {
            return grap::ProjectX(v, 3 * std::cos(front + angle), 3 * std::sin(front + angle), 0);
        };
        auto ring_y = [&](double angle) {
            return grap::ProjectY(v, 3 * std::cos(front + angle), 3 * std::sin(front + angle), 0);
        };
        const double x_off = ring_x(1) + ring_x(-1) - 2 * grap::ProjectX(v, 0, 0, 0);
        const double y_off = ring_y(1) - ring_y(-1);
        EXPECT_GT(std::max(std::fabs(x_off), std::fabs(y_off)), 2.0);

        const Outline& mesh = outlines[3];
        int top = -1, bottom = -1;
        for (int y = 0; y < height; ++y)
            if (mesh.left[std::size_t(y)] >= 0) {
                if (top < 0) top = y;
                bottom = y;
            }
        ASSERT_GT(bottom - top, 40);
        // Near the top and bottom tips the two drawings sample the turn at different angles.
        const int tip = std::max(6, (bottom - top) / 20);
        // Each outline point of the mode lies within 2 pixels of the mesh's outline on its
        // side, taken as the line through its points row by row: where the outline runs
        // nearly level, the next row's point is many pixels across.
        auto distance = [&](const std::vector<int>& side, const std::vector<int>& mesh_side,
                            int y) {
            const double x = side[std::size_t(y)];
            if (x < 0) return double(width);
            double nearest = width;
            for (int y0 = std::max(y - 3, 0); y0 < std::min(y + 3, height - 1); ++y0) {
                const double x0 = mesh_side[std::size_t(y0)], x1 = mesh_side[std::size_t(y0 + 1)];
                if (x0 < 0 || x1 < 0) continue;
                // Distance from (x, y) to the segment (x0, y0)-(x1, y0 + 1).
                const double dx = x1 - x0, length2 = dx * dx + 1;
                const double t = std::clamp(((x - x0) * dx + (y - y0)) / length2, 0.0, 1.0);
                nearest = std::min(nearest, std::hypot(x - (x0 + t * dx), y - (y0 + t)));
            }
            return nearest;
        };
        for (int mode : {4, 5}) {
            double worst = 0;
            int worst_row = -1;
            for (int y = top + tip; y <= bottom - tip; ++y) {
                const double off = std::max(distance(outlines[mode].left, mesh.left, y),
                                            distance(outlines[mode].right, mesh.right, y));
                if (off > worst) {
                    worst = off;
                    worst_row = y;
                }
            }
            EXPECT_LE(worst, 2) << "mode " << mode << ", row " << worst_row << " of " << top << ".."
                                << bottom;
        }
    }
}

} // namespace
} // namespace fenplot::testing
