// The entries of fenplot_color.h: colour maps and the plots that carry data in colour.
// Each checks its arguments, then draws through lib/draw in the guard.

#include "core/last_error.h"
#include "draw/color_plots.h"
#include "draw/plot_services.h"
#include "exports/guard.h"
#include "grap/scales.h"
#include "window/style.h"

#include <fenplot_color.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <vector>

// The handle callers hold is the address of this struct; live_maps decides whether that address
// still counts.
struct fenplot_colormap {
    fenplot::window::ColorMap map;
};

namespace {

using fenplot::core::GraphRecord;
using fenplot::draw::GridData;
using fenplot::window::ColorMap;
using fenplot::window::RangeScale;

// The maps handed out and not freed yet.
std::set<const fenplot_colormap*>& live_maps() {
    static std::set<const fenplot_colormap*> maps;
    return maps;
}

// The address is looked up in the set before anything is read through it, so a freed or foreign
// pointer is only compared, never dereferenced. Null means the handle must be refused.
const ColorMap* map_of(const fenplot_colormap* map) {
    return map && live_maps().count(map) ? &map->map : nullptr;
}

// Turns a finished map into a handle owned by the caller until fenplot_colormap_free. An empty
// optional, the sign that no map could be made, becomes null.
fenplot_colormap* hand_out(std::optional<ColorMap> map) {
    if (!map) return nullptr;
    return fenplot::exports::guarded(static_cast<fenplot_colormap*>(nullptr), [&] {
        auto* handle = new fenplot_colormap{std::move(*map)};
        try {
            live_maps().insert(handle);
        } catch (...) {
            // A handle missing from the set could be neither used nor freed, so it is deleted here
            // before the exception goes on to the guard.
            delete handle;
            throw;
        }
        return handle;
    });
}

constexpr int max_side = 1 << 24;
// The cell count is compared as a double because the product of two sides can overflow an int:
// 2^24 * 2^24 is 2^48. A grid of 16384 by 16384 is exactly 2^28 cells and still passes.
constexpr double max_cells = double(1 << 28);
constexpr int max_levels = 10000;

// The caller's grid: x and y given or 1..n, checked; z read in place.
struct Grid {
    std::vector<double> x, y;
    GridData data;
    // Meaningful only when z_found is true; otherwise both stay 0 and say nothing about the data.
    double z_low = 0, z_high = 0;
    bool z_found = false;
};

// Fills one axis from the caller's array, or with 1, 2, ..., n when it is null. Neighbours may be
// equal but must not decrease, and the whole axis must have some width: 1, 1, 2 passes, while 2,
// 2, 2 and 1, 3, 2 are refused. A single value passes.
bool axis_values(const double* given, int n, std::vector<double>& out) {
    out.resize(std::size_t(n));
    for (int k = 0; k < n; ++k) {
        out[std::size_t(k)] = given ? given[k] : double(k + 1);
        if (!std::isfinite(out[std::size_t(k)])) return false;
        if (k > 0 && out[std::size_t(k)] < out[std::size_t(k) - 1]) return false;
    }
    return n < 2 || out.front() < out.back();
}

// Checks the sizes before reading any array, then builds the axes and finds the range of z.
// `least` is the smallest count allowed on each side: 2 where the plot needs whole cells between
// points, 1 for a heat map of flat cells.
int take_grid(const double* x, const double* y, const double* z, int nx, int ny, int least,
              Grid& grid) {
    if (!z || nx < least || ny < least || nx > max_side || ny > max_side ||
        double(nx) * double(ny) > max_cells)
        return FENPLOT_COLOR_BAD_ARGUMENT;
    if (!axis_values(x, nx, grid.x) || !axis_values(y, ny, grid.y))
        return FENPLOT_COLOR_BAD_ARGUMENT;
    grid.data.x = grid.x;
    grid.data.y = grid.y;
    grid.data.values = z;
    const std::size_t n = std::size_t(nx) * std::size_t(ny);
    for (std::size_t k = 0; k < n; ++k) {
        const double v = z[k];
        // Infinite and NaN values do not make the grid invalid; they are left out of the range.
        // When no finite value exists z_found stays false, and the callers decide whether they can
        // go on without a range.
        if (!std::isfinite(v)) continue;
        if (!grid.z_found) {
            grid.z_low = grid.z_high = v;
            grid.z_found = true;
        }
        grid.z_low = std::min(grid.z_low, v);
        grid.z_high = std::max(grid.z_high, v);
    }
    return FENPLOT_COLOR_OK;
}

// The levels given, or nice ones over the data.
int take_levels(const double* levels, int count, const Grid& grid, std::vector<double>& out) {
    // Given levels must number at least two, since a band lies between two of them. Without given
    // levels the count is only a request to nice_levels, so 1 is accepted and the result is
    // checked below.
    if (count < (levels ? 2 : 1) || count > max_levels) return FENPLOT_COLOR_BAD_LEVELS;
    if (levels) {
        out.assign(levels, levels + count);
        for (std::size_t k = 0; k < out.size(); ++k)
            if (!std::isfinite(out[k]) || (k > 0 && !(out[k] > out[k - 1])))
                return FENPLOT_COLOR_BAD_LEVELS;
        return FENPLOT_COLOR_OK;
    }
    if (!grid.z_found) return FENPLOT_COLOR_BAD_RANGE;
    double lo = grid.z_low, hi = grid.z_high;
    // Constant data has no width to divide, so it gets a range of 1 around the value: all 3
    // becomes 2.5 to 3.5.
    if (!(lo < hi)) {
        lo -= 0.5;
        hi += 0.5;
    }
    out = fenplot::draw::nice_levels(lo, hi, count);
    return out.size() >= 2 ? FENPLOT_COLOR_OK : FENPLOT_COLOR_BAD_RANGE;
}

// The map a plot draws with: the caller's, with the data's range when it has none.
std::optional<ColorMap> plot_map(const ColorMap& map, double low, double high) {
    // The range is set on a copy, so a map without one stays without one, and the next plot with
    // the same handle takes its range from its own data.
    ColorMap copy = map;
    if (!copy.has_range()) {
        if (!(low < high)) {
            low -= 0.5;
            high += 0.5;
        }
        if (!copy.set_range(low, high, RangeScale::Linear)) return std::nullopt;
    }
    return copy;
}

// Scales, view and margins for one plot, put back as they were at the end.
class Frame {
public:
    // Callers construct the frame after their argument checks, then call fit for the axes,
    // set_scales once, and draw while the frame is alive.
    Frame(GraphRecord& graph, int options) : m_graph(graph), m_options(options) {}
    // Only the right margin and the automatic setting are put back, and only when set_scales
    // changed them for a bar. Scales set for the plot remain.
    ~Frame() {
        if (m_widened) {
            m_graph.grap.margin_right = m_right;
            m_graph.grap.automatic_margins = m_automatic;
        }
    }
    // Only stores the limits, so it must come before set_scales. Equal limits are opened slightly:
    // a surface that is 2 everywhere gets 1.999 to 2.001.
    void fit(int axis, double low, double high) {
        if (!(m_options & FENPLOT_COLOR_FIT)) return;
        if (!(low < high)) {
            low -= 0.001;
            high += 0.001;
        }
        fenplot::draw::store_fit(axis, {low, high, true});
    }
    // Sets the scales when fitting, with room for a colour bar when there is one.
    void set_scales(int bar_room) {
        const bool bar = (m_options & FENPLOT_COLOR_BAR) != 0;
        // With neither a bar nor fitting, the graph keeps the scales it already has, so a plot can
        // be drawn over an earlier one.
        if (!bar && !(m_options & FENPLOT_COLOR_FIT)) return;
        if (bar) {
            // Saved before the first SetScales call, so the destructor restores the values from
            // before this plot.
            m_right = m_graph.grap.margin_right;
            m_automatic = m_graph.grap.automatic_margins;
            m_widened = true;
            // Automatic margins are worked out first; the bar's room comes on top.
            if (m_automatic) fenplot::grap::SetScales(m_graph);
            // Switched off so that the second SetScales call works with the widened margin instead
            // of working out automatic margins again.
            m_graph.grap.automatic_margins = false;
            // The margin never takes more than half the client width: at a width of 600, margin 20
            // and room 60 give 80, but room 400 is cut from 420 to 300.
            m_graph.grap.margin_right = std::int16_t(
                std::clamp(m_graph.grap.margin_right + bar_room, 0, m_graph.client_width / 2));
        }
        fenplot::grap::SetScales(m_graph);
    }
    void axes() {
        if (m_options & FENPLOT_COLOR_AXES) fenplot::draw::draw_axes_for_option(2);
    }

private:
    GraphRecord& m_graph;
    int m_options;
    bool m_widened = false;
    bool m_automatic = false;
    std::int16_t m_right = 0;
};

// The graph is tested first so that a null or closed one gives its own code, not the general
// failure code handed to on_graph. The last error is cleared before the body runs, so an error
// recorded afterwards belongs to this call.
template <typename Body>
int on_plot(VZGRAPH graph, Body&& body) {
    if (!fenplot::exports::record_of(graph)) return FENPLOT_COLOR_NO_GRAPH;
    return fenplot::exports::on_graph(graph, int(FENPLOT_COLOR_FAILED), [&](GraphRecord& record) {
        fenplot::core::ClearError();
        return body(record);
    });
}

} // namespace

