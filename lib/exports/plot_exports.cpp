// The entries of fenplot_plot.h: plots of the caller's arrays of any size. Each checks its
// arguments (a refusal is recorded and returned), then runs one plot of lib/draw/plain_plots.h
// on the graph and returns the code the plot recorded, 0 for success.

#include "core/last_error.h"
#include "draw/color_plots.h"
#include "draw/plain_plots.h"
#include "draw/plot_services.h"
#include "exports/guard.h"

#include <fenplot_eval.h>
#include <fenplot_plot.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <set>
#include <span>
#include <string_view>
#include <vector>

using fenplot::draw::PlainStyle;
using fenplot::draw::StridedValues;

// plot_result hands out codes recorded by the drawing code unchanged, so the public constants must
// equal the internal ones. These lines stop the build if they drift apart.
static_assert(FENPLOT_PLOT_BAD_ARGUMENT == FENPLOT_EVAL_BAD_ARGUMENT);
static_assert(FENPLOT_PLOT_NO_MEMORY == fenplot::draw::system_memory_code);
static_assert(FENPLOT_PLOT_TOO_LARGE == fenplot::draw::too_large_code);
// The style record is filled in by the caller's own compiled program, so its layout is part of the
// binary interface. The label at 24 and `reserved` at 32 leave eight bytes for the label pointer.
static_assert(sizeof(fenplot_style) == 64 && offsetof(fenplot_style, line_width) == 8 &&
              offsetof(fenplot_style, label) == 24 && offsetof(fenplot_style, reserved) == 32);

