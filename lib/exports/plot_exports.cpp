// The entries of fenplot_plot.h: plots of the caller's arrays of any size. Each checks its
// arguments (a refusal is recorded and returned), then runs one plot of lib/draw/plain_plots.h
// on the graph and returns the code the plot recorded, 0 for success.

#include "core/last_error.h"
#include "draw/plain_plots.h"
#include "draw/plot_services.h"
#include "exports/guard.h"

#include <fenplot_eval.h>
#include <fenplot_plot.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <string_view>

using fenplot::draw::PlainStyle;
using fenplot::draw::StridedValues;

static_assert(FENPLOT_PLOT_BAD_ARGUMENT == FENPLOT_EVAL_BAD_ARGUMENT);
static_assert(FENPLOT_PLOT_NO_MEMORY == fenplot::draw::system_memory_code);
static_assert(FENPLOT_PLOT_TOO_LARGE == fenplot::draw::too_large_code);
static_assert(sizeof(fenplot_style) == 64 && offsetof(fenplot_style, line_width) == 8 &&
              offsetof(fenplot_style, label) == 24 && offsetof(fenplot_style, reserved) == 32);

namespace {

constexpr int internal_failure = fenplot::core::internal_failure_code;

// Records a refused call and gives its code.
int refuse(int code) {
    const char* text = "Bad argument";
    if (code == FENPLOT_PLOT_NO_GRAPH) text = "No graph";
    if (code == FENPLOT_PLOT_TOO_LARGE) text = "Data too large for memory";
    if (code == FENPLOT_PLOT_NO_MEMORY) text = "Not enough memory for the plot's working arrays";
    fenplot::core::RecordError(std::int16_t(code), text);
    return code;
}

// The code the plot left: 0 when nothing was recorded.
int plot_result() {
    return fenplot::core::error_flag() ? fenplot::core::error_code() : 0;
}

// The common frame of every entry: a live graph made current, the last error cleared,
// then body() in the guard, whose result (0 or a refusal) is returned unless the plot
// recorded a failure.
template <typename Body>
int plain_plot(VZGRAPH graph, Body&& body) noexcept {
    if (!fenplot::exports::record_of(graph)) return refuse(FENPLOT_PLOT_NO_GRAPH);
    return fenplot::exports::on_graph(graph, internal_failure, [&](fenplot::core::GraphRecord&) {
        fenplot::core::ClearError();
        const int refused = body();
        return refused != 0 ? refused : plot_result();
    });
}

// The style record with its defaults, or a refusal (FENPLOT_PLOT_BAD_ARGUMENT).
int read_style(const fenplot_style* style, PlainStyle& out) {
    out = PlainStyle{};
    if (!style) return 0;
    for (std::uint32_t word : style->reserved)
        if (word != 0) return FENPLOT_PLOT_BAD_ARGUMENT;
    if (style->color != 0) {
        out.colour_given = true;
        out.colour = style->color & 0xffffffu;
    }
    if (style->second_color != 0) {
        out.second_colour_given = true;
        out.second_colour = style->second_color & 0xffffffu;
    }
    const double width = style->line_width;
    if (!(width >= 0 && width <= 1000)) return FENPLOT_PLOT_BAD_ARGUMENT; // NaN fails too
    out.line_width = std::max(1, int(std::lround(width)));
    if (style->line < 0 || style->line > 5) return FENPLOT_PLOT_BAD_ARGUMENT;
    out.line_style = style->line == 0 ? 1 : style->line;
    if (style->symbol < -1 || style->symbol > 9) return FENPLOT_PLOT_BAD_ARGUMENT;
    out.symbol = style->symbol;
    return 0;
}

// A count of doubles read in place: at most what an address space could hold.
bool count_fits(std::size_t n) {
    return n <= std::size_t(std::numeric_limits<std::ptrdiff_t>::max()) / sizeof(double);
}

// x and y arrays of n points at strides (NULL x: the indices; NULL y with points: refused).
int plot_points(VZGRAPH graph, const double* x, std::ptrdiff_t x_stride, const double* y,
                std::ptrdiff_t y_stride, std::size_t n, const fenplot_style* style, bool curve) {
    return plain_plot(graph, [&]() -> int {
        PlainStyle plain;
        if (read_style(style, plain) != 0) return refuse(FENPLOT_PLOT_BAD_ARGUMENT);
        if (!count_fits(n)) return refuse(FENPLOT_PLOT_TOO_LARGE);
        if (n > 0 && !y) return refuse(FENPLOT_PLOT_BAD_ARGUMENT);
        // A stride whose last element lies beyond the address space is no array.
        const std::ptrdiff_t limit = std::numeric_limits<std::ptrdiff_t>::max();
        for (std::ptrdiff_t stride : {x_stride, y_stride})
            if (n > 1 && stride != 0 &&
                (stride == std::numeric_limits<std::ptrdiff_t>::min() ||
                 std::size_t(std::abs(stride)) > std::size_t(limit) / sizeof(double) / (n - 1)))
                return refuse(FENPLOT_PLOT_TOO_LARGE);
        const StridedValues xs{x, x_stride}, ys{y, y_stride};
        if (curve)
            fenplot::draw::plain_curve(xs, ys, n, plain);
        else
            fenplot::draw::plain_points(xs, ys, n, plain);
        return 0;
    });
}

// The index values 0, 1, ... for an axis the caller left NULL, from the system allocator.
class AxisValues {
public:
    AxisValues(const double* given, std::size_t n) : m_values(given) {
        if (given) return;
        m_owned = new (std::nothrow) double[n ? n : 1];
        for (std::size_t k = 0; m_owned && k < n; ++k) m_owned[k] = double(k);
        m_values = m_owned;
    }
    ~AxisValues() { delete[] m_owned; }
    AxisValues(const AxisValues&) = delete;
    AxisValues& operator=(const AxisValues&) = delete;
    const double* data() const { return m_values; }

private:
    const double* m_values = nullptr;
    double* m_owned = nullptr;
};

// The checks of a grid entry and its grid; body(grid) draws it.
template <typename Body>
int plot_grid(VZGRAPH graph, const double* x, const double* y, const double* z, std::size_t nx,
              std::size_t ny, const fenplot_style* style, Body&& body) {
    return plain_plot(graph, [&]() -> int {
        PlainStyle plain;
        if (read_style(style, plain) != 0) return refuse(FENPLOT_PLOT_BAD_ARGUMENT);
        // nx * ny doubles must fit a size: nx * ny beyond SIZE_MAX / 8 is refused before
        // anything is allocated.
        const std::size_t max_nodes = std::numeric_limits<std::size_t>::max() / sizeof(double);
        if (nx != 0 && ny > max_nodes / nx) return refuse(FENPLOT_PLOT_TOO_LARGE);
        if (!count_fits(nx * ny)) return refuse(FENPLOT_PLOT_TOO_LARGE);
        if (nx * ny > 0 && !z) return refuse(FENPLOT_PLOT_BAD_ARGUMENT);
        if (nx < 2 || ny < 2) {
            fenplot::draw::RecordPlotError(fenplot::draw::PlotError::NotEnoughData);
            return 0;
        }
        AxisValues xs(x, nx), ys(y, ny);
        if (!xs.data() || !ys.data()) return refuse(FENPLOT_PLOT_NO_MEMORY);
        const fenplot::draw::GridData grid{{xs.data(), nx}, {ys.data(), ny}, z, nx};
        body(grid, plain);
        return 0;
    });
}

std::string_view text_of(const char* text) {
    return text ? std::string_view(text) : std::string_view();
}

int set_title(VZGRAPH graph, int type, const char* text) {
    return plain_plot(graph, [&] {
        fenplot::draw::plain_title(type, text_of(text));
        return 0;
    });
}

} // namespace

