#pragma once

// The plots of caller arrays of any size (include/fenplot_plot.h) on the current graph: the
// frame a fresh graph gets at its first such plot, the automatic palette, and the curve,
// point, contour and surface plots over data read in place. Working memory comes from the
// system allocator. Every failure is recorded in the last-error state.

#include "core/graph_record.h"
#include "draw/grid_data.h"
#include "draw/plot_services.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fenplot::draw {

// n values read in place at a stride in elements (0 repeats the first value); no data
// stands for the even steps start + k step (0, 1, 2, ... by default).
struct StridedValues {
    const double* data = nullptr;
    std::ptrdiff_t stride = 1;
    double start = 0;
    double step = 1;
    double operator[](std::size_t k) const {
        return data ? data[std::ptrdiff_t(k) * stride] : start + double(k) * step;
    }
};

// A plot's look with the defaults filled in where the caller left zero, except the colour:
// `color_given` false takes the next palette colour.
struct PlainStyle {
    bool color_given = false;
    std::uint32_t color = 0;
    bool second_color_given = false;
    std::uint32_t second_color = 0;
    int line_width = 1;
    int line_style = 1;     // pen styles: 1 solid, 2 dotted, 3 dashed, 4 none, 5 dash-dot
    int symbol = 0;         // 0 none, 1..9; -1 none asked for explicitly
    std::string_view label; // for the legend; empty: none
};

// The palette: ten colours that read on a light background, and ten on a dark one.
std::uint32_t palette_color(std::uint32_t background, std::uint32_t index);

// The curve through (x[k], y[k]); a non-finite coordinate breaks it. With a solid pen one
// pixel wide in copy mode and many more points than window columns, each run of points in
// one pixel column is drawn as one vertical line from its lowest to its highest pixel, plus
// the joins between columns: the pixels of every segment, for far fewer lines.
void plain_curve(StridedValues x, StridedValues y, std::size_t n, const PlainStyle& style);
// A symbol at each point with both coordinates finite.
void plain_points(StridedValues x, StridedValues y, std::size_t n, const PlainStyle& style);
// Contour lines; low == high takes the grid's range. 1 to max_contour_levels levels.
constexpr int max_contour_levels = 100000;
void plain_contour(const GridData& grid, int levels, double low, double high,
                   const PlainStyle& style);
// Hidden-line surface in the graph's space view.
void plain_surface(const GridData& grid, const PlainStyle& style);

// A histogram of the finite samples: `bins` bins of equal width over their range (0: as
// many as the larger of Sturges' and Scott's rules give, at most 1000), or the bins between
// consecutive edges (non-decreasing; the last bin holds its upper edge, samples outside
// the edges are left out). Bars from 0 to each count, filled in the colour and outlined in
// the second colour (default: the graph's pen colour).
void plain_histogram(StridedValues samples, std::size_t n, std::size_t bins,
                     const PlainStyle& style);
void plain_histogram_edges(StridedValues samples, std::size_t n, const double* edges,
                           std::size_t edge_count, const PlainStyle& style);

// The expression forms: the text compiled with the graph's parameters in the named
// variables and evaluated with the block evaluator at n even steps over from..to (both
// ends included), or on an nx by ny grid; a point where the evaluation fails breaks a
// curve and counts as 0 in a grid (as in the numbered samplers). Compile errors, and a
// curve or grid where every point failed, give the evaluation's code with nothing drawn.
void plain_curve_expression(const char* text, const char* x_name, double from, double to,
                            std::size_t n, const PlainStyle& style);
struct GridSampling {
    const char* text = nullptr;
    const char* x_name = nullptr;
    const char* y_name = nullptr;
    double x_from = 0, x_to = 0, y_from = 0, y_to = 0;
    std::size_t nx = 0, ny = 0;
};
void plain_contour_expression(const GridSampling& sampling, int levels, double low, double high,
                              const PlainStyle& style);
void plain_surface_expression(const GridSampling& sampling, const PlainStyle& style);

// The frame of a plot whose data spans fit[0..2] (z only in space), with `right_room`
// pixels kept free right of the plot area (a colour bar); nothing when framed already.
enum class View { Plane, Space };
void frame_plain(core::GraphRecord& graph, const FitResult (&fit)[3], View view, int right_room);
// The pen colour of the style: its own, or the next of the palette.
std::uint32_t plain_color(core::GraphRecord& graph, const PlainStyle& style);

// Title type 4..7: stored, and drawn at once when the graph is framed already.
void plain_title(int type, std::string_view text);
// View angles in degrees.
void plain_view(double elevation_degrees, double azimuth_degrees);
// Clears the picture and forgets frame and palette position.
void plain_clear();

// The dense-curve drawing: fed the rounded window points of one unbroken piece of a curve
// in order, it draws each run of consecutive points in one pixel column as one vertical
// line from the run's lowest to its highest pixel, and the join from each run's last point
// to the next run's first: the pixels of every segment (both ends included), with at most
// three lines per column.
template <typename Line>
class ColumnRuns {
public:
    explicit ColumnRuns(Line& line) : m_line(line) {}
    ~ColumnRuns() { finish(); }

    void add(std::int32_t x, std::int32_t y) {
        if (!m_started) {
            start(x, y);
        } else if (x == m_column) {
            m_low = std::min(m_low, y);
            m_high = std::max(m_high, y);
            m_last = y;
            m_vertical = true;
        } else {
            if (m_vertical) m_line(m_column, m_low, m_column, m_high);
            m_line(m_column, m_last, x, y); // the join, in the direction of the curve
            start(x, y);
        }
    }
    // Ends the piece (a lone point has no segment and draws nothing).
    void finish() {
        if (m_started && m_vertical) m_line(m_column, m_low, m_column, m_high);
        m_started = false;
    }

private:
    void start(std::int32_t x, std::int32_t y) {
        m_started = true;
        m_column = x;
        m_low = m_high = m_last = y;
        m_vertical = false;
    }

    Line& m_line;
    bool m_started = false;
    bool m_vertical = false; // the run holds a segment of its own
    std::int32_t m_column = 0, m_low = 0, m_high = 0, m_last = 0;
};

} // namespace fenplot::draw