namespace {

constexpr int internal_failure = fenplot::core::internal_failure_code;

// Records a refused call and gives its code.
int refuse(int code) {
    // This text stands for any code that none of the tests below replaces, so a new refusal code
    // needs its own line here to get its own message.
    const char* text = "Bad argument";
    if (code == FENPLOT_PLOT_NO_GRAPH) text = "No graph";
    if (code == FENPLOT_PLOT_TOO_LARGE) text = "Data too large for memory";
    if (code == FENPLOT_PLOT_NO_MEMORY) text = "Not enough memory for the plot's working arrays";
    fenplot::core::RecordError(std::int16_t(code), text);
    return code;
}

// The code the plot left: 0 when nothing was recorded.
int plot_result() {
    // Tells about the latest plot only because plain_plot clears the error state before the body
    // runs.
    return fenplot::core::error_flag() ? fenplot::core::error_code() : 0;
}

// The common frame of every entry: a live graph made current, the last error cleared,
// then body() in the guard, whose result (0 or a refusal) is returned unless the plot
// recorded a failure.
template <typename Body>
int plain_plot(VZGRAPH graph, Body&& body) noexcept {
    // Checked before on_graph, which would return internal_failure for a dead graph without
    // recording anything.
    if (!fenplot::exports::record_of(graph)) return refuse(FENPLOT_PLOT_NO_GRAPH);
    const int result =
        fenplot::exports::on_graph(graph, internal_failure, [&](fenplot::core::GraphRecord&) {
            // An error left by an earlier call would otherwise be reported by plot_result as this
            // plot's failure. The plain_* functions are given no graph; they depend on on_graph
            // having made this one current.
            fenplot::core::ClearError();
            const int refused = body();
            // A refusal comes first; if the body returned 0, the plot may still have recorded a
            // failure, and that code is returned instead.
            return refused != 0 ? refused : plot_result();
        });
    // An exception from inside (bad_alloc: heap shortage) gives the code the guard recorded.
    return result == internal_failure ? plot_result() : result;
}

// The style record with its defaults, or a refusal (FENPLOT_PLOT_BAD_ARGUMENT).
int read_style(const fenplot_style* style, PlainStyle& out) {
    // The defaults are set first, so a NULL style leaves a complete record behind. After a refusal
    // `out` may be half filled; the callers drop it.
    out = PlainStyle{};
    if (!style) return 0;
    // A nonzero reserved word is refused and not ignored, so a caller has to zero the record
    // before filling it in.
    for (std::uint32_t word : style->reserved)
        if (word != 0) return FENPLOT_PLOT_BAD_ARGUMENT;
    // Zero means no colour given, so plain 0 cannot ask for black. Since only the low 24 bits are
    // kept, 0xff000000 does: it is nonzero, so the colour counts as given, and the mask leaves 0.
    // The second colour follows the same rule.
    if (style->color != 0) {
        out.color_given = true;
        out.color = style->color & 0xffffffu;
    }
    if (style->second_color != 0) {
        out.second_color_given = true;
        out.second_color = style->second_color & 0xffffffu;
    }
    const double width = style->line_width;
    if (!(width >= 0 && width <= 1000)) return FENPLOT_PLOT_BAD_ARGUMENT; // NaN fails too
    // Widths become whole numbers of at least 1: 0 and 0.4 both give 1, and 2.5 gives 3, as lround
    // rounds halves away from zero. The range check above comes first, so the conversion to int
    // cannot overflow.
    out.line_width = std::max(1, int(std::lround(width)));
    if (style->line < 0 || style->line > 5) return FENPLOT_PLOT_BAD_ARGUMENT;
    out.line_style = style->line == 0 ? 1 : style->line;
    if (style->symbol < -1 || style->symbol > 9) return FENPLOT_PLOT_BAD_ARGUMENT;
    out.symbol = style->symbol;
    // At most 255 characters of the label are read, so a longer one is cut there.
    if (style->label) out.label = std::string_view(style->label, strnlen(style->label, 255));
    return 0;
}

// A count of doubles read in place: at most what an address space could hold.
bool count_fits(std::size_t n) {
    // With 64-bit sizes the limit is 2^60 - 1 elements, since PTRDIFF_MAX is 2^63 - 1 and a double
    // takes 8 bytes. Byte offsets within such an array still fit ptrdiff_t.
    return n <= std::size_t(std::numeric_limits<std::ptrdiff_t>::max()) / sizeof(double);
}

// A stride whose last element of n lies beyond the address space is no array.
bool stride_fits(std::ptrdiff_t stride, std::size_t n) {
    // With fewer than two elements, or a stride of 0, only the first element is ever read, so no
    // offset can be too large.
    if (n < 2 || stride == 0) return true;
    const std::ptrdiff_t limit = std::numeric_limits<std::ptrdiff_t>::max();
    // The smallest ptrdiff_t is excluded first because its absolute value does not fit the type.
    // Dividing the limit by n - 1 avoids the product stride * (n - 1), which could itself
    // overflow. Negative strides pass; they read backwards from the given pointer.
    return stride != std::numeric_limits<std::ptrdiff_t>::min() &&
           std::size_t(std::abs(stride)) <= std::size_t(limit) / sizeof(double) / (n - 1);
}

// A grid of nx * ny doubles that fits a size (nx * ny beyond SIZE_MAX / 8 does not).
bool grid_fits(std::size_t nx, std::size_t ny) {
    const std::size_t max_nodes = std::numeric_limits<std::size_t>::max() / sizeof(double);
    // The division tests the product without forming it, and nx == 0 is let through before it
    // could divide by zero. With 64-bit sizes, nx = ny = 2^32 would wrap to 0 nodes, but 2^32 is
    // more than max_nodes / nx, about 2^29, so it is refused. Code after this check may compute nx
    // * ny directly.
    return (nx == 0 || ny <= max_nodes / nx) && count_fits(nx * ny);
}

bool finite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

// x and y arrays of n points at strides (NULL x: the indices; NULL y with points: refused),
// drawn as a curve through them or as symbols at them.
enum class Points { Curve, Symbols };
// The checks run inside plain_plot, so a refusal is recorded after the old error was cleared. The
// count is tested before the strides, and no points at all with a NULL y is no refusal: the empty
// data goes on to the drawing code.
int plot_points(VZGRAPH graph, const double* x, std::ptrdiff_t x_stride, const double* y,
                std::ptrdiff_t y_stride, std::size_t n, const fenplot_style* style, Points points) {
    return plain_plot(graph, [&]() -> int {
        PlainStyle plain;
        if (read_style(style, plain) != 0) return refuse(FENPLOT_PLOT_BAD_ARGUMENT);
        if (!count_fits(n)) return refuse(FENPLOT_PLOT_TOO_LARGE);
        if (n > 0 && !y) return refuse(FENPLOT_PLOT_BAD_ARGUMENT);
        if (!stride_fits(x_stride, n) || !stride_fits(y_stride, n))
            return refuse(FENPLOT_PLOT_TOO_LARGE);
        // Only pointers and strides are wrapped here, nothing is copied. A NULL x is passed on as
        // it is, and the drawing side supplies the indices.
        const StridedValues xs{x, x_stride}, ys{y, y_stride};
        if (points == Points::Curve)
            fenplot::draw::plain_curve(xs, ys, n, plain);
        else
            fenplot::draw::plain_points(xs, ys, n, plain);
        return 0;
    });
}

// An axis read in place when it is given contiguous; else its values at the stride (or the
// indices 0, 1, ... for NULL) gathered once into memory of the system allocator.
class AxisValues {
public:
    AxisValues(const double* given, std::ptrdiff_t stride, std::size_t n) : m_values(given) {
        // m_owned stays null on this path, so the destructor does not touch the caller's array.
        if (given && stride == 1) return;
        // The nothrow form leaves null when memory is short, which plot_grid turns into
        // FENPLOT_PLOT_NO_MEMORY; an exception would end in the guard instead. At least one
        // element is asked for, so n = 0 still gives a pointer that is not null.
        m_owned = new (std::nothrow) double[n ? n : 1];
        // With a stride of 3 this takes given[0], given[3], given[6]; without an array it writes
        // 0, 1, 2 and the stride plays no part.
        for (std::size_t k = 0; m_owned && k < n; ++k)
            m_owned[k] = given ? given[std::ptrdiff_t(k) * stride] : double(k);
        // Also done when the allocation failed: data() must then be null and not the caller's
        // strided array, which would be read as contiguous.
        m_values = m_owned;
    }
    ~AxisValues() { delete[] m_owned; }
    // A copy would share m_owned, and both destructors would delete it.
    AxisValues(const AxisValues&) = delete;
    AxisValues& operator=(const AxisValues&) = delete;
    const double* data() const { return m_values; }

private:
    const double* m_values = nullptr;
    double* m_owned = nullptr;
};

// Where a grid's values lie: x[i * x_stride], y[j * y_stride] and
// z[j * z_row_stride + i * z_stride], strides in elements (0 repeats a value).
struct GridLayout {
    // The strided entries fill this record by position, so the order of the fields matters: the
    // row stride of z comes before the stride within a row, and swapping them would transpose the
    // reading without any compiler error.
    const double* x;
    std::ptrdiff_t x_stride;
    const double* y;
    std::ptrdiff_t y_stride;
    const double* z;
    std::ptrdiff_t z_row_stride;
    std::ptrdiff_t z_stride;
};

GridLayout contiguous(const double* x, const double* y, const double* z, std::size_t nx) {
    // Rows follow each other without gaps, so the row stride is nx: with nx = 4 the node i = 2, j
    // = 1 is z[6].
    return {x, 1, y, 1, z, std::ptrdiff_t(nx), 1};
}

// The farthest value of the grid lies within the address space.
bool layout_fits(const GridLayout& g, std::size_t nx, std::size_t ny) {
    // These checks also bound each product formed below, and they exclude the one stride whose
    // absolute value overflows, so they must stay in front.
    if (!stride_fits(g.x_stride, nx) || !stride_fits(g.y_stride, ny) ||
        !stride_fits(g.z_stride, nx) || !stride_fits(g.z_row_stride, ny))
        return false;
    const std::size_t limit =
        std::size_t(std::numeric_limits<std::ptrdiff_t>::max()) / sizeof(double);
    // The farthest node combines the last column with the last row. For nx = 3, ny = 2, a stride
    // of 2 and a row stride of 10 it lies 2 * 2 + 10 * 1 = 14 elements away. Absolute values are
    // added, so strides of opposite sign are judged by an upper bound.
    const std::size_t along = nx > 1 ? std::size_t(std::abs(g.z_stride)) * (nx - 1) : 0;
    const std::size_t across = ny > 1 ? std::size_t(std::abs(g.z_row_stride)) * (ny - 1) : 0;
    // Written as a subtraction because along + across could wrap; across is at most limit after
    // the checks above, so the right side cannot.
    return along <= limit - across;
}

// The grid's values read in place when each row is contiguous (any row stride but 0);
// else gathered once, row by row, into memory of the system allocator.
class GridValues {
public:
    GridValues(const GridLayout& g, std::size_t nx, std::size_t ny) {
        // The consumers get a row stride but no stride within a row, so any z_stride other than 1
        // needs a copy. A row stride of 0, one row repeated, is copied too and becomes ny real
        // rows.
        if (g.z_stride == 1 && g.z_row_stride != 0) {
            m_values = g.z;
            m_row_stride = g.z_row_stride;
            return;
        }
        // nx * ny cannot wrap here, as plot_grid has passed the sizes through grid_fits. On
        // failure m_values stays null, the sign plot_grid looks for.
        m_owned = new (std::nothrow) double[std::max<std::size_t>(nx * ny, 1)];
        if (!m_owned) return;
        // The copy is packed, so with nx = 3 the node i = 2, j = 1 lands in m_owned[5], whatever
        // strides it came from.
        for (std::size_t j = 0; j < ny; ++j) {
            const double* row = g.z + std::ptrdiff_t(j) * g.z_row_stride;
            for (std::size_t i = 0; i < nx; ++i)
                m_owned[j * nx + i] = row[std::ptrdiff_t(i) * g.z_stride];
        }
        m_values = m_owned;
        m_row_stride = std::ptrdiff_t(nx);
    }
    ~GridValues() { delete[] m_owned; }
    GridValues(const GridValues&) = delete;
    GridValues& operator=(const GridValues&) = delete;
    const double* data() const { return m_values; }
    // Negative when the caller's rows are read in place from last to first; nx after a copy.
    std::ptrdiff_t row_stride() const { return m_row_stride; }

private:
    const double* m_values = nullptr;
    std::ptrdiff_t m_row_stride = 0;
    double* m_owned = nullptr;
};

// The checks of a grid entry and its grid; body(grid) draws it.
template <typename Body>
int plot_grid(VZGRAPH graph, const GridLayout& layout, std::size_t nx, std::size_t ny,
              const fenplot_style* style, Body&& body, std::size_t least = 2) {
    // `least` is the smallest number of nodes accepted in each direction. The heat map passes 1
    // when it is not smooth; the other grid plots keep the default of 2.
    return plain_plot(graph, [&]() -> int {
        PlainStyle plain;
        if (read_style(style, plain) != 0) return refuse(FENPLOT_PLOT_BAD_ARGUMENT);
        // Refused before anything is allocated.
        if (!grid_fits(nx, ny) || !layout_fits(layout, nx, ny))
            return refuse(FENPLOT_PLOT_TOO_LARGE);
        // The product is formed only after grid_fits has accepted it. An empty grid may have a
        // NULL z, since it goes no further than the size check below.
        if (nx * ny > 0 && !layout.z) return refuse(FENPLOT_PLOT_BAD_ARGUMENT);
        // Too little data is a failure of the plot and not a refused argument: it is recorded here
        // and 0 returned, and plain_plot then picks the recorded code up through plot_result.
        if (nx < least || ny < least) {
            fenplot::draw::RecordPlotError(fenplot::draw::PlotError::NotEnoughData);
            return 0;
        }
        AxisValues xs(layout.x, layout.x_stride, nx), ys(layout.y, layout.y_stride, ny);
        // An axis given as NULL has been replaced by its indices, so null here can only mean that
        // the allocation failed.
        if (!xs.data() || !ys.data()) return refuse(FENPLOT_PLOT_NO_MEMORY);
        const GridValues zs(layout, nx, ny);
        if (!zs.data()) return refuse(FENPLOT_PLOT_NO_MEMORY);
        // The grid only points into xs, ys and zs, which are freed when this function ends, so
        // body must not keep it.
        const fenplot::draw::GridData grid{
            {xs.data(), nx}, {ys.data(), ny}, zs.data(), zs.row_stride()};
        body(grid, plain);
        return 0;
    });
}

// The bins counted out over the samples' range, or given by their edges.
enum class Bins { Counted, ByEdges };
// One frame for both kinds of bins. Each entry passes neutral values for the arguments its kind
// does not use: no edges for counted bins, a count of 0 for given edges.
int plot_histogram(VZGRAPH graph, const double* samples, std::ptrdiff_t stride, std::size_t n,
                   std::size_t bins, const double* edges, std::size_t n_edges,
                   const fenplot_style* style, Bins kind) {
    return plain_plot(graph, [&]() -> int {
        PlainStyle plain;
        if (read_style(style, plain) != 0) return refuse(FENPLOT_PLOT_BAD_ARGUMENT);
        if (!count_fits(n) || !count_fits(n_edges) || !stride_fits(stride, n))
            return refuse(FENPLOT_PLOT_TOO_LARGE);
        // No samples at all with a NULL pointer is accepted here and left to the drawing code.
        if (n > 0 && !samples) return refuse(FENPLOT_PLOT_BAD_ARGUMENT);
        const StridedValues values{samples, stride};
        if (kind == Bins::ByEdges) {
            // NULL edges are refused; fewer than two are too few (20802).
            if (!edges) return refuse(FENPLOT_PLOT_BAD_ARGUMENT);
            fenplot::draw::plain_histogram_edges(values, n, edges, n_edges, plain);
        } else {
            fenplot::draw::plain_histogram(values, n, bins, plain);
        }
        return 0;
    });
}

template <typename Body>
int plot_grid_expression(VZGRAPH graph, const fenplot::draw::GridSampling& sampling,
                         const fenplot_style* style, Body&& body) {
    return plain_plot(graph, [&]() -> int {
        PlainStyle plain;
        // The style, the text and the four range ends share one refusal. The variable names are
        // not checked, so NULL names go on to the drawing code as they are.
        if (read_style(style, plain) != 0 || !sampling.text ||
            !finite({sampling.x_from, sampling.x_to, sampling.y_from, sampling.y_to}))
            return refuse(FENPLOT_PLOT_BAD_ARGUMENT);
        // The nodes are computed from the expression, so there are no strides to check, only the
        // size of the result. A grid with too few nodes is not caught here, unlike in plot_grid.
        if (!grid_fits(sampling.nx, sampling.ny)) return refuse(FENPLOT_PLOT_TOO_LARGE);
        body(plain);
        return 0;
    });
}

// Reads up to the terminator with no limit of its own, so the caller's text must end in a zero
// character. NULL reads as empty.
std::string_view text_of(const char* text) {
    return text ? std::string_view(text) : std::string_view();
}

int set_title(VZGRAPH graph, int type, const char* text) {
    return plain_plot(graph, [&] {
        fenplot::draw::plain_title(type, text_of(text));
        return 0;
    });
}

// ---- colour maps ----

using fenplot::window::ColorMap;

// The count of levels and the range low to high are not checked here but go to plain_contour as
// given.
int plot_contour(VZGRAPH graph, const GridLayout& layout, std::size_t nx, std::size_t ny,
                 int levels, double low, double high, const fenplot_style* style) {
    return plot_grid(graph, layout, nx, ny, style, [&](const auto& grid, const auto& plain) {
        fenplot::draw::plain_contour(grid, levels, low, high, plain);
    });
}

int plot_surface(VZGRAPH graph, const GridLayout& layout, std::size_t nx, std::size_t ny,
                 const fenplot_style* style) {
    return plot_grid(graph, layout, nx, ny, style, [&](const auto& grid, const auto& plain) {
        fenplot::draw::plain_surface(grid, plain);
    });
}

} // namespace