extern "C" {

fenplot_colormap* fenplot_colormap_named(const char* name) {
    if (!name) return nullptr;
    return hand_out(ColorMap::named(name));
}

fenplot_colormap* fenplot_colormap_from_stops(const VZCOLOR* colors, const double* positions,
                                              int count) {
    // A negative count is refused here, before the cast to size_t would turn it into a huge
    // length.
    if (!colors || count < 2 || std::size_t(count) > ColorMap::max_stops) return nullptr;
    const std::size_t n = std::size_t(count);
    return hand_out(ColorMap::from_stops({colors, n}, positions
                                                          ? std::span<const double>(positions, n)
                                                          : std::span<const double>()));
}

int fenplot_colormap_free(fenplot_colormap* map) {
    if (!map) return FENPLOT_COLOR_OK;
    // Erasing from the set comes before the delete and doubles as the check: a second free of the
    // same handle erases nothing and returns the bad-map code without touching the memory.
    if (!live_maps().erase(map)) return FENPLOT_COLOR_BAD_MAP;
    delete map;
    return FENPLOT_COLOR_OK;
}

int fenplot_colormap_set_range(fenplot_colormap* map, double low, double high, int logarithmic) {
    // map_of serves only as the test here, because it returns a const map; the change goes through
    // the handle itself.
    if (!map_of(map)) return FENPLOT_COLOR_BAD_MAP;
    return map->map.set_range(low, high, logarithmic ? RangeScale::Logarithmic : RangeScale::Linear)
               ? FENPLOT_COLOR_OK
               : FENPLOT_COLOR_BAD_RANGE;
}

int fenplot_colormap_set_bad(fenplot_colormap* map, VZCOLOR color) {
    if (!map_of(map)) return FENPLOT_COLOR_BAD_MAP;
    map->map.set_bad(color);
    return FENPLOT_COLOR_OK;
}

VZCOLOR fenplot_colormap_color(const fenplot_colormap* map, double value) {
    const ColorMap* m = map_of(map);
    // A handle that is not live gives 0, with no separate sign of the failure.
    return m ? m->color(value) : 0;
}

int fenplot_filled_contours(VZGRAPH graph, const double* x, const double* y, const double* z,
                            int nx, int ny, const double* levels, int level_count,
                            const fenplot_colormap* map, VZCOLOR line_color, int options) {
    return on_plot(graph, [&](GraphRecord& record) {
        const ColorMap* m = map_of(map);
        if (!m) return FENPLOT_COLOR_BAD_MAP;
        Grid grid;
        std::vector<double> level_values;
        // This form relies on the success code being 0: any other code leaves the plot at once,
        // before the graph's view, scales or pen are touched.
        if (int code = take_grid(x, y, z, nx, ny, 2, grid)) return code;
        if (int code = take_levels(levels, level_count, grid, level_values)) return code;
        // A map without a range takes it from the outermost levels, not from the data: levels 0,
        // 10, 20 give 0 to 20 even when z reaches 35.
        std::optional<ColorMap> colors = plot_map(*m, level_values.front(), level_values.back());
        if (!colors) return FENPLOT_COLOR_BAD_RANGE;
        Frame frame(record, options);
        if (options & FENPLOT_COLOR_FIT) fenplot::draw::set_plane_view();
        frame.fit(0, grid.x.front(), grid.x.back());
        frame.fit(1, grid.y.front(), grid.y.back());
        frame.set_scales(
            options & FENPLOT_COLOR_BAR ? fenplot::draw::color_bar_room(*colors, level_values) : 0);
        // The bands are drawn first so that the level lines, the bar and the axes come on top of
        // them.
        fenplot::draw::draw_bands(grid.data, level_values,
                                  {(options & FENPLOT_COLOR_EXTEND_BELOW) != 0,
                                   (options & FENPLOT_COLOR_EXTEND_ABOVE) != 0},
                                  *colors);
        // Asking for labels alone also draws the lines, since both go through draw_level_lines; a
        // density of 0 means lines without labels.
        if (options & (FENPLOT_COLOR_LINES | FENPLOT_COLOR_LABELS)) {
            const fenplot::core::PenSetting pen = record.pen;
            fenplot::window::set_pen(line_color, 1, 1);
            fenplot::draw::draw_level_lines(grid.data, level_values,
                                            options & FENPLOT_COLOR_LABELS ? 1.0 : 0.0);
            fenplot::window::set_pen(pen.color, pen.style, pen.width);
        }
        if (options & FENPLOT_COLOR_BAR) fenplot::draw::draw_color_bar(*colors, level_values);
        frame.axes();
        return FENPLOT_COLOR_OK;
    });
}

int fenplot_contour_lines(VZGRAPH graph, const double* x, const double* y, const double* z, int nx,
                          int ny, const double* levels, int level_count, VZCOLOR color,
                          double label_density, int options) {
    return on_plot(graph, [&](GraphRecord& record) {
        Grid grid;
        std::vector<double> level_values;
        if (int code = take_grid(x, y, z, nx, ny, 2, grid)) return code;
        if (int code = take_levels(levels, level_count, grid, level_values)) return code;
        // The density matters only with labels, so it is not checked otherwise. The negated test
        // also refuses NaN, which fails every comparison.
        if ((options & FENPLOT_COLOR_LABELS) && !(label_density >= 0.1 && label_density <= 10))
            return FENPLOT_COLOR_BAD_ARGUMENT;
        // There is no colour map here to show, so the bar option is removed before the frame could
        // reserve room for it.
        Frame frame(record, options & ~FENPLOT_COLOR_BAR);
        if (options & FENPLOT_COLOR_FIT) fenplot::draw::set_plane_view();
        frame.fit(0, grid.x.front(), grid.x.back());
        frame.fit(1, grid.y.front(), grid.y.back());
        frame.set_scales(0);
        const fenplot::core::PenSetting pen = record.pen;
        fenplot::window::set_pen(color, 1, 1);
        fenplot::draw::draw_level_lines(grid.data, level_values,
                                        options & FENPLOT_COLOR_LABELS ? label_density : 0.0);
        fenplot::window::set_pen(pen.color, pen.style, pen.width);
        frame.axes();
        return FENPLOT_COLOR_OK;
    });
}

int fenplot_heat_map(VZGRAPH graph, const double* x, const double* y, const double* z, int nx,
                     int ny, const fenplot_colormap* map, int options) {
    return on_plot(graph, [&](GraphRecord& record) {
        const ColorMap* m = map_of(map);
        if (!m) return FENPLOT_COLOR_BAD_MAP;
        const bool smooth = (options & FENPLOT_COLOR_SMOOTH) != 0;
        Grid grid;
        if (int code = take_grid(x, y, z, nx, ny, smooth ? 2 : 1, grid)) return code;
        // A grid with no finite value can still be drawn when the map brings its own range;
        // plot_map then never looks at the unset z_low and z_high.
        if (!grid.z_found && !m->has_range()) return FENPLOT_COLOR_BAD_RANGE;
        std::optional<ColorMap> colors = plot_map(*m, grid.z_low, grid.z_high);
        if (!colors) return FENPLOT_COLOR_BAD_RANGE;
        Frame frame(record, options);
        if (options & FENPLOT_COLOR_FIT) fenplot::draw::set_plane_view();
        // Unless smooth, each value fills a cell around its coordinate, so the fit reaches half a
        // step beyond the outer ones: 1, 2, 4 gives 0.5 to 5. A single coordinate counts as one
        // unit wide, 3 giving 2.5 to 3.5. A smooth map ends at the outer coordinates.
        auto extent = [&](const std::vector<double>& v, int axis) {
            if (smooth) return frame.fit(axis, v.front(), v.back());
            const double first = v.size() > 1 ? (v[1] - v[0]) / 2 : 0.5;
            const double last = v.size() > 1 ? (v[v.size() - 1] - v[v.size() - 2]) / 2 : 0.5;
            frame.fit(axis, v.front() - first, v.back() + last);
        };
        extent(grid.x, 0);
        extent(grid.y, 1);
        frame.set_scales(options & FENPLOT_COLOR_BAR ? fenplot::draw::color_bar_room(*colors, {})
                                                     : 0);
        fenplot::draw::draw_heat_map(grid.data, *colors, smooth);
        if (options & FENPLOT_COLOR_BAR) fenplot::draw::draw_color_bar(*colors, {});
        frame.axes();
        return FENPLOT_COLOR_OK;
    });
}

int fenplot_shaded_surface(VZGRAPH graph, const double* x, const double* y, const double* z, int nx,
                           int ny, const fenplot_colormap* map, VZCOLOR base_color,
                           VZCOLOR mesh_color, const double* light, int options) {
    return on_plot(graph, [&](GraphRecord& record) {
        // A null map is allowed and means the base colour, whereas a handle that is not live is an
        // error. The two must be told apart before map_of turns both into null.
        const ColorMap* m = map ? map_of(map) : nullptr;
        if (map && !m) return FENPLOT_COLOR_BAD_MAP;
        Grid grid;
        if (int code = take_grid(x, y, z, nx, ny, 2, grid)) return code;
        if (!grid.z_found) return FENPLOT_COLOR_BAD_RANGE;
        std::optional<ColorMap> colors;
        if (m) {
            colors = plot_map(*m, grid.z_low, grid.z_high);
            if (!colors) return FENPLOT_COLOR_BAD_RANGE;
        }
        if (light &&
            !(std::isfinite(light[0]) && std::isfinite(light[1]) && std::isfinite(light[2])))
            return FENPLOT_COLOR_BAD_ARGUMENT;
        // Without a map the bar bit is cleared. This also protects the later uses of *colors,
        // which are reached only when the bit is set and would otherwise read an empty optional.
        const int bar = colors ? options : options & ~FENPLOT_COLOR_BAR;
        Frame frame(record, bar);
        if (options & FENPLOT_COLOR_FIT) fenplot::draw::ensure_space_view();
        frame.fit(0, grid.x.front(), grid.x.back());
        frame.fit(1, grid.y.front(), grid.y.back());
        frame.fit(2, grid.z_low, grid.z_high);
        frame.set_scales(bar & FENPLOT_COLOR_BAR ? fenplot::draw::color_bar_room(*colors, {}) : 0);
        fenplot::draw::SurfaceShading shading;
        // Points into the local optional, which outlives the drawing call below.
        shading.map = colors ? &*colors : nullptr;
        shading.base = base_color & 0xFFFFFF;
        shading.light = (options & FENPLOT_COLOR_LIGHT) != 0;
        // Exactly three numbers are read. A null light leaves the direction that SurfaceShading
        // starts with.
        if (light) std::copy(light, light + 3, shading.light_direction);
        shading.mesh = (options & FENPLOT_COLOR_LINES) != 0;
        shading.mesh_color = mesh_color & 0xFFFFFF;
        // Unlike in the flat plots, the axes are drawn before the data, so the surface is painted
        // over them.
        frame.axes();
        fenplot::draw::draw_shaded_surface(grid.data, shading);
        if (bar & FENPLOT_COLOR_BAR) fenplot::draw::draw_color_bar(*colors, {});
        return FENPLOT_COLOR_OK;
    });
}

int fenplot_legend(VZGRAPH graph, const fenplot_legend_entry* entries, int count, int corner) {
    return on_plot(graph, [&](GraphRecord&) {
        if (!entries || count < 1 || count > 1000 || corner < 0 || corner > 4)
            return FENPLOT_COLOR_BAD_ARGUMENT;
        std::vector<fenplot::draw::LegendEntry> list;
        for (int k = 0; k < count; ++k) {
            const fenplot_legend_entry& e = entries[k];
            fenplot::draw::LegendEntry entry;
            // Texts longer than a line of a legend are cut.
            if (e.text) entry.text.assign(e.text, strnlen(e.text, 255));
            // Only the low 24 bits of the colour are kept.
            entry.color = e.color & 0xFFFFFF;
            entry.line_style = e.line_style;
            entry.line_width = e.line_width;
            entry.symbol = e.symbol;
            list.push_back(std::move(entry));
        }
        fenplot::draw::draw_legend(list, corner);
        return FENPLOT_COLOR_OK;
    });
}

// Returns string literals, which the caller must not free; an unknown code also gets a text, so
// the result is never null.
const char* fenplot_color_message(int result) {
    switch (result) {
    case FENPLOT_COLOR_OK:
        return "Done";
    case FENPLOT_COLOR_NO_GRAPH:
        return "No graph (NULL or closed)";
    case FENPLOT_COLOR_BAD_MAP:
        return "Not a live colour map";
    case FENPLOT_COLOR_BAD_ARGUMENT:
        return "Bad argument: missing array, count out of range, or coordinates not increasing";
    case FENPLOT_COLOR_BAD_LEVELS:
        return "Bad levels: fewer than two, not increasing, or not finite";
    case FENPLOT_COLOR_BAD_RANGE:
        return "No finite values, or a range that is not one";
    case FENPLOT_COLOR_FAILED:
        return "Out of memory or an internal failure";
    }
    return "Unknown result";
}

} // extern "C"
