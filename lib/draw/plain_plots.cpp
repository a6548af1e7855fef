#include "draw/plain_plots.h"

#include "core/current_graph.h"
#include "core/last_error.h"
#include "draw/dashed_lines.h"
#include "draw/plot_pen.h"
#include "draw/plot_services.h"
#include "draw/surface_plots.h"
#include "eval/expression_handle.h"
#include "grap/axes.h"
#include "grap/graph_defaults.h"
#include "grap/graph_parameters.h"
#include "grap/projection.h"
#include "grap/scales.h"
#include "grap/titles.h"
#include "grap/user_drawing.h"
#include "window/primitives.h"
#include "window/state_saver.h"
#include "window/style.h"
#include "window/surfaces.h"
#include "window/text.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace fenplot::draw {

namespace {

constexpr std::uint32_t rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return r | (g << 8) | (b << 16);
}

// Distinct hues dark enough for a white background, and light ones for a black one.
constexpr std::uint32_t light_background_palette[10] = {
    rgb(31, 119, 180),  rgb(255, 127, 14), rgb(44, 160, 44),   rgb(214, 39, 40),
    rgb(148, 103, 189), rgb(140, 86, 75),  rgb(227, 119, 194), rgb(127, 127, 127),
    rgb(188, 189, 34),  rgb(23, 190, 207)};
constexpr std::uint32_t dark_background_palette[10] = {
    rgb(102, 178, 255), rgb(255, 170, 80),  rgb(110, 220, 110), rgb(255, 110, 110),
    rgb(200, 160, 255), rgb(220, 170, 140), rgb(255, 160, 220), rgb(200, 200, 200),
    rgb(230, 230, 90),  rgb(90, 230, 240)};

// Relative luminance of a colour, 0 (black) to 255 (white).
double luminance(std::uint32_t color) {
    return 0.299 * (color & 0xff) + 0.587 * ((color >> 8) & 0xff) + 0.114 * ((color >> 16) & 0xff);
}

std::uint32_t darker(std::uint32_t color) {
    auto channel = [&](int shift) { return ((color >> shift) & 0xff) * 11 / 20; };
    return rgb(channel(0), channel(8), channel(16));
}

// What a plot's data spans, per axis (z only for plots in space).
struct DataBox {
    FitResult fit[3];
    bool space = false;
    int right_room = 0; // pixels kept free right of the plot area
};

bool same_range(const grap::GrapValues& a, const grap::GrapValues& b, int axis) {
    return a.low[axis] == b.low[axis] && a.high[axis] == b.high[axis];
}

// Frames a graph at the first plot of caller arrays: ranges still at their defaults (or
// fitted by an earlier frame) are fitted to the data, and where the caller kept the
// defaults the axes become a box, the scales independent and the margins automatic. Then
// the scales are set and the box, numbers and stored titles drawn.
void frame(core::GraphRecord& graph, const DataBox& box) {
    core::PlainPlotState& state = graph.plain_plots;
    if (state.framed) return;
    grap::GrapSettings& g = graph.grap;
    state.framed = true;
    const bool reframe = state.reframe;
    state.reframe = false;
    const grap::GrapValues defaults = grap::current_graph_defaults();
    if (box.space) ensure_space_view();
    for (int axis = 0; axis < (box.space ? 3 : 2); ++axis) {
        const std::uint8_t bit = std::uint8_t(1u << axis);
        const bool ours = reframe && (state.fitted_axes & bit);
        if (!ours && !same_range(g, defaults, axis)) continue;
        if (store_fit(axis, box.fit[axis])) state.fitted_axes |= bit;
    }
    // The scales are independent, so that the data fills the frame: in space too, where the
    // automatic rule would flatten a z span small beside those of x and y.
    if (g.equal_scale_mode == defaults.equal_scale_mode) g.equal_scale_mode = 2;
    if (g.axis_position_mode == defaults.axis_position_mode)
        g.axis_position_mode = std::int16_t(grap::AxisPosition::Box);
    if (!g.automatic_margins && g.margin_left == defaults.margin_left &&
        g.margin_right == defaults.margin_right && g.margin_top == defaults.margin_top &&
        g.margin_bottom == defaults.margin_bottom)
        g.automatic_margins = true;
    grap::SetScales();
    // A box in space has numbers beyond its top corners: under a title, a line and a half
    // more keeps them (and the box) clear of it.
    const int above =
        box.space && g.automatic_margins && g.title[3] ? 3 * window::cell_height() / 2 : 0;
    if (box.right_room > 0 || above > 0) {
        // Room for a colour bar on top of the margin worked out: the automatic margins
        // stay as they came out, with the room added.
        const bool automatic = g.automatic_margins;
        g.automatic_margins = false;
        auto grown = [](int margin, int room, int limit) {
            return std::int16_t(std::clamp(margin + room, 0, std::max(0, limit / 2)));
        };
        g.margin_right = grown(g.margin_right, box.right_room, graph.client_width);
        g.margin_top = grown(g.margin_top, above, graph.client_height);
        grap::SetScales();
        g.automatic_margins = automatic;
    }
    grap::DrawAxes();
    // In space the numbers of the three axes meet at the box's corners: those that would
    // overlap one drawn already are left out.
    g.skip_overlapping_numbers = box.space;
    grap::LabelAxes();
    g.skip_overlapping_numbers = false;
}

