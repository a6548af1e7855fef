// The colour plots of caller arrays: the frame, the map's range and the pen around the
// drawing of color_plots.cpp.

#include "core/current_graph.h"
#include "core/last_error.h"
#include "draw/color_plots.h"
#include "draw/plain_plots.h"
#include "draw/plot_services.h"
#include "grap/axes.h"
#include "window/state_saver.h"
#include "window/style.h"

#include <cmath>
#include <optional>

namespace fenplot::draw {

namespace {

// The graph to draw on, when there is one, no error is pending and the grid's axes are
// finite and non-decreasing (else 20803 or 20806 is recorded).
core::GraphRecord* plot_graph(const GridData* grid = nullptr) {
    core::GraphRecord* graph = core::current_graph();
    // A pending error stops the plot before it can draw or record another one.
    if (!graph || core::error_flag()) return nullptr;
    if (!grid) return graph;
    for (std::span<const double> axis : {grid->x, grid->y}) {
        // Finiteness is tested first because a comparison with NaN is false, so a NaN would slip
        // through the decrease test below. Equal neighbours are accepted there.
        if (!all_finite(axis)) return RecordPlotError(PlotError::BadRange), nullptr;
        for (std::size_t k = 1; k < axis.size(); ++k)
            if (axis[k] < axis[k - 1]) return RecordPlotError(PlotError::BadDataArray), nullptr;
    }
    return graph;
}

// The finite values' range; found false when there are none.
FitResult value_range(const GridData& grid) {
    FitResult fit;
    for (std::size_t i = 0; i < grid.ny(); ++i) {
        const double* row = grid.row(i);
        for (std::size_t j = 0; j < grid.nx(); ++j) {
            const double v = row[j];
            if (!std::isfinite(v)) continue;
            // The first finite value seeds both ends, so the result does not depend on the initial
            // low and high. An empty grid leaves found unset, which callers use to stop before
            // reading an axis end.
            if (!fit.found) fit = {v, v, true};
            fit.low = std::min(fit.low, v);
            fit.high = std::max(fit.high, v);
        }
    }
    return fit;
}

// The map with a range: its own, or low..high (widened when they are equal).
window::ColorMap ranged(const window::ColorMap& map, double low, double high) {
    // Working on a copy leaves the caller's map without a range, so its next plot is fitted to its
    // own data.
    window::ColorMap copy = map;
    if (copy.has_range()) return copy;
    // The negated test also catches NaN limits. A constant field of 3 gets the range 2.5 to 3.5.
    if (!(low < high)) {
        low -= 0.5;
        high += 0.5;
    }
    copy.set_range(low, high, window::RangeScale::Linear);
    return copy;
}

// Levels from the caller are taken as they stand and count is then ignored. Otherwise count is
// passed to nice_levels as the wanted number, with 10 in place of zero or a negative count.
std::vector<double> levels_for(std::span<const double> levels, int count, const FitResult& z) {
    if (!levels.empty()) return {levels.begin(), levels.end()};
    double lo = z.low, hi = z.high;
    if (!(lo < hi)) {
        lo -= 0.5;
        hi += 0.5;
    }
    return nice_levels(lo, hi, count > 0 ? count : 10);
}

// The span of the nodes, or of the cells around them.
enum class Span { Nodes, Cells };
// Needs at least one node. For nodes 0, 1, 3 the cell span is -0.5 to 4, half of each end gap
// being added outside; a single node at 5 gives 4.5 to 5.5.
FitResult axis_fit(std::span<const double> nodes, Span span) {
    double lo = nodes.front(), hi = nodes.back();
    if (span == Span::Cells) {
        const double first = nodes.size() > 1 ? (nodes[1] - nodes[0]) / 2 : 0.5;
        const double last =
            nodes.size() > 1 ? (nodes[nodes.size() - 1] - nodes[nodes.size() - 2]) / 2 : 0.5;
        lo -= first;
        hi += last;
    }
    // Reached with equal ends when the node span has one node or all nodes coincide; the small
    // margin gives the axis a non-zero length.
    if (!(lo < hi)) {
        lo -= 0.001;
        hi += 0.001;
    }
    return {lo, hi, true};
}

// The style's line colour, or the axes' when it gives none.
std::uint32_t line_color(const core::GraphRecord& graph, const PlainStyle& style) {
    return style.color_given ? style.color & fenwin::color_mask : graph.grap.axis_color;
}

} // namespace

void plain_filled_contour(const GridData& grid, std::span<const double> levels, int count,
                          const window::ColorMap& map, int flags, const PlainStyle& style) {
    core::GraphRecord* graph = plot_graph(&grid);
    if (!graph) return;
    const FitResult z = value_range(grid);
    if (!z.found) return void(RecordPlotError(PlotError::NotEnoughData));
    const std::vector<double> level_values = levels_for(levels, count, z);
    // A band lies between two levels, so a single level leaves nothing to fill.
    if (level_values.size() < 2) return void(RecordPlotError(PlotError::BadRange));
    // The colour range follows the outer levels rather than the data, unless the map brings its
    // own.
    const window::ColorMap colors = ranged(map, level_values.front(), level_values.back());
    const FitResult fit[3] = {axis_fit(grid.x, Span::Nodes), axis_fit(grid.y, Span::Nodes), {}};
    // Room for the colour bar has to be set aside while the frame is laid out, before anything is
    // drawn. It is measured with the same map and levels that draw_color_bar gets at the end.
    frame_plain(*graph, fit, View::Plane,
                flags & color_flag::bar ? color_bar_room(colors, level_values) : 0);
    // Lives until the function returns, so the pen changes below fall within its scope.
    const window::StateSaver keeper(*graph, window::Saved::Pen);
    draw_bands(grid, level_values,
               {(flags & color_flag::below) != 0, (flags & color_flag::above) != 0}, colors);
    // Asking for labels alone also draws the lines, since both come from the same call; a density
    // of 0.0 is passed when only lines are wanted.
    if (flags & (color_flag::lines | color_flag::labels)) {
        window::set_pen(line_color(*graph, style), style.line_style, style.line_width);
        draw_level_lines(grid, level_values, flags & color_flag::labels ? 1.0 : 0.0);
    }
    // The bands cover the box's edge pixels: the box and pips go on top again.
    grap::DrawAxisLines();
    if (flags & color_flag::bar) draw_color_bar(colors, level_values);
}

void plain_contour_labels(const GridData& grid, std::span<const double> levels, int count,
                          double density, const PlainStyle& style) {
    core::GraphRecord* graph = plot_graph(&grid);
    if (!graph) return;
    const FitResult z = value_range(grid);
    if (!z.found) return void(RecordPlotError(PlotError::NotEnoughData));
    const std::vector<double> level_values = levels_for(levels, count, z);
    if (level_values.size() < 2) return void(RecordPlotError(PlotError::BadRange));
    const FitResult fit[3] = {axis_fit(grid.x, Span::Nodes), axis_fit(grid.y, Span::Nodes), {}};
    frame_plain(*graph, fit, View::Plane, 0);
    const window::StateSaver keeper(*graph, window::Saved::Pen);
    // The fallback colour comes from plain_color here, while the filled contour falls back to the
    // axis colour.
    window::set_pen(plain_color(*graph, style), style.line_style, style.line_width);
    // A zero, negative or NaN density becomes 1.0, so this plot never passes the 0.0 that the
    // filled contour uses for lines without labels.
    draw_level_lines(grid, level_values, density > 0 ? density : 1.0);
}

void plain_heat_map(const GridData& grid, const window::ColorMap& map, int flags,
                    const PlainStyle&) {
    core::GraphRecord* graph = plot_graph(&grid);
    if (!graph) return;
    const FitResult z = value_range(grid);
    // A grid without finite values is accepted when the map has its own range, because ranged then
    // returns before it looks at z.
    if (!z.found && !map.has_range()) return void(RecordPlotError(PlotError::NotEnoughData));
    const window::ColorMap colors = ranged(map, z.low, z.high);
    const bool smooth = (flags & color_flag::smooth) != 0;
    // Smooth drawing ends at the outer nodes, while flat cells extend half a gap beyond them; the
    // axes must match or the outer cells would not fit the frame.
    const Span span = smooth ? Span::Nodes : Span::Cells;
    const FitResult fit[3] = {axis_fit(grid.x, span), axis_fit(grid.y, span), {}};
    frame_plain(*graph, fit, View::Plane, flags & color_flag::bar ? color_bar_room(colors, {}) : 0);
    const window::StateSaver keeper(*graph, window::Saved::Pen);
    draw_heat_map(grid, colors, smooth);
    grap::DrawAxisLines();
    if (flags & color_flag::bar) draw_color_bar(colors, {});
}

void plain_shaded_surface(const GridData& grid, const window::ColorMap* map, const double* light,
                          int flags, const PlainStyle& style) {
    core::GraphRecord* graph = plot_graph(&grid);
    if (!graph) return;
    const FitResult z = value_range(grid);
    if (!z.found) return void(RecordPlotError(PlotError::NotEnoughData));
    std::optional<window::ColorMap> colors;
    if (map) colors = ranged(*map, z.low, z.high);
    // True only when colors holds a map, which is what allows the later dereferences under bar.
    const bool bar = colors && (flags & color_flag::bar);
    // The z range is passed as a two-node axis to reuse the widening of equal ends. A flat surface
    // at 3 gets the axis 2.999 to 3.001, while its fitted colour range is 2.5 to 3.5.
    const FitResult fit[3] = {axis_fit(grid.x, Span::Nodes), axis_fit(grid.y, Span::Nodes),
                              axis_fit(std::vector<double>{z.low, z.high}, Span::Nodes)};
    frame_plain(*graph, fit, View::Space, bar ? color_bar_room(*colors, {}) : 0);
    const window::StateSaver keeper(*graph, window::Saved::Pen);
    SurfaceShading shading;
    // Points into the local optional, which must stay alive and unchanged until the surface is
    // drawn. A null map leaves the surface to the base colour.
    shading.map = colors ? &*colors : nullptr;
    shading.base = plain_color(*graph, style);
    shading.light = (flags & color_flag::light) != 0;
    // Three components are read when a direction is given; null keeps the default of
    // SurfaceShading.
    if (light)
        for (int k = 0; k < 3; ++k) shading.light_direction[k] = light[k];
    shading.mesh = (flags & color_flag::mesh) != 0;
    // The channel sum is compared with half of 3 * 256: a grey of 100 sums to 300 and counts as
    // dark, a grey of 128 gives 384 and does not. The mesh is then white on dark and black on
    // light, unless the style gives a second colour.
    const bool dark = fenwin::red(graph->background_color) +
                          fenwin::green(graph->background_color) +
                          fenwin::blue(graph->background_color) <
                      384;
    shading.mesh_color = style.second_color_given ? style.second_color & fenwin::color_mask
                         : dark                   ? fenwin::rgb(255, 255, 255)
                                                  : fenwin::rgb(0, 0, 0);
    draw_shaded_surface(grid, shading);
    if (bar) draw_color_bar(*colors, {});
}

void plain_legend(int corner) {
    // Without a grid only the graph and the pending error are checked.
    core::GraphRecord* graph = plot_graph();
    if (!graph || graph->plain_plots.legend.empty()) return;
    std::vector<LegendEntry> entries;
    // Entries are handed over in the order in which they were recorded.
    for (const core::LegendRecord& r : graph->plain_plots.legend)
        entries.push_back({r.text, r.color, r.line_style, r.line_width, r.symbol});
    draw_legend(entries, corner);
}

} // namespace fenplot::draw
