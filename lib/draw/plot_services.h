#pragma once

// What every ready-made plot shares: the plot errors, the plot option, the range fit, the
// inward nudge of a sampled range, the interruption poll, working memory, the check of the
// caller's arrays and the transposed working copy of a value array. All of it acts on the
// current graph where it touches a graph.

#include "arrays/real_array.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fenplot::core {
struct GraphRecord;
}

namespace fenplot::draw {

// ---- plot errors: code 20800 + n ----

enum class PlotError : std::int16_t {
    NoRoom = 1,          // "Not enough room in memory for local arrays"
    NotEnoughData = 2,   // "Not enough data"
    BadRange = 3,        // "Bad range specified"
    BadData = 4,         // "Bad data specified"
    BadContourCount = 5, // "Invalid number of contours"
    BadDataArray = 6,    // "Bad data array"
    BadOption = 7,       // "Bad option specified"
    Escape = 8,          // "Escape. Sampled array not complete"
};

constexpr std::int16_t plot_error_base = 20800;
constexpr std::int16_t code_of(PlotError error) {
    return std::int16_t(plot_error_base + std::int16_t(error));
}
std::string_view text_of(PlotError error);
// RecordError(20800 + n, text); returns the code so a check can be one line.
std::int16_t RecordPlotError(PlotError error);

// ---- plot option: the last argument of every plot ----

constexpr std::uint8_t option_fit = 1;  // fit the ranges to the data, then recompute scales
constexpr std::uint8_t option_axes = 2; // draw and label the axes before the data
inline bool fits_ranges(std::uint8_t option) {
    return (option & option_fit) != 0;
}
inline bool draws_axes(std::uint8_t option) {
    return (option & option_axes) != 0;
}

// ---- range fit ----

struct FitResult {
    double low = 0;
    double high = 0;
    bool found = false; // false: no finite value to fit to
};

// The fit value by value: the first finite value +- 0.001, widened by each further one.
class RangeFit {
public:
    void add(double v) {
        if (!std::isfinite(v)) return; // NaN and infinities have no place in a range
        if (!m_fit.found) {
            m_fit = {v - 0.001, v + 0.001, true};
            return;
        }
        // Without branches on the data (low < high, so at most one of them moves).
        m_fit.low = v < m_fit.low ? v : m_fit.low;
        m_fit.high = v > m_fit.high ? v : m_fit.high;
    }
    const FitResult& result() const { return m_fit; }

private:
    FitResult m_fit;
};

// Low and high of n values read with the stride (1 = every value): the first value
// +- 0.001, widened by each further value. Non-finite values (and values whose mark is 0,
// when marks are given, indexed like the values) are left out; when none is left, found is
// false. A null value list gives 1 and n.
FitResult fit_values(const double* values, std::ptrdiff_t n, std::ptrdiff_t stride = 1,
                     const std::uint8_t* marks = nullptr);

// Fits coordinate 0 (x), 1 (y) or 2 (z) of the current graph's ranges to the values; with
// nothing to fit to the range stays as it was. Returns whether the range was written.
bool FitRange(int coordinate, const double* values, std::ptrdiff_t n, std::ptrdiff_t stride = 1,
              const std::uint8_t* marks = nullptr);

// Stores a fit into coordinate 0, 1 or 2 of the current graph's ranges; false (range
// kept) when the fit found nothing.
bool store_fit(int coordinate, const FitResult& fit);

// Option handling after the data's ranges were fitted: bit 0 recomputes the scales
// (SetScales); bit 1 then draws and labels the axes. Both before the data is drawn.
void rescale_for_option(std::uint8_t option);
void draw_axes_for_option(std::uint8_t option);

// Makes the current graph's view planar (as VZSETVIEW2D), or spatial with the default
// angles (as VZSETVIEW3D) when it is not spatial already.
void set_plane_view();
void ensure_space_view();

// ---- inward nudge ----

// Moves both ends of a sampled range inwards by a few parts in a million, so that end
// points such as x = 0 of 1/x or ln x are not sampled:
//   low  -> low + 1.37e-6 |low|   (1.37e-6 when low = 0)
//   high -> high - 1.41e-6 |high| (-1.41e-6 when high = 0)
void inward_nudge(double& low, double& high);

// ---- interruption poll ----

// Asked after every step of a sampling or drawing loop; a yes stops the loop. Yes when
// Escape was pressed in the window of the current graph with its plot window on, or the
// caller's poll function (fenplot_set_interrupt_poll) says so; the plot then ends with
// error 20808 "Escape. Sampled array not complete" (recorded unless an error is already).
bool interruption_poll();

// ---- working memory ----

// n doubles from NewRealVector for the length of one call: when the heap cannot give
// them, the heap shortage (code 1) is recorded and data() is null. Sizes are checked
// before they are multiplied.
class RealBlock {
public:
    explicit RealBlock(std::size_t n);
    ~RealBlock();
    RealBlock(const RealBlock&) = delete;
    RealBlock& operator=(const RealBlock&) = delete;