// Keeps a labelled plot for the legend.
void note_legend(core::GraphRecord& graph, const PlainStyle& style, std::uint32_t color,
                 int line_style, int symbol) {
    if (style.label.empty()) return;
    core::LegendRecord entry;
    entry.text.assign(style.label.substr(0, 255));
    entry.color = color;
    entry.line_style = std::int16_t(line_style);
    entry.line_width = std::int16_t(std::min(style.line_width, 20));
    entry.symbol = std::int16_t(std::max(symbol, 0));
    graph.plain_plots.legend.push_back(std::move(entry));
}

std::uint32_t resolve_color(core::GraphRecord& graph, const PlainStyle& style) {
    if (style.color_given) return style.color & fenwin::color_mask;
    return palette_color(graph.background_color, graph.plain_plots.next_color++);
}

// The style's pen on the graph; the colour drawn with.
std::uint32_t set_style_pen(core::GraphRecord& graph, const PlainStyle& style) {
    const std::uint32_t color = resolve_color(graph, style);
    window::set_pen(color, style.line_style, style.line_width);
    return color;
}

// The graph to draw on: none without a current graph or after an error.
core::GraphRecord* plot_graph() {
    core::GraphRecord* graph = core::current_graph();
    return graph && !core::error_flag() ? graph : nullptr;
}

DataBox fit_points(StridedValues x, StridedValues y, std::size_t n) {
    RangeFit fx, fy;
    for (std::size_t k = 0; k < n; ++k) {
        const double xv = x[k], yv = y[k];
        if (!std::isfinite(xv) || !std::isfinite(yv)) continue;
        fx.add(xv);
        fy.add(yv);
    }
    DataBox box;
    box.fit[0] = fx.result();
    box.fit[1] = fy.result();
    return box;
}

// Pixel lines on the current graph, left out of the recording (RealColumns records the
// curve they stand for).
struct GraphPixelLine {
    void operator()(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) const {
        const window::RecordingPause pause;
        window::line(x1, y1, x2, y2);
    }
};

// The real form of a dense curve for the recording: of each run of points in one pixel
// column, the first, lowest, highest and last in the order of the curve, at the precision
// the projection gave them. Vector output keeps the column runs' picture with a few real
// points per column, however many the data has.
class RealColumns {
public:
    // A point and the pixel column it rounds to.
    void add(double wx, double wy, std::int32_t column) {
        const Kept point{m_count++, {wx, wy}};
        if (!m_started || column != m_column) {
            keep_column();
            m_started = true;
            m_column = column;
            m_first = m_low = m_high = m_last = point;
            return;
        }
        if (wy < m_low.at.y) m_low = point;
        if (wy > m_high.at.y) m_high = point;
        m_last = point;
    }
    // Ends the piece, which is recorded.
    void finish() {
        keep_column();
        window::record_polyline(m_points);
        m_points.clear();
        m_started = false;
    }

private:
    struct Kept {
        std::size_t order;
        fenwin::PointF at;
    };
    // A piece's points are recorded in parts of at most this many, each from the last point
    // of the one before, so that the working list stays small.
    static constexpr std::size_t part = 1 << 16;

