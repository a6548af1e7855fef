#include "draw/hidden_surface.h"
#include "draw/plot_services.h"

#include "grap/projection.h"

#include <algorithm>
#include <cmath>

namespace fenplot::draw {

void project_mesh_nodes(const grap::GrapSettings& view, const GridData& grid,
                        std::span<WindowPoint> nodes) {
    const std::size_t nx = grid.nx();
    for (std::size_t i = 0; i < grid.ny(); ++i)
        for (std::size_t j = 0; j < nx; ++j) {
            const double x = grid.x[j], y = grid.y[i], z = grid.value(j, i);
            nodes[i * nx + j] = {clamp_round(grap::ProjectX(view, x, y, z), 0, 30000),
                                 clamp_round(grap::ProjectY(view, x, y, z), 0, 30000)};
        }
}

SurfaceWalk surface_walk(double elevation, double azimuth, std::size_t nx, std::size_t ny) {
    // The horizontal direction towards the viewer is (sx, sy).
    const double sx = std::sin(elevation) * std::cos(azimuth);
    const double sy = std::sin(elevation) * std::sin(azimuth);
    const double sin_phi = std::sin(azimuth);
    SurfaceWalk walk;
    walk.corner_x = sx > 0 ? nx - 1 : 0;
    walk.step_x = sx > 0 ? -1 : 1;
    walk.corner_y = sy > 0 ? ny - 1 : 0;
    walk.step_y = sy > 0 ? -1 : 1;
    // The y walk's own rule (sy > 0: direction 0 when cos phi > 0, else 1; sy <= 0: the
    // reverse) names the other direction whenever sx and sy are not 0. Where one of them is
    // exactly 0 the two rules can name the same direction; the x walk keeps its number and
    // the y walk takes the other, so that both walks have their nodes.
    walk.x_direction = sx > 0 ? (sin_phi > 0 ? 1 : 0) : (sin_phi > 0 ? 0 : 1);
    return walk;
}

namespace {

class SurfaceWalker {
public:
    SurfaceWalker(const grap::GrapSettings& view, const GridData& grid, std::size_t width,
                  const SurfaceWalk& walk)
        : m_view(view), m_grid(grid), m_width(double(width)) {
        const bool x_first = walk.x_direction == 0;
        m_count[0] = x_first ? grid.nx() : grid.ny();
        m_count[1] = x_first ? grid.ny() : grid.nx();
        const long sx = walk.step_x, sy = walk.step_y;
        m_step[0][0] = x_first ? sx : 0;
        m_step[0][1] = x_first ? 0 : sy;
        m_step[1][0] = x_first ? 0 : sx;
        m_step[1][1] = x_first ? sy : 0;
    }

    std::size_t count(int e) const { return m_count[e]; }

    // The node m steps from (cx, cy) along direction e.
    WindowPoint point(long cx, long cy, int e, std::size_t m) const {
        const std::size_t j = std::size_t(cx + m_step[e][0] * long(m));
        const std::size_t i = std::size_t(cy + m_step[e][1] * long(m));
        const double x = m_grid.x[j], y = m_grid.y[i], z = m_grid.value(j, i);
        return {clamp_round(grap::ProjectX(m_view, x, y, z), 1, m_width),
                clamp_round(grap::ProjectY(m_view, x, y, z), -30000, 30000)};
    }
    long step(int e, int axis) const { return m_step[e][axis]; }

private:
    const grap::GrapSettings& m_view;
    const GridData& m_grid;
    double m_width;
    std::size_t m_count[2];
    long m_step[2][2];
};

} // namespace

void draw_hidden_surface(const grap::GrapSettings& view, const GridData& grid,
                         std::span<HorizonEntry> horizon, std::span<WindowPoint> front,
                         std::uint32_t color_1, std::uint32_t color_2, PixelLines& lines) {
    if (horizon.empty()) return;
    std::fill(horizon.begin(), horizon.end(), HorizonEntry{32767, 0});
    const SurfaceWalk walk = surface_walk(view.elevation, view.azimuth, grid.nx(), grid.ny());
    const SurfaceWalker walker(view, grid, horizon.size(), walk);
    FloatingHorizon floating(horizon, 1);
    HorizonPainter painter(floating, lines, color_1, color_2);
    const std::size_t c0 = walker.count(0);
    const std::size_t c1 = walker.count(1);
    // Buffer position of the corner; direction 0 fills downwards from it, direction 1
    // upwards, so position c0 - m and c0 + m hold the m-th node of each walk (0-based).
    const std::size_t corner = c0;
    auto position = [&](int e, std::size_t m) { return e == 0 ? corner - m : corner + m; };

    long cx = long(walk.corner_x), cy = long(walk.corner_y);
    lines.set_color(color_1);
    for (int e = 0; e < 2; ++e)
        for (std::size_t m = 0; m < walker.count(e); ++m) {
            const std::size_t p = position(e, m);
            front[p] = walker.point(cx, cy, e, m);
            if (m == 0) continue;
            const std::size_t previous = e == 0 ? p + 1 : p - 1;
            painter.PlainLine(front, previous, p);
            painter.HorizonMerge(front, previous, p);
        }

    for (std::size_t strip = 1; strip < std::min(c0, c1) && !interruption_poll(); ++strip) {
        cx += walker.step(0, 0) + walker.step(1, 0);
        cy += walker.step(0, 1) + walker.step(1, 1);
        for (int e = 0; e < 2; ++e)
            for (std::size_t m = 0; m + strip < walker.count(e); ++m) {
                const std::size_t p = position(e, m);
                // The entry one step further out still holds this node's neighbour towards
                // the viewer, from the previous strip.
                const std::size_t outer = e == 0 ? p - 1 : p + 1;
                const std::size_t previous = e == 0 ? p + 1 : p - 1;
                front[p] = walker.point(cx, cy, e, m);
                if (m > 0) painter.SegmentDraw(front, previous, p);
                painter.SegmentDraw(front, p, outer);
                if (m > 0) painter.HorizonMerge(front, previous, p);
                painter.HorizonMerge(front, p, outer);
            }
    }
}

} // namespace fenplot::draw