// The C side sees only a pointer to this type. It stands outside the unnamed namespace because it
// has to be the same type the public header declares.
struct fenplot_colormap {
    ColorMap map;
};

namespace {

// The maps handed out and not freed yet.
std::set<const fenplot_colormap*>& live_maps() {
    // Created on first use and shared by all colour map entries: hand_out inserts,
    // fenplot_colormap_free erases and map_of looks up.
    static std::set<const fenplot_colormap*> maps;
    return maps;
}

const ColorMap* map_of(const fenplot_colormap* map) {
    // Only the address is compared, so a handle already freed can be tested without reading its
    // memory.
    return map && live_maps().count(map) ? &map->map : nullptr;
}

// A new handle for the map that make() gives (nothing: NULL); NULL without memory.
template <typename Make>
fenplot_colormap* hand_out(Make&& make) {
    // An exception while the map is built or entered in the set is recorded by the guard and gives
    // NULL.
    return fenplot::exports::guarded(
        static_cast<fenplot_colormap*>(nullptr), [&]() -> fenplot_colormap* {
            std::optional<ColorMap> map = make();
            if (!map) return nullptr;
            auto owned = std::make_unique<fenplot_colormap>(fenplot_colormap{std::move(*map)});
            // The unique_ptr still owns the map here: if the insertion throws, the map is freed,
            // and no handle exists that the set does not know. Ownership passes to the caller only
            // afterwards.
            live_maps().insert(owned.get());
            return owned.release();
        });
}

// The map a plot draws with: the caller's, or viridis for NULL; null for a dead handle.
std::optional<ColorMap> plot_map(const fenplot_colormap* map) {
    if (!map) return ColorMap::named("viridis");
    const ColorMap* live = map_of(map);
    if (!live) return std::nullopt;
    // Returns a copy, so the plot works on its own map and not on the one behind the handle.
    return *live;
}

// Levels given (finite, increasing, at least two), or a count of automatic ones.
int check_levels(const double* levels, std::size_t count) {
    // Without an array the count is only a number of automatic levels, from 0 to 10000. Both
    // limits keep the later conversion of the count to int within range.
    if (!levels) return count <= 10000 ? 0 : FENPLOT_PLOT_BAD_LEVELS;
    if (count < 2 || count > 100000) return FENPLOT_PLOT_BAD_LEVELS;
    // The comparison is negated so that equal neighbours fail as well: 0, 1, 1 is refused at k =
    // 2, since 1 > 1 is false.
    for (std::size_t k = 0; k < count; ++k)
        if (!std::isfinite(levels[k]) || (k > 0 && !(levels[k] > levels[k - 1])))
            return FENPLOT_PLOT_BAD_LEVELS;
    return 0;
}

// Without an array the span is empty whatever the count says, which is why the plots pass the
// count beside it. Also used for the positions of colour stops.
std::span<const double> level_span(const double* levels, std::size_t count) {
    return levels ? std::span<const double>(levels, count) : std::span<const double>();
}

// A mask of the low eight bits: flags of 256 or more, and negative ones, have bits outside it and
// are refused.
constexpr int known_flags = 255;

// Kept apart from refuse because its messages name a level or a map; any code but
// FENPLOT_PLOT_BAD_MAP reads as bad levels.
int refuse_level_or_map(int code) {
    fenplot::core::RecordError(
        std::int16_t(code), code == FENPLOT_PLOT_BAD_MAP ? "Not a live colour map" : "Bad levels");
    return code;
}

int plot_filled_contour(VZGRAPH graph, const GridLayout& layout, size_t nx, size_t ny,
                        const double* levels, size_t level_count, const fenplot_colormap* map,
                        int flags, const fenplot_style* style) {
    // This guard is needed besides the one in plain_plot because the checks below run before
    // plot_grid is entered, and copying the colour map may throw.
    return fenplot::exports::guarded(internal_failure, [&]() -> int {
        // plain_plot tests the graph too, but doing it first lets a dead graph win over a bad map
        // or bad levels. A call refused by these early checks does not make the graph current.
        if (!fenplot::exports::record_of(graph)) return refuse(FENPLOT_PLOT_NO_GRAPH);
        const std::optional<ColorMap> colors = plot_map(map);
        if (!colors) return refuse_level_or_map(FENPLOT_PLOT_BAD_MAP);
        if (int code = check_levels(levels, level_count)) return refuse_level_or_map(code);
        if (flags & ~known_flags) return refuse(FENPLOT_PLOT_BAD_ARGUMENT);
        return plot_grid(graph, layout, nx, ny, style, [&](const auto& grid, const auto& plain) {
            // `colors` is a local copy that outlives the drawing, as plot_grid runs this body
            // before it returns.
            fenplot::draw::plain_filled_contour(grid, level_span(levels, level_count),
                                                int(level_count), *colors, flags, plain);
        });
    });
}

int plot_contour_labels(VZGRAPH graph, const GridLayout& layout, size_t nx, size_t ny,
                        const double* levels, size_t level_count, double label_density,
                        const fenplot_style* style) {
    return fenplot::exports::guarded(internal_failure, [&]() -> int {
        if (!fenplot::exports::record_of(graph)) return refuse(FENPLOT_PLOT_NO_GRAPH);
        if (int code = check_levels(levels, level_count)) return refuse_level_or_map(code);
        // Written as a negated range so that NaN is refused along with values outside 0 to 10.
        if (!(label_density >= 0 && label_density <= 10)) return refuse(FENPLOT_PLOT_BAD_ARGUMENT);
        return plot_grid(graph, layout, nx, ny, style, [&](const auto& grid, const auto& plain) {
            fenplot::draw::plain_contour_labels(grid, level_span(levels, level_count),
                                                int(level_count), label_density, plain);
        });
    });
}

int plot_heat_map(VZGRAPH graph, const GridLayout& layout, size_t nx, size_t ny,
                  const fenplot_colormap* map, int flags, const fenplot_style* style) {
    return fenplot::exports::guarded(internal_failure, [&]() -> int {
        if (!fenplot::exports::record_of(graph)) return refuse(FENPLOT_PLOT_NO_GRAPH);
        const std::optional<ColorMap> colors = plot_map(map);
        if (!colors) return refuse_level_or_map(FENPLOT_PLOT_BAD_MAP);
        if (flags & ~known_flags) return refuse(FENPLOT_PLOT_BAD_ARGUMENT);
        // Decides the smallest grid: a smooth map needs two nodes in each direction, while
        // otherwise a single row, column or cell will do.
        const bool smooth = (flags & FENPLOT_SMOOTH) != 0;
        return plot_grid(
            graph, layout, nx, ny, style,
            [&](const auto& grid, const auto& plain) {
                fenplot::draw::plain_heat_map(grid, *colors, flags, plain);
            },
            smooth ? 2 : 1);
    });
}

int plot_shaded_surface(VZGRAPH graph, const GridLayout& layout, size_t nx, size_t ny,
                        const fenplot_colormap* map, const double* light, int flags,
                        const fenplot_style* style) {
    return fenplot::exports::guarded(internal_failure, [&]() -> int {
        if (!fenplot::exports::record_of(graph)) return refuse(FENPLOT_PLOT_NO_GRAPH);
        // A NULL map means no map here and reaches the drawing code as a null pointer, while the
        // filled contour and the heat map use viridis for it.
        std::optional<ColorMap> colors;
        if (map) {
            colors = plot_map(map);
            if (!colors) return refuse_level_or_map(FENPLOT_PLOT_BAD_MAP);
        }
        if (flags & ~known_flags) return refuse(FENPLOT_PLOT_BAD_ARGUMENT);
        // `light` may be NULL; when given it must point to three doubles, all finite.
        if (light &&
            !(std::isfinite(light[0]) && std::isfinite(light[1]) && std::isfinite(light[2])))
            return refuse(FENPLOT_PLOT_BAD_ARGUMENT);
        return plot_grid(graph, layout, nx, ny, style, [&](const auto& grid, const auto& plain) {
            fenplot::draw::plain_shaded_surface(grid, colors ? &*colors : nullptr, light, flags,
                                                plain);
        });
    });
}

} // namespace