    void keep_column() {
        if (!m_started) return;
        Kept kept[] = {m_first, m_low, m_high, m_last};
        std::sort(std::begin(kept), std::end(kept),
                  [](const Kept& a, const Kept& b) { return a.order < b.order; });
        for (std::size_t k = 0; k < 4; ++k)
            if (k == 0 || kept[k].order != kept[k - 1].order) m_points.push_back(kept[k].at);
        if (m_points.size() >= part) {
            window::record_polyline(m_points);
            const fenwin::PointF last = m_points.back();
            m_points.assign(1, last);
        }
        m_started = false;
    }

    std::vector<fenwin::PointF> m_points;
    std::size_t m_count = 0;
    bool m_started = false;
    std::int32_t m_column = 0;
    Kept m_first{}, m_low{}, m_high{}, m_last{};
};

// Every segment through the pen; a non-finite point lifts it.
void trace_every_segment(StridedValues x, StridedValues y, std::size_t n) {
    bool down = false;
    for (std::size_t k = 0; k < n; ++k) {
        const double xv = x[k], yv = y[k];
        if (!std::isfinite(xv) || !std::isfinite(yv)) {
            down = false;
            continue;
        }
        if (down)
            grap::PenDrawTo(xv, yv);
        else
            grap::PenMoveTo(xv, yv);
        down = true;
    }
}

// A dotted or dashed curve: its pattern runs on along the whole curve.
void trace_dashed(const grap::GrapSettings& g, StridedValues x, StridedValues y, std::size_t n,
                  std::uint32_t color, int style, int width) {
    DashedPath path(color, style, width);
    const double z = g.plane_height;
    for (std::size_t k = 0; k < n; ++k) {
        const double xv = x[k], yv = y[k];
        const fenwin::PointF at{grap::ProjectX(g, xv, yv, z), grap::ProjectY(g, xv, yv, z)};
        if (!std::isfinite(xv) || !std::isfinite(yv))
            path.move_to({std::nan(""), 0});
        else
            path.line_to(at);
    }
}

// The dense form: points within the clip limit go to the column runs as the pixels that
// the pen would round them to; a segment with an end beyond the limit is drawn as the pen
// draws it (clipped) and ends the run.
void trace_column_runs(const grap::GrapSettings& g, StridedValues x, StridedValues y,
                       std::size_t n) {
    GraphPixelLine line;
    ColumnRuns<GraphPixelLine> runs(line);
    RealColumns real;
    bool have_previous = false, previous_inside = false;
    double previous_x = 0, previous_y = 0;
    const double z = g.plane_height;
    for (std::size_t k = 0; k < n; ++k) {
        const double xv = x[k], yv = y[k];
        if (!std::isfinite(xv) || !std::isfinite(yv)) {
            runs.finish();
            real.finish();
            have_previous = false;
            continue;
        }
        const double wx = grap::ProjectX(g, xv, yv, z);
        const double wy = grap::ProjectY(g, xv, yv, z);
        const bool inside = grap::InsideClipLimit(wx, wy);
        if (inside && (!have_previous || previous_inside)) {
            const std::int32_t column = grap::round_half_even_to_int(wx);
            runs.add(column, grap::round_half_even_to_int(wy));
            real.add(wx, wy, column);
        } else {
            runs.finish();
            real.finish();
            if (have_previous && (inside || previous_inside))
                grap::clipped_line(previous_x, previous_y, wx, wy);
            if (inside) {
                const std::int32_t column = grap::round_half_even_to_int(wx);
                runs.add(column, grap::round_half_even_to_int(wy));
                real.add(wx, wy, column);
            }
        }
        have_previous = true;
        previous_inside = inside;
        previous_x = wx;
        previous_y = wy;
    }
    real.finish();
}

