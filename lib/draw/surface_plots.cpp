/*
 * Draws contour maps, surfaces and surfaces of revolution on the current graph, starting from
 * grids, arrays or expressions. An expression form makes arrays and samples into them, then calls
 * the array form. That form checks the arrays, clears the last-error state and calls the drawer,
 * for grids through a transposed copy of the values. The drawer validates the data, fits ranges
 * and draws axes as the option asks, sets the pen and gives working memory to the tracing code.
 * Drawers return nothing: a set error flag stops them at the start, and the array forms read their
 * outcome from the last-error state.
 */
#include "draw/surface_plots.h"

#include "core/current_graph.h"
#include "core/graph_record.h"
#include "core/last_error.h"
#include "draw/contour_map.h"
#include "draw/hidden_surface.h"
#include "draw/plot_pen.h"
#include "draw/plot_services.h"
#include "draw/samplers.h"
#include "window/primitives.h"
#include "window/style.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>

namespace fenplot::draw {

namespace {

// Pixel lines on the current graph's drawing targets; the pen is changed only when the
// colour does change, since every change makes new pens for each target.
class GraphLines : public PixelLines {
public:
    explicit GraphLines(core::GraphRecord& graph) : m_graph(graph) {}
    void set_color(std::uint32_t color) override {
        // Only the bits under the mask are compared, so a colour that differs from the pen's in
        // other bits alone makes no new pen.
        if ((color & fenwin::color_mask) != m_graph.pen.color) window::set_pen_color(color);
    }
    void line(int x1, int y1, int x2, int y2) override { window::line(x1, y1, x2, y2); }

private:
    core::GraphRecord& m_graph;
};

// A block of n four-byte entries (window points, horizon entries) for one call.
template <typename T>
class EntryBlock {
public:
    // The entries are value-constructed only when the block was obtained. The size is kept either
    // way, so a caller has to test the object before it uses span().
    EntryBlock(std::size_t n, WorkingMemory memory) : m_block(n, sizeof(T), memory), m_size(n) {
        // Both entry types must be four bytes wide because the drawers below place window points
        // behind horizon entries in one block, counting offsets in entries.
        static_assert(sizeof(T) == 4 && std::is_trivially_copyable_v<T>);
        if (m_block) std::uninitialized_value_construct_n(data(), n);
    }
    explicit operator bool() const { return bool(m_block); }
    T* data() const { return static_cast<T*>(m_block.data()); }
    std::span<T> span() const { return {data(), m_size}; }

private:
    WorkBlock m_block;
    std::size_t m_size;
};

// Returns false so that a check can record its error and fail in one statement; the void drawers
// cast the result away.
bool record(PlotError error) {
    RecordPlotError(error);
    return false;
}

// Nothing to do without a graph or after an error.
core::GraphRecord* usable_graph() {
    core::GraphRecord* graph = core::current_graph();
    return graph && !core::error_flag() ? graph : nullptr;
}

// Only results 2 and 6 of the axis check are failures here; any other result lets the axis
// through.
bool check_axis(std::span<const double> values) {
    const int result = axis_check(values);
    if (result == 2) return record(PlotError::NotEnoughData);
    if (result == 6) return record(PlotError::BadDataArray);
    return true;
}

} // namespace

// Both axes non-decreasing with two values each, and every value finite.
bool check_grid(const GridData& grid) {
    if (!check_axis(grid.x) || !check_axis(grid.y)) return false;
    bool finite = all_finite(grid.x) && all_finite(grid.y);
    // Goes row by row because neighbouring rows may lie further apart than nx values: an array's
    // own row length serves as the stride. The loop ends at the first row with a value that is not
    // finite.
    for (std::size_t i = 0; finite && i < grid.ny(); ++i)
        finite = all_finite({grid.row(i), grid.nx()});
    return finite || record(PlotError::BadData);
}

namespace {

FitResult fit_span(std::span<const double> values) {
    return fit_values(values.data(), std::ptrdiff_t(values.size()));
}

} // namespace

// The range fit over all nx * ny values, in the order of the rows.
FitResult fit_grid(const GridData& grid) {
    const double first = grid.value(0, 0);
    // Starting 0.001 to each side of the first value keeps the range from being empty on a flat
    // grid: if every value is 5, the result is 4.999 to 5.001. With the values 5 and 7 it is 4.999
    // to 7, so the margin survives at an end that no value passes.
    FitResult fit{first - 0.001, first + 0.001, true};
    for (std::size_t i = 0; i < grid.ny(); ++i) {
        const double* row = grid.row(i);
        for (std::size_t j = 0; j < grid.nx(); ++j) {
            if (row[j] < fit.low)
                fit.low = row[j];
            else if (row[j] > fit.high)
                fit.high = row[j];
        }
    }
    return fit;
}

namespace {

// Writes the limits into the current graph without a null test, so callers must have come through
// usable_graph(). The z limits are plain numbers because a contour map may pass the caller's own
// range. Each caller runs rescale_for_option() straight afterwards.
void set_ranges(const FitResult& x, const FitResult& y, double z_low, double z_high) {
    grap::GrapSettings& g = core::current_graph()->grap;
    g.low[grap::axis_x] = x.low;
    g.high[grap::axis_x] = x.high;
    g.low[grap::axis_y] = y.low;
    g.high[grap::axis_y] = y.high;
    g.low[grap::axis_z] = z_low;
    g.high[grap::axis_z] = z_high;
}

// Called after the axes are drawn, so the plot begins with this colour and line style whatever pen
// the axes used.
void start_pen(std::uint32_t color) {
    graph_pen().set_pen_color(color);
    graph_pen().set_line_style(1);
}

} // namespace

void draw_contour_map(const GridData& grid, int contours, double low, double high, ContourMode mode,
                      std::uint32_t color, std::uint8_t option, WorkingMemory memory) {
    core::GraphRecord* graph = usable_graph();
    if (!graph) return;
    if (contours < 1) return void(record(PlotError::BadContourCount));
    if (!std::isfinite(low) || !std::isfinite(high)) return void(record(PlotError::BadRange));
    // For a single contour, equal limits mean one fixed level, so 2 and 2 become 2 and 2.001.
    // Without this step the equality test further down would replace the level with the range of
    // the data.
    if (contours == 1 && low == high) high = low + 0.001;
    if (low > high) return void(record(PlotError::BadRange));
    if (!check_grid(grid)) return;
    if (fits_ranges(option)) {
        if (mode == ContourMode::PlaneView) set_plane_view();
        if (mode == ContourMode::SpaceView) ensure_space_view();
    }
    const FitResult x = fit_span(grid.x);
    const FitResult y = fit_span(grid.y);
    // With more than one contour, equal limits ask for the range of the data. This happens whether
    // or not the option fits the axes, since the tracing needs the range too.
    if (low == high) {
        const FitResult z = fit_grid(grid);
        low = z.low;
        high = z.high;
    }
    if (fits_ranges(option)) {
        // The z limits follow the contour range, not the data: contours from 0 to 10 give a z axis
        // from 0 to 10 even if a value reaches 12.
        set_ranges(x, y, low, high);
        rescale_for_option(option);
    }
    draw_axes_for_option(option);
    start_pen(color);
    // Tested this late because an unknown mode still gets its ranges and axes; moving the test up
    // would change what appears on the graph.
    if (mode == ContourMode::Unknown) return void(record(PlotError::BadOption));

    if (memory == WorkingMemory::System) {
        // nx * ny cannot overflow: the caller's grid of doubles already has that many.
        WorkBlock fractions(grid.nx() - 1, sizeof(double), memory);
        // One byte for each grid node, while the fractions hold one double for each interval along
        // x. check_grid() has already required two x values, so nx - 1 is at least 1.
        WorkBlock marks(grid.nx() * grid.ny(), 1, memory);
        // This branch records no error of its own when memory is short, unlike the library-heap
        // branch below, which records NoRoom.
        if (!fractions || !marks) return;
        trace_contours(grid, contours, low, high,
                       {static_cast<std::uint8_t*>(marks.data()), grid.nx() * grid.ny()},
                       {static_cast<double*>(fractions.data()), grid.nx() - 1}, graph_pen());
        return;
    }
    RealBlock fractions(grid.nx() - 1);
    ByteBlock marks(grid.nx() * grid.ny());
    // The fractions' heap shortage gives way to the plot's own code.
    if (!fractions || !marks) return void(record(PlotError::NoRoom));
    trace_contours(grid, contours, low, high, {marks.data(), grid.nx() * grid.ny()},
                   {fractions.data(), grid.nx() - 1}, graph_pen());
}

void draw_surface(const GridData& grid, SurfaceMode mode, std::uint32_t color_1,
                  std::uint32_t color_2, std::uint8_t option, WorkingMemory memory) {
    core::GraphRecord* graph = usable_graph();
    if (!graph || !check_grid(grid)) return;
    if (fits_ranges(option)) {
        // The surface has no range parameters, so its z limits come from the data, and only when
        // the option asks for a fit.
        const FitResult z = fit_grid(grid);
        set_ranges(fit_span(grid.x), fit_span(grid.y), z.low, z.high);
        rescale_for_option(option);
    }
    draw_axes_for_option(option);
    start_pen(color_1);
    GraphLines lines(*graph);
    const std::size_t nx = grid.nx(), ny = grid.ny();
    if (mode == SurfaceMode::TwoColorMesh) {
        EntryBlock<WindowPoint> nodes(nx * ny, memory);
        if (!nodes) return;
        // The projection reads the graph's settings, so it has to follow the range fit above;
        // nodes projected earlier would be placed by the old ranges.
        project_mesh_nodes(graph->grap, grid, nodes.span());
        draw_two_color_mesh(nodes.span(), nx, ny, color_1, color_2, lines);
    } else if (mode == SurfaceMode::HiddenLines) {
        // One horizon entry for each pixel column. A negative width is raised to 0 first, since
        // converting it to std::size_t would give a huge count.
        const std::size_t width = std::size_t(std::max<int>(graph->client_width, 0));
        // With a width of 640, nx = 20 and ny = 30 the block has 691 entries: the first 640 are
        // the horizon and the remaining 51 the front line.
        EntryBlock<HorizonEntry> horizon(width + nx + ny + 1, memory);
        if (!horizon) return;
        const std::span<HorizonEntry> block = horizon.span();
        // The front-line buffer follows the horizon in the same block.
        const std::span<WindowPoint> front{reinterpret_cast<WindowPoint*>(block.data() + width),
                                           nx + ny + 1};
        draw_hidden_surface(graph->grap, grid, block.first(width), front, color_1, color_2, lines);
    } else {
        record(PlotError::BadOption);
    }
}

void draw_revolution(const Profile& profile, bool radii_given, int sectors, RevolutionMode mode,
                     std::uint32_t color_1, std::uint32_t color_2, std::uint8_t option) {
    core::GraphRecord* graph = usable_graph();
    if (!graph) return;
    if (sectors <= 1 || !radii_given) return void(record(PlotError::BadData));
    // An empty profile is refused before the axis check, and a missing radius array or fewer than
    // two sectors before that, so the first failing test decides the recorded code.
    if (profile.z.empty()) return void(record(PlotError::NotEnoughData));
    if (!check_axis(profile.z)) return;
    if (!all_finite(profile.z) || !all_finite(profile.r)) return void(record(PlotError::BadData));
    if (fits_ranges(option)) ensure_space_view();
    const FitResult z = fit_span(profile.z);
    if (fits_ranges(option)) {
        const FitResult r = fit_span(profile.r);
        // The profile turns about the z axis, so x and y both get the symmetric range -reach to
        // reach. Negative radii count by their size: limits of -3 and 2 give a reach of 3. The
        // 0.001 keeps the range from being empty when all radii are 0.
        const double reach = std::max({r.high, -r.low, 0.001});
        set_ranges({-reach, reach, true}, {-reach, reach, true}, z.low, z.high);
        rescale_for_option(option);
    }
    draw_axes_for_option(option);
    start_pen(color_1);
    GraphLines lines(*graph);
    const std::size_t n = profile.z.size();
    if (mode == RevolutionMode::Rings) {
        draw_rings(profile, sectors, graph_pen());
    } else if (mode == RevolutionMode::Mesh) {
        // A closed turn of 12 sectors needs 13 node positions around, the last one closing the
        // mesh. With 5 profile values that makes 65 nodes.
        const std::size_t around = std::size_t(sectors) + 1;
        EntryBlock<WindowPoint> nodes(n * around, WorkingMemory::LibraryHeap);
        if (!nodes) return;
        project_revolution_nodes(graph->grap, profile, sectors, nodes.span());
        draw_two_color_mesh(nodes.span(), n, around, color_1, color_2, lines);
    } else if (mode == RevolutionMode::HiddenTwoSided || mode == RevolutionMode::HiddenOneSided) {
        // Here the horizon has one entry for each pixel row, where the hidden-line surface has one
        // for each column.
        const std::size_t height = std::size_t(std::max<int>(graph->client_height, 0));
        // Half the sectors, rounded up: 7 and 8 sectors both give 4.
        const std::size_t half = std::size_t(sectors + 1) / 2;
        EntryBlock<HorizonEntry> horizon(height + n + half, WorkingMemory::LibraryHeap);
        if (!horizon) return;
        const std::span<HorizonEntry> block = horizon.span();
        // The points share the horizon's block and begin right behind its height entries, so the n
        // + half extra entries requested above must match this span's length.
        const std::span<WindowPoint> points{reinterpret_cast<WindowPoint*>(block.data() + height),
                                            n + half};
        draw_hidden_revolution(graph->grap, profile, sectors,
                               mode == RevolutionMode::HiddenTwoSided ? HorizonSides::two
                                                                      : HorizonSides::one,
                               block.first(height), points, color_1, color_2, lines);
    } else {
        record(PlotError::BadOption);
    }
}

namespace {

// The caller's first n values of a one-dimensional array.
std::span<const double> first_values(const arrays::RealArray* array, int n) {
    // A negative count gives an empty span. The span refers to the array's own storage, so the
    // array must outlive it.
    return {array->elements, std::size_t(std::max(n, 0))};
}

// Array check, then the working copy of the value array; the grid reads the copy.
struct ArrayGrid {
    // The grid is built from the copy, which works because copy is declared before grid and so is
    // initialised first. If the copy could not be made, the grid has null values, and callers test
    // copy before they draw.
    ArrayGrid(const arrays::RealArray* x, const arrays::RealArray* y,
              const arrays::RealArray* values, int nx, int ny)
        : copy(values), grid{first_values(x, nx), first_values(y, ny),
                             copy ? copy.get()->elements : nullptr,
                             copy ? std::ptrdiff_t(copy.get()->size2) : 0} {}
    // Grid rows run along x, whereas a value array has y running fastest, hence the transposition.
    // The grid points into this copy, so the whole object has to live until the drawing is done.
    TransposedArray copy;
    GridData grid;
};

} // namespace

std::int16_t contours_of_arrays(const arrays::RealArray* x, const arrays::RealArray* y,
                                const arrays::RealArray* values, int nx, int ny, int contours,
                                double low, double high, ContourMode mode, std::uint32_t color,
                                std::uint8_t option) {
    const std::int16_t check = CheckArrays(x, y, nullptr, values, nx, ny, 0, 2);
    // Clearing after the check means a failed check returns its code while the last-error state
    // reads clear. It is also what lets the plot run after an earlier error, because the drawer
    // refuses to start with the flag set.
    core::ClearError();
    if (check != 0) return check;
    ArrayGrid arrays(x, y, values, nx, ny);
    // The drawer reports only through the last-error state, which was cleared above, so the code
    // returned below belongs to this call.
    if (arrays.copy) draw_contour_map(arrays.grid, contours, low, high, mode, color, option);
    return core::error_code();
}

std::int16_t surface_of_arrays(const arrays::RealArray* x, const arrays::RealArray* y,
                               const arrays::RealArray* values, int nx, int ny, SurfaceMode mode,
                               std::uint32_t color_1, std::uint32_t color_2, std::uint8_t option) {
    const std::int16_t check = CheckArrays(x, y, nullptr, values, nx, ny, 0, 2);
    core::ClearError();
    if (check != 0) return check;
    ArrayGrid arrays(x, y, values, nx, ny);
    if (arrays.copy) draw_surface(arrays.grid, mode, color_1, color_2, option);
    return core::error_code();
}

std::int16_t revolution_of_arrays(const arrays::RealArray* z, const arrays::RealArray* r, int n,
                                  int sectors, RevolutionMode mode, std::uint32_t color_1,
                                  std::uint32_t color_2, std::uint8_t option) {
    // The radii are passed twice, as the second axis with a count of 0 and as the value array of a
    // one-dimensional check over n.
    const std::int16_t check = CheckArrays(z, r, nullptr, r, n, 0, 0, 1);
    core::ClearError();
    if (check != 0) return check;
    const Profile profile{first_values(z, n), first_values(r, n)};
    draw_revolution(profile, r != nullptr, sectors, mode, color_1, color_2, option);
    return core::error_code();
}

namespace {

// The arrays come from new_real_array(), so they have to go back through dispose_real_array() and
// not through delete.
struct ArrayDeleter {
    void operator()(arrays::RealArray* a) const { arrays::dispose_real_array(a); }
};
using OwnedArray = std::unique_ptr<arrays::RealArray, ArrayDeleter>;

// The x, y and value arrays of a sampled grid (values null for a profile).
struct SampleArrays {
    OwnedArray x, y, values;
    // Leaves out the value array because a profile has none; grid_arrays() makes up for that when
    // a grid lacks its values.
    explicit operator bool() const { return x && y; }
};

SampleArrays grid_arrays(int nx, int ny) {
    SampleArrays a{OwnedArray(arrays::new_real_array(1, nx, 1, 1)),
                   OwnedArray(arrays::new_real_array(1, ny, 1, 1)),
                   OwnedArray(arrays::new_real_array(2, nx, ny, 1))};
    // Turns a missing value array into a missing x array, so the one test on the whole set also
    // fails for a grid without values.
    if (!a.values) a.x.reset();
    return a;
}

constexpr std::int16_t no_room_for_arrays = code_of(PlotError::NoRoom);

// Samples the expression of x and y onto the grid with the graph's parameter list, then
// draws the arrays.
template <typename Draw>
std::int16_t on_sampled_grid(const char* text, const char* x_name, const char* y_name,
                             double x_from, double x_to, double y_from, double y_to, int nx, int ny,
                             Draw draw) {
    SampleArrays a = grid_arrays(nx, ny);
    if (!a) return no_room_for_arrays;
    // Changes this function's own copies of the limits, so it must come before the sampling that
    // reads them.
    inward_nudge(x_from, x_to);
    inward_nudge(y_from, y_to);
    const std::int16_t sampled =
        sample_function2(core::current_graph(), text, x_name, y_name, x_from, x_to, y_from, y_to,
                         a.x.get(), a.y.get(), a.values.get(), nx, ny);
    // A sampling failure returns before the array form is reached. That form would clear the
    // last-error state, so whatever the sampler recorded there stays readable.
    return sampled != 0 ? sampled : draw(a.x.get(), a.y.get(), a.values.get());
}

} // namespace

std::int16_t contours_of_expression(const char* text, const char* x_name, const char* y_name,
                                    double x_from, double x_to, double y_from, double y_to, int nx,
                                    int ny, int contours, double low, double high, ContourMode mode,
                                    std::uint32_t color, std::uint8_t option) {
    // The lambda captures by reference, which holds because on_sampled_grid() calls it before
    // returning and does not keep it.
    return on_sampled_grid(text, x_name, y_name, x_from, x_to, y_from, y_to, nx, ny,
                           [&](auto x, auto y, auto values) {
                               return contours_of_arrays(x, y, values, nx, ny, contours, low, high,
                                                         mode, color, option);
                           });
}

std::int16_t surface_of_expression(const char* text, const char* x_name, const char* y_name,
                                   double x_from, double x_to, double y_from, double y_to, int nx,
                                   int ny, SurfaceMode mode, std::uint32_t color_1,
                                   std::uint32_t color_2, std::uint8_t option) {
    return on_sampled_grid(
        text, x_name, y_name, x_from, x_to, y_from, y_to, nx, ny, [&](auto x, auto y, auto values) {
            return surface_of_arrays(x, y, values, nx, ny, mode, color_1, color_2, option);
        });
}

std::int16_t revolution_of_expression(const char* text, const char* name, double from, double to,
                                      int n, int sectors, RevolutionMode mode,
                                      std::uint32_t color_1, std::uint32_t color_2,
                                      std::uint8_t option) {
    // For a profile, x receives the sampled positions along z and y the radii, which is the order
    // in which they are passed on as z and r below.
    SampleArrays a{OwnedArray(arrays::new_real_array(1, n, 1, 1)),
                   OwnedArray(arrays::new_real_array(1, n, 1, 1)), nullptr};
    if (!a) return no_room_for_arrays;
    inward_nudge(from, to);
    // Without the graph's parameters, as the revolution has always sampled.
    const std::int16_t sampled =
        sample_function1(nullptr, text, name, from, to, a.x.get(), a.y.get(), n);
    if (sampled != 0) return sampled;
    return revolution_of_arrays(a.x.get(), a.y.get(), n, sectors, mode, color_1, color_2, option);
}

} // namespace fenplot::draw
