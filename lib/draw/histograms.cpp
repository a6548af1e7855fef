/*
 * Turns arrays into filled and outlined polygons on a pen: flat bars standing on 0, and
 * three-faced blocks in space. Both entry points run in the same order: check the input, fit and
 * widen the graph's ranges when the option asks for it, rescale, draw the axes, draw the faces,
 * then draw the axes again. Widening changes the ranges that the fit has just stored in the graph,
 * so it must follow the fit and precede the rescale. Bar widths, block widths and axis margins
 * share one clamped neighbour lookup, which keeps them consistent at the ends of an array.
 */
#include "draw/histograms.h"

#include "core/current_graph.h"
#include "core/last_error.h"
#include "draw/plot_services.h"

#include <algorithm>
#include <cmath>

namespace fenplot::draw {

namespace {

using arrays::RealArray;

// -1, 0 or +1.
int sign(double v) {
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}

// Widens a fitted axis by half a neighbour distance at each end; the low end also by
// 1.2e-16, so a bar whose edge lies on it stays inside.
void widen_for_bars(int coordinate, const double* a, int n) {
    core::GraphRecord* graph = core::current_graph();
    double& low = graph->grap.low[coordinate];
    double& high = graph->grap.high[coordinate];
    // A lone position has a neighbour distance of 1, so it gets half a unit on each side: x = 5
    // gives about 4.5 to 5.5. The clamped lookup below cannot be used for it.
    if (n < 2) {
        low -= 0.5 + 1.2e-16;
        high += 0.5;
        return;
    }
    // Positions 1, 2, 4 give a low end of about 0.5 and a high end of 5, because the two end gaps
    // are halved separately.
    low -= (clamped_position(a, n, 2) - clamped_position(a, n, 1)) / 2 + 1.2e-16;
    high += (clamped_position(a, n, n) - clamped_position(a, n, n - 1)) / 2;
}

// Fills a face in the plot colour and outlines it in the pen colour.
void face(PlotPen& pen, std::uint32_t color, std::uint32_t pen_color, const double* xs,
          const double* ys, const double* zs, int count) {
    // The pen is left in the outline colour, which is also what the axes drawn after the last face
    // find.
    pen.set_pen_color(color);
    pen.polygon(xs, ys, zs, count, window::Fill::Filled);
    pen.set_pen_color(pen_color);
    pen.polygon(xs, ys, zs, count, window::Fill::Outline);
}

} // namespace

// Needs n >= 2: with n = 1 both corrections would apply in turn and end at index 0, before the
// array. Both callers handle n < 2 themselves. Reflecting an outside index to the inner neighbour
// gives an end position the gap on its inner side.
double clamped_position(const double* a, int n, int k) {
    if (k < 1) k = 2;
    if (k > n) k = n - 1;
    return a ? a[k - 1] : double(k);
}

// For positions 1, 2, 4 the distance from i = 3 with step +1 looks up k = 4, which becomes 2,
// giving |2 - 4| = 2. Equal neighbours give 0 and hence a bar or block without width.
double neighbour_distance(const double* a, int n, int i, int step) {
    if (n < 2) return 1;
    if (step == 0) step = 1;
    return std::fabs(clamped_position(a, n, i + step) - clamped_position(a, n, i));
}

std::int16_t draw_bars(core::GraphRecord* graph, const RealArray* x, const RealArray* y, int n,
                       double width, double offset, std::uint32_t color, std::uint8_t option,
                       PlotPen& pen) {
    if (!graph) return 0;
    if (std::int16_t code = open_array_plot(*graph, CheckArrays(x, y, nullptr, y, n, 0, 0, 1), n))
        return code;
    const double* xs = x->elements;
    const double* ys = y->elements;
    if (fits_ranges(option)) {
        set_plane_view();
        FitRange(0, xs, n);
        FitRange(1, ys, n);
        // Bars start at 0, so a range fitted to positive heights alone is extended down to include
        // their feet.
        graph->grap.low[1] = std::min(0.0, graph->grap.low[1]);
        widen_for_bars(0, xs, n);
        if (n < 20) graph->grap.interval_count[0] = std::int16_t(n);
    }
    rescale_for_option(option);
    draw_axes_for_option(option);

    const std::uint32_t pen_color = graph->pen.color;
    for (int i = 1; i <= n; ++i) {
        // With x = 2, distance 1, width 0.8 and offset -0.5, the bar runs from 1.6 to 2.4. The
        // offset counts in bar widths, not in axis units.
        const double d = neighbour_distance(xs, n, i);
        const double left = xs[i - 1] + offset * width * d;
        const double right = left + width * d;
        const double top = ys[i - 1];
        if (!std::isfinite(left) || !std::isfinite(right) || !std::isfinite(top)) continue;
        const double bx[] = {left, left, right, right};
        const double by[] = {0, top, top, 0};
        face(pen, color, pen_color, bx, by, nullptr, 4);
        // Leaving the loop instead of the function keeps the closing axes and the result code for
        // an interrupted plot.
        if (interruption_poll()) break;
    }
    draw_axes_for_option(option);
    return plot_result();
}

std::int16_t draw_blocks(core::GraphRecord* graph, const RealArray* x, const RealArray* y,
                         const RealArray* values, int nx, int ny, double x_width, double y_width,
                         std::uint32_t color, std::uint8_t option, PlotPen& pen) {
    if (!graph) return 0;
    const GridValues grid(*graph, x, y, values, nx, ny);
    if (grid.code()) return grid.code();
    const double* xs = x->elements;
    const double* ys = y->elements;
    // value(j, i) for x index j and y index i, 0 outside the grid.
    auto value = [&](int j, int i) {
        // Zero outside the grid makes the faces of the outermost blocks end at the floor.
        // Non-finite cells also count as 0, both here and in the z fit.
        if (j < 1 || j > nx || i < 1 || i > ny) return 0.0;
        double v = grid(j, i);
        return std::isfinite(v) ? v : 0.0;
    };
    if (fits_ranges(option)) {
        ensure_space_view();
        FitRange(0, xs, nx);
        widen_for_bars(0, xs, nx);
        if (nx < 20) graph->grap.interval_count[0] = std::int16_t(nx);
        FitRange(1, ys, ny);
        widen_for_bars(1, ys, ny);
        if (ny < 20) graph->grap.interval_count[1] = std::int16_t(ny);
        RangeFit z_fit;
        for (int i = 1; i <= ny; ++i)
            for (int j = 1; j <= nx; ++j) z_fit.add(value(j, i));
        store_fit(2, z_fit.result());
        graph->grap.low[2] = std::min(0.0, graph->grap.low[2]);
    }
    rescale_for_option(option);
    draw_axes_for_option(option);

    // Painter's order from the view: rows and blocks from the far side to the near one.
    const double elevation = graph->grap.elevation, azimuth = graph->grap.azimuth;
    // The signs point towards the viewer along x and y. They set the loop direction and also
    // select the neighbour and the side faces of a block.
    int sx = sign(std::sin(elevation) * std::cos(azimuth));
    int sy = sign(std::sin(elevation) * std::sin(azimuth));
    if (sx == 0 && sy == 0) return plot_result(); // a plane view: the blocks have no faces to show
    // Seen exactly along one axis, the faces across it are edge-on; any order serves.
    if (sx == 0) sx = 1;
    if (sy == 0) sy = 1;
    const bool top_visible = std::cos(elevation) > 0;
    const std::uint32_t pen_color = graph->pen.color;

    // Starting at the far end lets nearer blocks paint over farther ones: sy = 1 runs 1 to ny, sy
    // = -1 runs ny to 1.
    int i = sy == 1 ? 1 : ny;
    for (int row = 0; row < ny; ++row, i += sy) {
        int j = sx == 1 ? 1 : nx;
        for (int column = 0; column < nx; ++column, j += sx) {
            const double z = value(j, i);
            // The step sign is kept in dy, so for a positive width y1 is the edge towards the
            // viewer. With y = 10, distance 2, width 1 and sy = -1, dy is -2, y0 is 11 and y1 is
            // 9. The same holds for dx and x1.
            const double dy = sy * y_width * neighbour_distance(ys, ny, i, sy);
            const double y0 = ys[i - 1] - dy / 2, y1 = y0 + dy;
            const double dx = sx * x_width * neighbour_distance(xs, nx, j, sx);
            const double x0 = xs[j - 1] - dx / 2, x1 = x0 + dx;
            if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) ||
                !std::isfinite(y1))
                continue;
            // A side face reaches 0 when the block rises towards the viewer's side of the floor;
            // blocks drawn later cover what they hide. Otherwise it spans only the step to the
            // next block: seen from above, z = -2 beside -5 gives a face from -5 to -2.
            const bool to_floor = (top_visible && z > 0) || (!top_visible && z < 0);
            const double x_base = to_floor ? 0 : value(j + sx, i);
            const double y_base = to_floor ? 0 : value(j, i + sy);

            const double top_x[] = {x0, x0, x1, x1, x0}, top_y[] = {y1, y0, y0, y1, y1},
                         top_z[] = {z, z, z, z, z};
            face(pen, color, pen_color, top_x, top_y, top_z, 5);
            const double xs_x[] = {x1, x1, x1, x1, x1}, xs_y[] = {y0, y0, y1, y1, y0},
                         xs_z[] = {x_base, z, z, x_base, x_base};
            face(pen, color, pen_color, xs_x, xs_y, xs_z, 5);
            const double ys_x[] = {x0, x0, x1, x1, x0}, ys_y[] = {y1, y1, y1, y1, y1},
                         ys_z[] = {y_base, z, z, y_base, y_base};
            face(pen, color, pen_color, ys_x, ys_y, ys_z, 5);
            // Unlike the bars, an interrupted block chart returns without the second drawing of
            // the axes.
            if (interruption_poll()) return plot_result();
        }
    }
    // Filled faces may have covered axis lines drawn earlier, so the axes go on top again.
    draw_axes_for_option(option);
    return plot_result();
}

} // namespace fenplot::draw