// Bars between consecutive edges, from 0 to each count (the numbered bar chart's drawing:
// a filled polygon in the plot colour, then its outline in the outline colour).
void draw_histogram(core::GraphRecord& graph, const double* edges, const double* counts,
                    std::size_t bins, const PlainStyle& style) {
    double highest = 0;
    for (std::size_t k = 0; k < bins; ++k) highest = std::max(highest, counts[k]);
    DataBox box;
    box.fit[0] = {edges[0], edges[bins], true};
    box.fit[1] = {0, highest > 0 ? highest : 1, true};
    frame(graph, box);
    const window::StateSaver saved(graph, window::Saved::Pen);
    const std::uint32_t outline =
        style.second_color_given ? style.second_color & fenwin::color_mask : graph.pen.color;
    const std::uint32_t color = set_style_pen(graph, style);
    PlotPen& pen = graph_pen();
    for (std::size_t k = 0; k < bins && !interruption_poll(); ++k) {
        const double xs[4] = {edges[k], edges[k], edges[k + 1], edges[k + 1]};
        const double ys[4] = {0, counts[k], counts[k], 0};
        pen.set_pen_color(color);
        pen.polygon(xs, ys, nullptr, 4, window::Fill::Filled);
        pen.set_pen_color(outline);
        pen.polygon(xs, ys, nullptr, 4, window::Fill::Outline);
    }
}

// Doubles for one call from the system allocator; null with the shortage recorded.
class Doubles {
public:
    explicit Doubles(std::size_t n) : m_block(n, sizeof(double), WorkingMemory::System) {}
    double* data() const { return static_cast<double*>(m_block.data()); }
    explicit operator bool() const { return bool(m_block); }

private:
    WorkBlock m_block;
};

// A compiled expression for one call; the handle is released at the end.
class CallExpression {
public:
    CallExpression(core::GraphRecord& graph, const char* text, const char* x_name,
                   const char* y_name)
        : m_number(eval::compile_handle(&graph.parameters, text, x_name, y_name, nullptr)) {}
    ~CallExpression() {
        if (m_number) eval::release_handle(m_number);
    }
    CallExpression(const CallExpression&) = delete;
    CallExpression& operator=(const CallExpression&) = delete;
    eval::ExpressionHandle* get() const { return m_number ? eval::find_handle(m_number) : nullptr; }

private:
    std::uintptr_t m_number;
};

// The failures of a sampling: how many, and the first with its text.
struct Failures {
    std::size_t count = 0;
    std::int16_t first = 0;
    std::string text;

    // All points failed: the first failure becomes the plot's error.
    void record() const { core::RecordError(first, text); }
};

// Evaluates at count points into results; failing points get `failed_value`.
void evaluate_points(eval::ExpressionHandle& expression, const double* x, const double* y,
                     std::size_t count, double* results, std::int16_t* codes, double failed_value,
                     Failures& failures) {
    const std::int16_t first =
        eval::evaluate_handle_points(expression, x, y, nullptr, count, results, codes);
    if (first != 0 && failures.first == 0) {
        failures.first = first;
        failures.text = core::error_text();
    }
    for (std::size_t k = 0; k < count; ++k)
        if (codes[k] != 0) {
            results[k] = failed_value;
            ++failures.count;
        }
}

// The sampled grid of a grid expression: axis values and row-major values, or nothing
// (the failure recorded).
struct SampledGrid {
    SampledGrid(const GridSampling& s)
        : x(s.nx), y(s.ny), z(s.nx * s.ny), y_row(s.nx),
          codes(s.nx, sizeof(std::int16_t), WorkingMemory::System) {}
    Doubles x, y, z, y_row;
    WorkBlock codes;
    explicit operator bool() const { return x && y && z && y_row && codes; }
};

// The even steps from..to, both ends included.
void fill_steps(double* values, std::size_t n, double from, double to) {
    double step = (to - from) / double(n - 1);
    if (!std::isfinite(step)) step = to / double(n - 1) - from / double(n - 1); // no overflow
    for (std::size_t k = 0; k + 1 < n; ++k) values[k] = from + double(k) * step;
    values[n - 1] = to;
}