    double* data() const { return m_data; }
    explicit operator bool() const { return m_data != nullptr; }
    std::size_t size() const { return m_size; }

private:
    double* m_data = nullptr;
    std::size_t m_size = 0;
};

// n elements of `element_size` bytes (marks, window points) for one call: taken only when
// the largest free heap block holds them, else error 20801 is recorded and data() is null.
class ByteBlock {
public:
    ByteBlock(std::size_t n, std::size_t element_size = 1);
    ~ByteBlock();
    ByteBlock(const ByteBlock&) = delete;
    ByteBlock& operator=(const ByteBlock&) = delete;

    std::uint8_t* data() const { return m_data; }
    explicit operator bool() const { return m_data != nullptr; }

private:
    std::uint8_t* m_data = nullptr;
};

// Where a plot's working memory comes from: the library heap (the numbered plots, whose
// shortage is error 20801) or the system allocator (the plots of caller arrays, whose
// failure is system_memory_code).
enum class WorkingMemory { LibraryHeap, System };

constexpr std::int16_t system_memory_code = -6; // FENPLOT_PLOT_NO_MEMORY
constexpr std::int16_t too_large_code = -5;     // FENPLOT_PLOT_TOO_LARGE
std::int16_t RecordSystemMemoryShortage();

// n elements of `element_size` bytes from either memory for one call, uninitialised; on
// failure (or when n * element_size overflows) the memory's shortage code is recorded and
// data() is null.
class WorkBlock {
public:
    WorkBlock(std::size_t n, std::size_t element_size, WorkingMemory memory);
    ~WorkBlock();
    WorkBlock(const WorkBlock&) = delete;
    WorkBlock& operator=(const WorkBlock&) = delete;

    void* data() const { return m_data; }
    explicit operator bool() const { return m_data != nullptr; }

private:
    void* m_data = nullptr;
    WorkingMemory m_memory;
};

// ---- the array check ----

// Checks a plot's caller arrays for d dimensions (1..3): the axis arrays x (and y for
// d > 1, z for d > 2) one-dimensional and the value array of d dimensions, else 20804;
// each at least as long as its count (value size k >= count k), else 20802; d outside 1..3
// gives 20807. For one-dimensional point data the value array is the y array. The code is
// returned, not recorded; 0 when the arrays fit. A null array fits no shape (20804).
std::int16_t CheckArrays(const arrays::RealArray* x, const arrays::RealArray* y,
                         const arrays::RealArray* z, const arrays::RealArray* values, int nx,
                         int ny, int nz, int d);

// ---- the transposed working copy ----

constexpr std::int16_t copy_failed_code = 24006;     // the copy could not be made
constexpr std::int16_t copy_dimensions_code = 24007; // the array is not 2D or 3D

// A new array with the caller's sizes exchanged: element [j, i] of the copy is [i, j] of
// the array ([k, j, i] is [i, j, k] for three dimensions), so that each row of the copy
// holds the values for one y. Other dimension counts (and a null array) set the error flag
// with 24007, a copy that cannot be made with 24006; neither has a message text. Null then.
arrays::RealArray* TransposedCopy(const arrays::RealArray* values);

// The copy for the length of one call.
class TransposedArray {
public:
    explicit TransposedArray(const arrays::RealArray* values) : m_copy(TransposedCopy(values)) {}
    ~TransposedArray() { arrays::dispose_real_array(m_copy); }
    TransposedArray(const TransposedArray&) = delete;
    TransposedArray& operator=(const TransposedArray&) = delete;

    const arrays::RealArray* get() const { return m_copy; }
    explicit operator bool() const { return m_copy != nullptr; }

private:
    arrays::RealArray* m_copy = nullptr;
};

// ---- the opening of an array plot ----

// Makes the graph current and clears the last error; then gives the array check's code
// (returned by the plot as it is, not recorded), or records error 2 for a count below 1.
// 0: the plot goes on.
std::int16_t open_array_plot(core::GraphRecord& graph, std::int16_t check, int count);

// The result of a plot: the recorded code, or 0 when the error flag is clear.
std::int16_t plot_result();

// The value grid of a plot over nx x positions and ny y positions: the arrays checked
// (d = 2) and the values read from the transposed working copy. code() is 0 when the plot
// may go on, else what it returns (the check's code, 24006 or 24007, or error 2 for a count
// below 1).
class GridValues {
public:
    GridValues(core::GraphRecord& graph, const arrays::RealArray* x, const arrays::RealArray* y,
               const arrays::RealArray* values, int nx, int ny);
    ~GridValues() { arrays::dispose_real_array(m_copy); }
    GridValues(const GridValues&) = delete;
    GridValues& operator=(const GridValues&) = delete;

    std::int16_t code() const { return m_code; }
    // The value over x index j and y index i (1-based, inside the grid).
    double operator()(int j, int i) const {
        return m_copy->elements[std::size_t(i - 1) * std::size_t(m_copy->size2) + (j - 1)];
    }

private:
    arrays::RealArray* m_copy = nullptr;
    std::int16_t m_code = 0;
};

} // namespace fenplot::draw
