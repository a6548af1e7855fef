#include "draw/point_plots.h"

#include "core/current_graph.h"
#include "core/last_error.h"
#include "draw/plot_services.h"
#include "window/state_saver.h"

#include <cmath>

namespace fenplot::draw {

namespace {

using arrays::RealArray;

bool finite(double x, double y, double z) {
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(z);
}

// The plot colour for the length of a plot: the graph's symbol colour when its
// symbol-colour flag is set (a lasting change), else the pen's colour, put back at the end
// (solid for plots with lines), on the terms of window::BorrowedGraph: not when the plot is
// stopped by an exception while its graph has been changed (during a debug box's loop), so
// that the change stays as it was made. It goes through the plot's pen, which tests watch.
class PlotColor {
public:
    PlotColor(core::GraphRecord& graph, PlotPen& pen, std::uint32_t color, bool lines)
        : m_pen(pen), m_saved(graph.pen.color), m_borrowed(graph) {
        if (graph.grap.symbol_color_flag) {
            graph.grap.symbol_color = color;
            return;
        }
        m_restore = true;
        pen.set_pen_color(color);
        if (lines) pen.set_line_style(1);
    }
    ~PlotColor() noexcept(false) {
        if (!m_restore || !m_borrowed.may_put_back()) return;
        try {
            m_pen.set_pen_color(m_saved);
        } catch (...) {
            // Only on the way out with another exception, which is the one reported.
            if (!m_borrowed.unwinding()) throw;
        }
    }
    PlotColor(const PlotColor&) = delete;
    PlotColor& operator=(const PlotColor&) = delete;

private:
    PlotPen& m_pen;
    std::uint32_t m_saved;
    window::BorrowedGraph m_borrowed;
    bool m_restore = false;
};

// A line through points that lifts the pen at non-finite ones, and restarts after them.
class Polyline {
public:
    explicit Polyline(PlotPen& pen) : m_pen(pen) {}
    // Points A, B, NaN, C, D give move A, draw B, move C, draw D, so no line bridges the gap. A
    // finite point between two non-finite ones gives a move alone and leaves no line.
    void to(double x, double y, double z) {
        if (!finite(x, y, z)) {
            m_down = false;
        } else if (m_down) {
            m_pen.draw_to(x, y, z);
        } else {
            m_pen.move_to(x, y, z);
            m_down = true;
        }
    }

private:
    PlotPen& m_pen;
    bool m_down = false;
};

void symbol_at(PlotPen& pen, double x, double y, double z, int code) {
    if (code != 0 && finite(x, y, z)) pen.symbol(x, y, z, code);
}

} // namespace

std::int16_t draw_points2(core::GraphRecord* graph, const RealArray* x, const RealArray* y, int n,
                          int symbol, std::uint32_t color, std::uint8_t option, PlotPen& pen) {
    if (!graph) return 0;
    if (std::int16_t code = open_array_plot(*graph, CheckArrays(x, y, nullptr, y, n, 0, 0, 1), n))
        return code;
    const double* xs = x->elements;
    const double* ys = y->elements;
    if (fits_ranges(option)) {
        set_plane_view();
        FitRange(0, xs, n);
        FitRange(1, ys, n);
    }
    rescale_for_option(option);
    draw_axes_for_option(option);

    const bool lines = symbol > 9;
    const int code = symbol % 10;
    const double z = graph->grap.plane_height;
    PlotColor plot_color(*graph, pen, color, lines);
    Polyline line(pen);
    for (int i = 0; i < n; ++i) {
        if (lines) line.to(xs[i], ys[i], z);
        symbol_at(pen, xs[i], ys[i], z, code);
        if (interruption_poll()) break;
    }
    return plot_result();
}

std::int16_t draw_grid_points(core::GraphRecord* graph, const RealArray* x, const RealArray* y,
                              const RealArray* values, int nx, int ny, int symbol,
                              std::uint32_t color, std::uint8_t option, PlotPen& pen) {
    if (!graph) return 0;
    const GridValues grid(*graph, x, y, values, nx, ny);
    if (grid.code()) return grid.code();
    const double* xs = x->elements;
    const double* ys = y->elements;
    auto value = [&](int i, int j) { return grid(j + 1, i + 1); };
    if (fits_ranges(option)) {
        ensure_space_view();
        FitRange(0, xs, nx);
        FitRange(1, ys, ny);
        RangeFit z_fit;
        for (int i = 0; i < ny; ++i)
            for (int j = 0; j < nx; ++j) z_fit.add(value(i, j));
        store_fit(2, z_fit.result());
    }
    rescale_for_option(option);
    draw_axes_for_option(option);

    const bool lines = symbol > 9;
    const int code = symbol % 10;
    PlotColor plot_color(*graph, pen, color, lines);
    for (int i = 0; i < ny; ++i) {
        for (int j = 0; j < nx; ++j) {
            const double v = value(i, j);
            if (!finite(xs[j], ys[i], v)) continue;
            if (lines) {
                pen.move_to(xs[j], ys[i], 0);
                pen.draw_to(xs[j], ys[i], v);
            }
            symbol_at(pen, xs[j], ys[i], v, code);
        }
        if (interruption_poll()) break;
    }
    return plot_result();
}

std::int16_t draw_points3(core::GraphRecord* graph, const RealArray* x, const RealArray* y,
                          const RealArray* z, int n, int symbol, std::uint32_t color,
                          std::uint8_t option, PlotPen& pen) {
    if (!graph) return 0;
    std::int16_t check = CheckArrays(x, y, nullptr, y, n, 0, 0, 1);
    if (check == 0) check = CheckArrays(z, y, nullptr, y, n, 0, 0, 1);
    if (std::int16_t code = open_array_plot(*graph, check, n)) return code;
    const double* xs = x->elements;
    const double* ys = y->elements;
    const double* zs = z->elements;
    if (fits_ranges(option)) {
        ensure_space_view();
        FitRange(0, xs, n);
        FitRange(1, ys, n);
        FitRange(2, zs, n);
    }
    rescale_for_option(option);
    draw_axes_for_option(option);

    const bool lines = symbol > 9;
    PlotColor plot_color(*graph, pen, color, lines);
    Polyline line(pen);
    for (int i = 0; i < n; ++i) {
        if (lines)
            line.to(xs[i], ys[i], zs[i]);
        else
            symbol_at(pen, xs[i], ys[i], zs[i], symbol);
        if (interruption_poll()) break;
    }
    return plot_result();
}

} // namespace fenplot::draw