// Samples the expression on the grid and hands the grid to `draw`.
template <typename Draw>
void on_sampled_grid(const GridSampling& s, Draw&& draw) {
    core::GraphRecord* graph = plot_graph();
    if (!graph) return;
    if (s.nx < 2 || s.ny < 2) return void(RecordPlotError(PlotError::NotEnoughData));
    CallExpression expression(*graph, s.text, s.x_name, s.y_name);
    eval::ExpressionHandle* handle = expression.get();
    if (!handle) return; // the compile error is recorded
    SampledGrid grid(s);
    if (!grid) return;
    fill_steps(grid.x.data(), s.nx, s.x_from, s.x_to);
    fill_steps(grid.y.data(), s.ny, s.y_from, s.y_to);
    std::int16_t* codes = static_cast<std::int16_t*>(grid.codes.data());
    Failures failures;
    for (std::size_t j = 0; j < s.ny; ++j) {
        std::fill_n(grid.y_row.data(), s.nx, grid.y.data()[j]);
        evaluate_points(*handle, grid.x.data(), grid.y_row.data(), s.nx, grid.z.data() + j * s.nx,
                        codes, 0.0, failures);
    }
    core::ClearError();
    if (failures.count == s.nx * s.ny) return failures.record();
    draw(GridData{{grid.x.data(), s.nx}, {grid.y.data(), s.ny}, grid.z.data(), std::ptrdiff_t(s.nx)});
}

} // namespace

std::uint32_t palette_color(std::uint32_t background, std::uint32_t index) {
    const std::uint32_t entry = index % 10;
    if (luminance(background) < 128) return dark_background_palette[entry];
    return light_background_palette[entry];
}

void plain_curve(StridedValues x, StridedValues y, std::size_t n, const PlainStyle& style) {
    core::GraphRecord* graph = plot_graph();
    if (!graph || n == 0) return;
    const DataBox box = fit_points(x, y, n);
    if (!box.fit[0].found) return; // not one finite point
    frame(*graph, box);
    const window::StateSaver saved(*graph, window::Saved::Pen);
    const std::uint32_t color = set_style_pen(*graph, style);
    note_legend(*graph, style, color, style.line_style, style.symbol);
    if (style.line_style != 4) {
        const bool dense = graph->pen.style == 1 && graph->pen.width <= 1 &&
                           graph->write_mode == core::WriteMode::Copy &&
                           n > 2 * std::size_t(std::max<int>(graph->client_width, 1));
        if (DashedPath::patterned(style.line_style) && graph->pen.style == style.line_style)
            trace_dashed(graph->grap, x, y, n, color, graph->pen.style, graph->pen.width);
        else if (dense)
            trace_column_runs(graph->grap, x, y, n);
        else
            trace_every_segment(x, y, n);
    }
    if (style.symbol > 0)
        for (std::size_t k = 0; k < n; ++k)
            if (std::isfinite(x[k]) && std::isfinite(y[k]))
                grap::PlotSymbol(x[k], y[k], style.symbol);
}

void plain_points(StridedValues x, StridedValues y, std::size_t n, const PlainStyle& style) {
    core::GraphRecord* graph = plot_graph();
    if (!graph || n == 0) return;
    const DataBox box = fit_points(x, y, n);
    if (!box.fit[0].found) return;
    frame(*graph, box);
    const window::StateSaver saved(*graph, window::Saved::Pen);
    PlainStyle solid = style;
    solid.line_style = 1; // symbols are outlined in a solid pen
    const std::uint32_t color = set_style_pen(*graph, solid);
    const int symbol = style.symbol == 0 ? 9 : style.symbol;
    note_legend(*graph, style, color, 4, symbol);
    if (symbol < 0) return;
    for (std::size_t k = 0; k < n; ++k)
        if (std::isfinite(x[k]) && std::isfinite(y[k])) grap::PlotSymbol(x[k], y[k], symbol);
}