extern "C" {

// The four title entries differ only in the type number: 7 for the graph, 4, 5 and 6 for the x, y
// and z axes. NULL text is passed on as an empty title.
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
        // Angles need not lie within one turn: anything up to a million degrees either way is
        // passed on, and only larger or non-finite values are refused.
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
    return plot_points(graph, x, 1, y, 1, n, style, Points::Curve);
}

// Strides count doubles, not bytes. For interleaved pairs x0, y0, x1, y1 pass the array as x, the
// array plus one as y, and 2 for both strides. With a negative stride the pointer must be at the
// point drawn first.
int fenplot_plot_curve_strided(VZGRAPH graph, const double* x, ptrdiff_t x_stride, const double* y,
                               ptrdiff_t y_stride, size_t n, const fenplot_style* style) {
    return plot_points(graph, x, x_stride, y, y_stride, n, style, Points::Curve);
}

int fenplot_plot_points(VZGRAPH graph, const double* x, const double* y, size_t n,
                        const fenplot_style* style) {
    return plot_points(graph, x, 1, y, 1, n, style, Points::Symbols);
}

int fenplot_plot_points_strided(VZGRAPH graph, const double* x, ptrdiff_t x_stride, const double* y,
                                ptrdiff_t y_stride, size_t n, const fenplot_style* style) {
    return plot_points(graph, x, x_stride, y, y_stride, n, style, Points::Symbols);
}