extern "C" {

int fenplot_set_title(VZGRAPH graph, const char* text) {
    return set_title(graph, 7, text);
}
int fenplot_set_x_title(VZGRAPH graph, const char* text) {
    return set_title(graph, 4, text);
}
int fenplot_set_y_title(VZGRAPH graph, const char* text) {
    return set_title(graph, 5, text);
}
int fenplot_set_z_title(VZGRAPH graph, const char* text) {
    return set_title(graph, 6, text);
}

int fenplot_set_view(VZGRAPH graph, double elevation_degrees, double azimuth_degrees) {
    return plain_plot(graph, [&] {
        if (!std::isfinite(elevation_degrees) || !std::isfinite(azimuth_degrees) ||
            std::fabs(elevation_degrees) > 1e6 || std::fabs(azimuth_degrees) > 1e6)
            return refuse(FENPLOT_PLOT_BAD_ARGUMENT);
        fenplot::draw::plain_view(elevation_degrees, azimuth_degrees);
        return 0;
    });
}

int fenplot_clear(VZGRAPH graph) {
    return plain_plot(graph, [] {
        fenplot::draw::plain_clear();
        return 0;
    });
}

int fenplot_plot_curve(VZGRAPH graph, const double* x, const double* y, size_t n,
                       const fenplot_style* style) {
    return plot_points(graph, x, 1, y, 1, n, style, true);
}

int fenplot_plot_curve_strided(VZGRAPH graph, const double* x, ptrdiff_t x_stride, const double* y,
                               ptrdiff_t y_stride, size_t n, const fenplot_style* style) {
    return plot_points(graph, x, x_stride, y, y_stride, n, style, true);
}

int fenplot_plot_points(VZGRAPH graph, const double* x, const double* y, size_t n,
                        const fenplot_style* style) {
    return plot_points(graph, x, 1, y, 1, n, style, false);
}

int fenplot_plot_points_strided(VZGRAPH graph, const double* x, ptrdiff_t x_stride, const double* y,
                                ptrdiff_t y_stride, size_t n, const fenplot_style* style) {
    return plot_points(graph, x, x_stride, y, y_stride, n, style, false);
}

int fenplot_plot_contour(VZGRAPH graph, const double* x, const double* y, const double* z,
                         size_t nx, size_t ny, int levels, double low, double high,
                         const fenplot_style* style) {
    return plot_grid(graph, x, y, z, nx, ny, style, [&](const auto& grid, const auto& plain) {
        fenplot::draw::plain_contour(grid, levels, low, high, plain);
    });
}

int fenplot_plot_surface(VZGRAPH graph, const double* x, const double* y, const double* z,
                         size_t nx, size_t ny, const fenplot_style* style) {
    return plot_grid(graph, x, y, z, nx, ny, style, [&](const auto& grid, const auto& plain) {
        fenplot::draw::plain_surface(grid, plain);
    });
}

} // extern "C"