void plain_contour(const GridData& grid, int levels, double low, double high,
                   const PlainStyle& style) {
    core::GraphRecord* graph = plot_graph();
    if (!graph) return;
    // Each level is a pass over the whole grid: beyond max_contour_levels a call would
    // run for hours.
    if (levels < 1 || levels > max_contour_levels)
        return void(RecordPlotError(PlotError::BadContourCount));
    if (!std::isfinite(low) || !std::isfinite(high) || low > high)
        return void(RecordPlotError(PlotError::BadRange));
    if (!check_grid(grid)) return;
    if (low == high) {
        const FitResult z = fit_grid(grid);
        low = z.low;
        high = z.high;
    }
    DataBox box;
    box.fit[0] = fit_values(grid.x.data(), std::ptrdiff_t(grid.nx()));
    box.fit[1] = fit_values(grid.y.data(), std::ptrdiff_t(grid.ny()));
    frame(*graph, box);
    const window::StateSaver saved(*graph, window::Saved::Pen);
    const std::uint32_t color = set_style_pen(*graph, style);
    draw_contour_map(grid, levels, low, high, ContourMode::KeepView, color, 0,
                     WorkingMemory::System);
}

void plain_surface(const GridData& grid, const PlainStyle& style) {
    core::GraphRecord* graph = plot_graph();
    if (!graph || !check_grid(grid)) return;
    DataBox box;
    box.space = true;
    box.fit[0] = fit_values(grid.x.data(), std::ptrdiff_t(grid.nx()));
    box.fit[1] = fit_values(grid.y.data(), std::ptrdiff_t(grid.ny()));
    box.fit[2] = fit_grid(grid);
    frame(*graph, box);
    const window::StateSaver saved(*graph, window::Saved::Pen);
    const std::uint32_t color = set_style_pen(*graph, style);
    const std::uint32_t underside =
        style.second_color_given ? style.second_color & fenwin::color_mask : darker(color);
    draw_surface(grid, SurfaceMode::HiddenLines, color, underside, 0, WorkingMemory::System);
}

void plain_histogram(StridedValues samples, std::size_t n, std::size_t bins,
                     const PlainStyle& style) {
    core::GraphRecord* graph = plot_graph();
    if (!graph || n == 0) return;
    // Range, mean and spread of the finite samples, in one pass (Welford).
    std::size_t count = 0;
    double low = 0, high = 0, mean = 0, square_sum = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const double v = samples[k];
        if (!std::isfinite(v)) continue;
        if (count == 0) low = high = v;
        low = std::min(low, v);
        high = std::max(high, v);
        ++count;
        const double delta = v - mean;
        mean += delta / double(count);
        square_sum += delta * (v - mean);
    }
    if (count == 0) return;
    if (bins == 0) {
        // The larger of Sturges' rule and Scott's (width 3.49 sigma / cbrt(count)).
        const double sturges = std::ceil(std::log2(double(count))) + 1;
        const double sigma = std::sqrt(square_sum / double(count));
        const double width = 3.49 * sigma / std::cbrt(double(count));
        const double scott = width > 0 ? std::ceil((high / 2 - low / 2) / (width / 2)) : 1;
        // Spans and spreads near the largest doubles overflow: Sturges alone then.
        const double chosen = std::isfinite(scott) ? std::max(sturges, scott) : sturges;
        bins = std::size_t(std::clamp(chosen, 1.0, 1000.0));
    }
    if (low == high) {
        low -= 0.5;
        high += 0.5;
    }
    if (bins > std::numeric_limits<std::size_t>::max() / sizeof(double) - 1)
        return void(core::RecordError(too_large_code, "Data too large for memory"));
    Doubles edges(bins + 1), counts(bins);
    if (!edges || !counts) return;
    fill_steps(edges.data(), bins + 1, low, high);
    std::fill_n(counts.data(), bins, 0.0);
    // Halves, so that a span near the largest doubles does not overflow.
    const double half_span = high / 2 - low / 2;
    for (std::size_t k = 0; k < n; ++k) {
        const double v = samples[k];
        if (!std::isfinite(v)) continue;
        const double at = std::floor((v / 2 - low / 2) / half_span * double(bins));
        const std::size_t bin = at >= 0 ? std::size_t(std::min(at, double(bins - 1))) : 0;
        counts.data()[bin] += 1;
    }
    draw_histogram(*graph, edges.data(), counts.data(), bins, style);
}