// z holds ny rows of nx values, so node (i, j) is z[j * nx + i]. NULL for x or y stands for the
// indices.
int fenplot_plot_contour(VZGRAPH graph, const double* x, const double* y, const double* z,
                         size_t nx, size_t ny, int levels, double low, double high,
                         const fenplot_style* style) {
    return plot_contour(graph, contiguous(x, y, z, nx), nx, ny, levels, low, high, style);
}

// With z stored by columns, pass a row stride of 1 and a stride of ny; the values are then
// gathered into rows before drawing.
int fenplot_plot_contour_strided(VZGRAPH graph, const double* x, ptrdiff_t x_stride,
                                 const double* y, ptrdiff_t y_stride, const double* z,
                                 ptrdiff_t z_row_stride, ptrdiff_t z_stride, size_t nx, size_t ny,
                                 int levels, double low, double high, const fenplot_style* style) {
    return plot_contour(graph, {x, x_stride, y, y_stride, z, z_row_stride, z_stride}, nx, ny,
                        levels, low, high, style);
}

int fenplot_plot_surface(VZGRAPH graph, const double* x, const double* y, const double* z,
                         size_t nx, size_t ny, const fenplot_style* style) {
    return plot_surface(graph, contiguous(x, y, z, nx), nx, ny, style);
}

