/*
 * Carries a ready-made plot from the check of its input to its result code, with the current graph
 * and the last error as the state shared between the steps. An array plot opens with
 * open_array_plot, which clears the error, so that plot_result can later report whatever was
 * recorded on the way. In between, a fit is stored in the graph's ranges before the scales are
 * recomputed and the axes drawn. The memory blocks record their own shortage and are then tested
 * for null data, while CheckArrays only returns its code. GridValues joins the check, the opening
 * and the transposed copy for plots over a grid.
 */
#include "draw/plot_services.h"

#include "core/current_graph.h"
#include "core/graph_record.h"
#include "core/handle_registry.h"
#include "core/heap_routines.h"
#include "core/last_error.h"
#include "draw/plot_window.h"
#include "grap/axes.h"
#include "grap/graph_parameters.h"
#include "grap/scales.h"

#include <fenwin/heap.h>

#include <cmath>
#include <limits>
#include <new>

namespace fenplot::draw {

std::string_view text_of(PlotError error) {
    switch (error) {
    case PlotError::NoRoom:
        return "Not enough room in memory for local arrays";
    case PlotError::NotEnoughData:
        return "Not enough data";
    case PlotError::BadRange:
        return "Bad range specified";
    case PlotError::BadData:
        return "Bad data specified";
    case PlotError::BadContourCount:
        return "Invalid number of contours";
    case PlotError::BadDataArray:
        return "Bad data array";
    case PlotError::BadOption:
        return "Bad option specified";
    case PlotError::Escape:
        return "Escape. Sampled array not complete";
    }
    return {};
}

std::int16_t RecordPlotError(PlotError error) {
    core::RecordError(code_of(error), text_of(error));
    return code_of(error);
}

// ---- range fit ----

FitResult fit_values(const double* values, std::ptrdiff_t n, std::ptrdiff_t stride,
                     const std::uint8_t* marks) {
    // found is true here, so store_fit accepts the result: n = 50 gives the range 1 to 50, without
    // the 0.001 margin.
    if (!values) return {1.0, double(n), true};
    // The margin lasts only until a value passes it: 3, 5, NaN, 2 goes from 2.999..3.001 to
    // 2.999..5, skips the NaN and ends as 2..5.
    RangeFit fit;
    for (std::ptrdiff_t i = 0, at = 0; i < n; ++i, at += stride)
        if (!marks || marks[at]) fit.add(values[at]);
    return fit.result();
}

bool store_fit(int coordinate, const FitResult& fit) {
    core::GraphRecord* graph = core::current_graph();
    if (!graph || coordinate < 0 || coordinate > 2 || !fit.found) return false;
    graph->grap.low[coordinate] = fit.low;
    graph->grap.high[coordinate] = fit.high;
    return true;
}

bool FitRange(int coordinate, const double* values, std::ptrdiff_t n, std::ptrdiff_t stride,
              const std::uint8_t* marks) {
    // Tested before the fit, so that the values are not walked when there is no graph to store a
    // range in.
    if (!core::current_graph()) return false;
    return store_fit(coordinate, fit_values(values, n, stride, marks));
}

void rescale_for_option(std::uint8_t option) {
    if (fits_ranges(option)) grap::SetScales();
}

void draw_axes_for_option(std::uint8_t option) {
    if (!draws_axes(option) || !core::current_graph()) return;
    grap::DrawAxes();
    grap::LabelAxes();
}

void set_plane_view() {
    grap::set_view_2d();
}

void ensure_space_view() {
    core::GraphRecord* graph = core::current_graph();
    if (graph && !graph->grap.space_view) grap::set_view_3d();
}

// ---- inward nudge ----

void inward_nudge(double& low, double& high) {
    // The step is relative to the magnitude, so fabs keeps it inward for negative ends: low = -2
    // becomes -1.99999726. At 0 a relative step would vanish, hence the fixed one.
    low = low == 0 ? 1.37e-6 : low + 1.37e-6 * std::fabs(low);
    high = high == 0 ? -1.41e-6 : high - 1.41e-6 * std::fabs(high);
}

// ---- working memory ----

RealBlock::RealBlock(std::size_t n) : m_data(core::NewRealVector(n)), m_size(n) {}

RealBlock::~RealBlock() {
    // m_size is the requested count even when the allocation failed, so size() does not tell
    // whether there is memory; the bool test does.
    core::DisposeRealVector(m_data, m_size);
}

ByteBlock::ByteBlock(std::size_t n, std::size_t element_size) {
    // Dividing avoids the product that could wrap: with a 64-bit size_t and 8-byte elements, n =
    // 2^61 would multiply to 0 bytes, but exceeds the limit of 2^61 - 1.
    if (element_size != 0 && n > std::numeric_limits<std::size_t>::max() / element_size) {
        RecordPlotError(PlotError::NoRoom);
        return;
    }
    std::size_t bytes = n * element_size;
    if (fenwin::heap::largest_free_block() < bytes ||
        !(m_data = static_cast<std::uint8_t*>(fenwin::heap::allocate(bytes))))
        RecordPlotError(PlotError::NoRoom);
}

ByteBlock::~ByteBlock() {
    fenwin::heap::release(m_data);
}

std::int16_t RecordSystemMemoryShortage() {
    core::RecordError(system_memory_code, "Not enough memory for the plot's working arrays");
    return system_memory_code;
}

WorkBlock::WorkBlock(std::size_t n, std::size_t element_size, WorkingMemory memory)
    : m_memory(memory) {
    const bool overflows =
        element_size != 0 && n > std::numeric_limits<std::size_t>::max() / element_size;
    // The 0 for an overflow is never allocated: both branches below test overflows first.
    const std::size_t bytes = overflows ? 0 : n * element_size;
    if (memory == WorkingMemory::LibraryHeap) {
        if (overflows || fenwin::heap::largest_free_block() < bytes ||
            !(m_data = fenwin::heap::allocate(bytes)))
            RecordPlotError(PlotError::NoRoom);
        return;
    }
    // Through operator new, so that a program's (or a test's) replacement sees it.
    if (overflows || !(m_data = ::operator new(bytes ? bytes : 1, std::nothrow)))
        RecordSystemMemoryShortage();
}

WorkBlock::~WorkBlock() {
    // Memory must go back to the allocator it came from, which is why m_memory is kept.
    if (m_memory == WorkingMemory::LibraryHeap)
        fenwin::heap::release(m_data);
    else
        ::operator delete(m_data);
}

// ---- the array check ----

namespace {

bool one_dimensional(const arrays::RealArray* a) {
    return a && a->dimensions == 1;
}

} // namespace

std::int16_t CheckArrays(const arrays::RealArray* x, const arrays::RealArray* y,
                         const arrays::RealArray* z, const arrays::RealArray* values, int nx,
                         int ny, int nz, int d) {
    if (d < 1 || d > 3) return code_of(PlotError::BadOption);
    // Shapes come before lengths, because the length tests below read through these pointers. y
    // and z are looked at only when d needs them, so GridValues can pass a null z with d = 2.
    if (!one_dimensional(x) || !values || values->dimensions != d ||
        (d > 1 && !one_dimensional(y)) || (d > 2 && !one_dimensional(z)))
        return code_of(PlotError::BadData);
    if (x->size1 < nx || values->size1 < nx) return code_of(PlotError::NotEnoughData);
    if (d > 1 && (y->size1 < ny || values->size2 < ny)) return code_of(PlotError::NotEnoughData);
    if (d > 2 && (z->size1 < nz || values->size3 < nz)) return code_of(PlotError::NotEnoughData);
    return 0;
}

// ---- the transposed working copy ----

arrays::RealArray* TransposedCopy(const arrays::RealArray* values) {
    if (!values || values->dimensions < 2 || values->dimensions > 3) {
        core::RecordError(copy_dimensions_code, {});
        return nullptr;
    }
    const int n1 = values->size1, n2 = values->size2, n3 = values->size3;
    arrays::RealArray* copy = values->dimensions == 2 ? arrays::new_real_array(2, n2, n1, 1)
                                                      : arrays::new_real_array(3, n3, n2, n1);
    if (!copy) {
        // The heap shortage that new_real_array recorded becomes the copy's own code.
        core::RecordError(copy_failed_code, {});
        return nullptr;
    }
    // Element [i, j, k] of the caller's block (1-based) lies at ((i-1) n2 + (j-1)) n3 + k-1;
    // the copy runs the indices the other way round.
    const double* from = values->elements;
    // With n1 = 2, n2 = 3, n3 = 1, the element at i = 1, j = 0 is read from index 3 and written to
    // index 1, the second place in the copy's first row.
    double* to = copy->elements;
    for (int i = 0; i < n1; ++i)
        for (int j = 0; j < n2; ++j)
            for (int k = 0; k < n3; ++k)
                to[(std::size_t(k) * n2 + j) * n1 + i] = from[(std::size_t(i) * n2 + j) * n3 + k];
    return copy;
}

// ---- the opening of an array plot ----

std::int16_t open_array_plot(core::GraphRecord& graph, std::int16_t check, int count) {
    core::set_current_graph(&graph);
    // The check was computed before this call, but clearing loses nothing, as CheckArrays does not
    // record its code.
    core::ClearError();
    if (check != 0) return check;
    if (count < 1) return RecordPlotError(PlotError::NotEnoughData);
    return 0;
}

std::int16_t plot_result() {
    return core::error_flag() ? core::error_code() : std::int16_t(0);
}

GridValues::GridValues(core::GraphRecord& graph, const arrays::RealArray* x,
                       const arrays::RealArray* y, const arrays::RealArray* values, int nx,
                       int ny) {
    // The count of 1 always passes the opening's own test; nx and ny are tested after the copy, so
    // a failed copy is reported ahead of a count below 1.
    m_code = open_array_plot(graph, CheckArrays(x, y, nullptr, values, nx, ny, 0, 2), 1);
    if (m_code != 0) return;
    m_copy = TransposedCopy(values);
    if (!m_copy)
        m_code = core::error_code();
    else if (nx < 1 || ny < 1)
        m_code = RecordPlotError(PlotError::NotEnoughData);
}

bool interruption_poll() {
    // The answer is kept while the handles are checked, so that check follows every poll,
    // including those that let the plot go on.
    const bool stop = interrupt_requested();
    // The caller's poll function may have disposed arrays the plot reads.
    core::require_handles_held();
    if (!stop) return false;
    // An error already recorded stays, and plot_result returns it instead of the Escape code.
    if (!core::error_flag()) RecordPlotError(PlotError::Escape);
    return true;
}

} // namespace fenplot::draw