void plain_histogram_edges(StridedValues samples, std::size_t n, const double* edges,
                           std::size_t edge_count, const PlainStyle& style) {
    core::GraphRecord* graph = plot_graph();
    if (!graph) return;
    const std::span<const double> given{edges, edge_count};
    if (!all_finite(given)) return void(RecordPlotError(PlotError::BadData));
    if (const int check = axis_check(given); check != 0)
        return void(
            RecordPlotError(check == 2 ? PlotError::NotEnoughData : PlotError::BadDataArray));
    const std::size_t bins = edge_count - 1;
    Doubles counts(bins);
    if (!counts) return;
    std::fill_n(counts.data(), bins, 0.0);
    for (std::size_t k = 0; k < n; ++k) {
        const double v = samples[k];
        if (!(v >= edges[0] && v <= edges[bins])) continue; // NaN too
        // The bin whose lower edge is the last one not above v; the top edge is in the last.
        std::size_t bin = std::size_t(std::upper_bound(edges, edges + edge_count, v) - edges) - 1;
        counts.data()[std::min(bin, bins - 1)] += 1;
    }
    draw_histogram(*graph, edges, counts.data(), bins, style);
}

void plain_curve_expression(const char* text, const char* x_name, double from, double to,
                            std::size_t n, const PlainStyle& style) {
    core::GraphRecord* graph = plot_graph();
    if (!graph) return;
    if (n < 2) return void(RecordPlotError(PlotError::NotEnoughData));
    CallExpression expression(*graph, text, x_name, nullptr);
    eval::ExpressionHandle* handle = expression.get();
    if (!handle) return;
    Doubles y(n);
    if (!y) return;
    double step = (to - from) / double(n - 1);
    if (!std::isfinite(step)) step = to / double(n - 1) - from / double(n - 1); // no overflow
    // The x values a piece at a time, so that only y takes n doubles.
    constexpr std::size_t piece = 4096;
    double xs[piece];
    std::int16_t codes[piece];
    Failures failures;
    for (std::size_t done = 0; done < n; done += piece) {
        const std::size_t m = std::min(piece, n - done);
        for (std::size_t k = 0; k < m; ++k) xs[k] = from + double(done + k) * step;
        evaluate_points(*handle, xs, nullptr, m, y.data() + done, codes,
                        std::numeric_limits<double>::quiet_NaN(), failures);
    }
    core::ClearError();
    if (failures.count == n) return failures.record();
    plain_curve({nullptr, 1, from, step}, {y.data(), 1}, n, style);
}

void plain_contour_expression(const GridSampling& sampling, int levels, double low, double high,
                              const PlainStyle& style) {
    on_sampled_grid(sampling,
                    [&](const GridData& grid) { plain_contour(grid, levels, low, high, style); });
}

void plain_surface_expression(const GridSampling& sampling, const PlainStyle& style) {
    on_sampled_grid(sampling, [&](const GridData& grid) { plain_surface(grid, style); });
}

void plain_title(int type, std::string_view text) {
    core::GraphRecord* graph = core::current_graph();
    if (!graph) return;
    if (!grap::set_title(graph->grap, type, text)) return;
    const bool shown = type != 6 || graph->grap.space_view;
    if (graph->plain_plots.framed && !text.empty() && shown) grap::DrawTitle(type, text);
}

void plain_view(double elevation_degrees, double azimuth_degrees) {
    constexpr double radians = std::numbers::pi / 180.0;
    grap::set_view_angles(elevation_degrees * radians, azimuth_degrees * radians);
}

void plain_clear() {
    core::GraphRecord* graph = core::current_graph();
    if (!graph) return;
    window::clear_window();
    core::PlainPlotState& state = graph->plain_plots;
    state.framed = false;
    state.reframe = true;
    state.next_color = 0;
    state.legend.clear();
}

void frame_plain(core::GraphRecord& graph, const FitResult (&fit)[3], View view, int right_room) {
    DataBox box;
    for (int axis = 0; axis < 3; ++axis) box.fit[axis] = fit[axis];
    box.space = view == View::Space;
    box.right_room = right_room;
    frame(graph, box);
}

std::uint32_t plain_color(core::GraphRecord& graph, const PlainStyle& style) {
    return resolve_color(graph, style);
}

} // namespace fenplot::draw