int fenplot_plot_surface_strided(VZGRAPH graph, const double* x, ptrdiff_t x_stride,
                                 const double* y, ptrdiff_t y_stride, const double* z,
                                 ptrdiff_t z_row_stride, ptrdiff_t z_stride, size_t nx, size_t ny,
                                 const fenplot_style* style) {
    return plot_surface(graph, {x, x_stride, y, y_stride, z, z_row_stride, z_stride}, nx, ny,
                        style);
}

int fenplot_plot_histogram(VZGRAPH graph, const double* samples, size_t n, size_t bins,
                           const fenplot_style* style) {
    return plot_histogram(graph, samples, 1, n, bins, nullptr, 0, style, Bins::Counted);
}

int fenplot_plot_histogram_strided(VZGRAPH graph, const double* samples, ptrdiff_t stride, size_t n,
                                   size_t bins, const fenplot_style* style) {
    return plot_histogram(graph, samples, stride, n, bins, nullptr, 0, style, Bins::Counted);
}

// The bin count of 0 is not used with given edges.
int fenplot_plot_histogram_edges(VZGRAPH graph, const double* samples, size_t n,
                                 const double* edges, size_t n_edges, const fenplot_style* style) {
    return plot_histogram(graph, samples, 1, n, 0, edges, n_edges, style, Bins::ByEdges);
}

int fenplot_plot_curve_expr(VZGRAPH graph, const char* text, const char* x_name, double from,
                            double to, size_t n, const fenplot_style* style) {
    return plain_plot(graph, [&]() -> int {
        PlainStyle plain;
        // x_name is not checked and may reach the drawing code as NULL.
        if (read_style(style, plain) != 0 || !text || !finite({from, to}))
            return refuse(FENPLOT_PLOT_BAD_ARGUMENT);
        if (!count_fits(n)) return refuse(FENPLOT_PLOT_TOO_LARGE);
        fenplot::draw::plain_curve_expression(text, x_name, from, to, n, plain);
        return 0;
    });
}

int fenplot_plot_contour_expr(VZGRAPH graph, const char* text, const char* x_name,
                              const char* y_name, double x_from, double x_to, double y_from,
                              double y_to, size_t nx, size_t ny, int levels, double low,
                              double high, const fenplot_style* style) {
    // Filled by position and captured by the drawing body as well, so the checks and the plot work
    // on the same ranges and sizes.
    const fenplot::draw::GridSampling sampling{text,   x_name, y_name, x_from, x_to,
                                               y_from, y_to,   nx,     ny};
    return plot_grid_expression(graph, sampling, style, [&](const PlainStyle& plain) {
        fenplot::draw::plain_contour_expression(sampling, levels, low, high, plain);
    });
}

int fenplot_plot_surface_expr(VZGRAPH graph, const char* text, const char* x_name,
                              const char* y_name, double x_from, double x_to, double y_from,
                              double y_to, size_t nx, size_t ny, const fenplot_style* style) {
    const fenplot::draw::GridSampling sampling{text,   x_name, y_name, x_from, x_to,
                                               y_from, y_to,   nx,     ny};
    return plot_grid_expression(graph, sampling, style, [&](const PlainStyle& plain) {
        fenplot::draw::plain_surface_expression(sampling, plain);
    });
}

fenplot_colormap* fenplot_colormap_named(const char* name) {
    // No error is recorded for a NULL name; the NULL result alone tells the caller.
    if (!name) return nullptr;
    return hand_out([&] { return ColorMap::named(name); });
}

fenplot_colormap* fenplot_colormap_from_stops(const uint32_t* colors, const double* positions,
                                              size_t count) {
    // The count is bounded before the colours are copied, so a wild value cannot cause a huge
    // allocation or read.
    if (!colors || count < 2 || count > ColorMap::max_stops) return nullptr;
    return hand_out([&] {
        // The caller's array is const, so the bits outside color_mask are cleared in a copy. NULL
        // positions become an empty span.
        std::vector<fenwin::Color> masked(colors, colors + count);
        for (fenwin::Color& c : masked) c &= fenwin::color_mask;
        return ColorMap::from_stops(masked, level_span(positions, count));
    });
}

int fenplot_colormap_free(fenplot_colormap* map) {
    if (!map) return 0;
    // The handle leaves the set before the map is deleted, so freeing it a second time finds
    // nothing and is refused without touching the memory. NULL is accepted as nothing to free.
    if (!live_maps().erase(map)) return refuse_level_or_map(FENPLOT_PLOT_BAD_MAP);
    delete map;
    return 0;
}

int fenplot_colormap_set_range(fenplot_colormap* map, double low, double high, int logarithmic) {
    // NULL is refused here, although the plots accept it: there is no map to change.
    if (!map_of(map)) return refuse_level_or_map(FENPLOT_PLOT_BAD_MAP);
    using fenplot::window::RangeScale;
    if (!map->map.set_range(low, high, logarithmic ? RangeScale::Logarithmic : RangeScale::Linear))
        return refuse(FENPLOT_PLOT_BAD_ARGUMENT);
    return 0;
}

int fenplot_colormap_set_bad(fenplot_colormap* map, uint32_t color) {
    if (!map_of(map)) return refuse_level_or_map(FENPLOT_PLOT_BAD_MAP);
    map->map.set_bad(color);
    return 0;
}

uint32_t fenplot_colormap_color(const fenplot_colormap* map, double value) {
    const ColorMap* live = map_of(map);
    // A NULL or dead handle gives 0 and records no error, so the result cannot be told from a
    // colour whose value is 0.
    return live ? live->color(value) : 0;
}

int fenplot_plot_filled_contour(VZGRAPH graph, const double* x, const double* y, const double* z,
                                size_t nx, size_t ny, const double* levels, size_t level_count,
                                const fenplot_colormap* map, int flags,
                                const fenplot_style* style) {
    return plot_filled_contour(graph, contiguous(x, y, z, nx), nx, ny, levels, level_count, map,
                               flags, style);
}

int fenplot_plot_filled_contour_strided(VZGRAPH graph, const double* x, ptrdiff_t x_stride,
                                        const double* y, ptrdiff_t y_stride, const double* z,
                                        ptrdiff_t z_row_stride, ptrdiff_t z_stride, size_t nx,
                                        size_t ny, const double* levels, size_t level_count,
                                        const fenplot_colormap* map, int flags,
                                        const fenplot_style* style) {
    return plot_filled_contour(graph, {x, x_stride, y, y_stride, z, z_row_stride, z_stride}, nx, ny,
                               levels, level_count, map, flags, style);
}

int fenplot_plot_contour_labels(VZGRAPH graph, const double* x, const double* y, const double* z,
                                size_t nx, size_t ny, const double* levels, size_t level_count,
                                double label_density, const fenplot_style* style) {
    return plot_contour_labels(graph, contiguous(x, y, z, nx), nx, ny, levels, level_count,
                               label_density, style);
}

int fenplot_plot_contour_labels_strided(VZGRAPH graph, const double* x, ptrdiff_t x_stride,
                                        const double* y, ptrdiff_t y_stride, const double* z,
                                        ptrdiff_t z_row_stride, ptrdiff_t z_stride, size_t nx,
                                        size_t ny, const double* levels, size_t level_count,
                                        double label_density, const fenplot_style* style) {
    return plot_contour_labels(graph, {x, x_stride, y, y_stride, z, z_row_stride, z_stride}, nx, ny,
                               levels, level_count, label_density, style);
}

int fenplot_plot_heat_map(VZGRAPH graph, const double* x, const double* y, const double* z,
                          size_t nx, size_t ny, const fenplot_colormap* map, int flags,
                          const fenplot_style* style) {
    return plot_heat_map(graph, contiguous(x, y, z, nx), nx, ny, map, flags, style);
}

int fenplot_plot_heat_map_strided(VZGRAPH graph, const double* x, ptrdiff_t x_stride,
                                  const double* y, ptrdiff_t y_stride, const double* z,
                                  ptrdiff_t z_row_stride, ptrdiff_t z_stride, size_t nx, size_t ny,
                                  const fenplot_colormap* map, int flags,
                                  const fenplot_style* style) {
    return plot_heat_map(graph, {x, x_stride, y, y_stride, z, z_row_stride, z_stride}, nx, ny, map,
                         flags, style);
}

int fenplot_plot_shaded_surface(VZGRAPH graph, const double* x, const double* y, const double* z,
                                size_t nx, size_t ny, const fenplot_colormap* map,
                                const double* light, int flags, const fenplot_style* style) {
    return plot_shaded_surface(graph, contiguous(x, y, z, nx), nx, ny, map, light, flags, style);
}

int fenplot_plot_shaded_surface_strided(VZGRAPH graph, const double* x, ptrdiff_t x_stride,
                                        const double* y, ptrdiff_t y_stride, const double* z,
                                        ptrdiff_t z_row_stride, ptrdiff_t z_stride, size_t nx,
                                        size_t ny, const fenplot_colormap* map, const double* light,
                                        int flags, const fenplot_style* style) {
    return plot_shaded_surface(graph, {x, x_stride, y, y_stride, z, z_row_stride, z_stride}, nx, ny,
                               map, light, flags, style);
}

int fenplot_legend(VZGRAPH graph, int corner) {
    return plain_plot(graph, [&] {
        // Five values are accepted, 0 to 4; the number is passed on unchanged.
        if (corner < 0 || corner > 4) return refuse(FENPLOT_PLOT_BAD_ARGUMENT);
        fenplot::draw::plain_legend(corner);
        return 0;
    });
}

} // extern "C"
