// Exports of the curves, samplers, point plots and histograms. A null graph draws nothing
// and returns 0.

#include "arrays/real_array.h"
#include "draw/curves.h"
#include "draw/histograms.h"
#include "draw/point_plots.h"
#include "draw/samplers.h"
#include "exports/array_handles.h"
#include "exports/guard.h"

#include "core/handle_registry.h"

#include <fenplot.h>

using namespace fenplot;
using exports::array_of;

namespace {

// The plot pattern: a null graph, or one the library did not hand out or closed, gives 0
// at once; otherwise the graph becomes current and is marked used, and anything thrown
// inside is recorded and ends the plot with -1. The arrays a plot reads are held for its
// length (core::HandlesInUse): one disposed under it stops it with -1, as a closed graph
// does.
template <typename Body>
int16_t plot(VZGRAPH graph, Body&& body) noexcept {
    // The graph is checked here, ahead of on_graph, because the value handed to on_graph is the
    // failure code. That keeps two outcomes apart for the caller: 0 when there is no graph to draw
    // on, -1 when a plot started and broke.
    if (!exports::record_of(graph)) return 0;
    // The body receives the record as a pointer, the form the draw routines take, and its result
    // is narrowed to int16_t on the way out.
    return exports::on_graph(graph, int16_t(core::internal_failure_code),
                             [&](core::GraphRecord& record) { return int16_t(body(&record)); });
}

// Samplers take no graph.
template <typename Body>
int16_t sampler(Body&& body) noexcept {
    // The explicit return type makes the body's result match the type of the failure value,
    // whatever the draw routine itself returns. Without a graph there is no early 0 as in plot, so
    // a 0 from a sampler comes from the sampling routine.
    return exports::guarded(int16_t(core::internal_failure_code),
                            [&]() -> int16_t { return body(); });
}

} // namespace

extern "C" {

int16_t VZDRAWCURVE1(VZGRAPH graph, const char* expression, const char* variable, double from,
                     double to, int16_t n, VZCOLOR color, uint8_t option) {
    // Both texts and n go on unchanged, so a null expression or an odd count is left for
    // draw_expression_curve to judge, and its code becomes the result.
    return plot(graph, [&](core::GraphRecord* g) {
        return draw::draw_expression_curve(g, expression, variable, from, to, n, color, option);
    });
}

int16_t VZDRAWCURVE2(VZGRAPH graph, const char* x_expression, const char* y_expression,
                     const char* parameter, double from, double to, int16_t n, VZCOLOR color,
                     uint8_t option) {
    return plot(graph, [&](core::GraphRecord* g) {
        // The plane curve shares the routine of the space curve, and the null z expression is what
        // selects the plane form. An empty string in that place would ask for a space curve
        // instead.
        return draw::draw_expression_curve_xyz(g, x_expression, y_expression, nullptr, parameter,
                                               from, to, n, color, option);
    });
}

int16_t VZDRAWCURVE3(VZGRAPH graph, const char* x_expression, const char* y_expression,
                     const char* z_expression, const char* parameter, double from, double to,
                     int16_t n, VZCOLOR color, uint8_t option) {
    return plot(graph, [&](core::GraphRecord* g) {
        // A null z text reads as empty, like the others (not as a plane curve).
        return draw::draw_expression_curve_xyz(g, x_expression, y_expression,
                                               z_expression ? z_expression : "", parameter, from,
                                               to, n, color, option);
    });
}

int16_t VZDRAWCURVEFUNC1(VZGRAPH graph, VZREALFUNC function, double from, double to, int16_t n,
                         VZCOLOR color, uint8_t option) {
    return plot(graph, [&](core::GraphRecord* g) {
        // The caller's function is handed over inside the plot body, so whatever the curve routine
        // does with it happens while this graph is current and within the guard.
        return draw::draw_function_curve(g, function, from, to, n, color, option);
    });
}

int16_t VZDRAWCURVEFUNC2(VZGRAPH graph, VZREALFUNC procedure, double* x, double* y, double from,
                         double to, int16_t n, VZCOLOR color, uint8_t option) {
    return plot(graph, [&](core::GraphRecord* g) {
        // The procedure delivers each point through the caller's x and y. The null after them
        // stands for z and marks a plane curve.
        return draw::draw_procedure_curve(g, procedure, x, y, nullptr, from, to, n, color, option);
    });
}

int16_t VZDRAWCURVEFUNC3(VZGRAPH graph, VZREALFUNC procedure, double* x, double* y, double* z,
                         double from, double to, int16_t n, VZCOLOR color, uint8_t option) {
    // A null z replaces the procedure with null as well, so the caller's code is not run on this
    // path and the result is what draw_procedure_curve gives for a missing procedure. Passing on
    // the null z alone would turn this into the plane call of VZDRAWCURVEFUNC2, although the
    // procedure still writes three coordinates.
    return plot(graph, [&](core::GraphRecord* g) -> int16_t {
        // Without z the procedure would write a space point into nothing.
        if (!z)
            return draw::draw_procedure_curve(g, nullptr, x, y, nullptr, from, to, n, color,
                                              option);
        return draw::draw_procedure_curve(g, procedure, x, y, z, from, to, n, color, option);
    });
}

int16_t VZSAMPLEFUNCTION1(const char* expression, const char* x_name, double x_from, double x_to,
                          VZARRAY x, VZARRAY values, int16_t n) {
    return sampler([&] {
        // The leading nullptr fills the place where the draw calls pass a record, as a sampler has
        // no graph to offer. The handles are resolved to array pointers in the argument list, and
        // a handle without an array goes on as null.
        return draw::sample_function1(nullptr, expression, x_name, x_from, x_to, array_of(x),
                                      array_of(values), n);
    });
}

int16_t VZSAMPLEFUNCTION2(const char* expression, const char* x_name, const char* y_name,
                          double x_from, double x_to, double y_from, double y_to, VZARRAY x,
                          VZARRAY y, VZARRAY values, int16_t nx, int16_t ny) {
    return sampler([&] {
        // Limits come in pairs per axis, then the arrays, then the counts, with nx belonging to x
        // and ny to y. Neighbouring arguments share a type, so a swapped pair would still compile
        // and must be checked by eye.
        return draw::sample_function2(nullptr, expression, x_name, y_name, x_from, x_to, y_from,
                                      y_to, array_of(x), array_of(y), array_of(values), nx, ny);
    });
}

int16_t VZSAMPLEFUNCTION3(const char* expression, const char* x_name, const char* y_name,
                          const char* z_name, double x_from, double x_to, double y_from,
                          double y_to, double z_from, double z_to, VZARRAY x, VZARRAY y, VZARRAY z,
                          VZARRAY values, int16_t nx, int16_t ny, int16_t nz) {
    return sampler([&] {
        // Same argument order as with two variables, with z added last in each group: names,
        // limits, coordinate arrays and counts.
        return draw::sample_function3(nullptr, expression, x_name, y_name, z_name, x_from, x_to,
                                      y_from, y_to, z_from, z_to, array_of(x), array_of(y),
                                      array_of(z), array_of(values), nx, ny, nz);
    });
}

int16_t VZDRAWARRAY1(VZGRAPH graph, VZARRAY x, VZARRAY y, int16_t n, int16_t symbol, VZCOLOR color,
                     uint8_t option) {
    return plot(graph, [&](core::GraphRecord* g) {
        // The hold needs a name: an unnamed temporary would end with its own statement and release
        // the arrays before the draw call. It also comes before array_of, so the pointers are
        // looked up while the handles are already held.
        const core::HandlesInUse held{x, y};
        return draw::draw_points2(g, array_of(x), array_of(y), n, symbol, color, option);
    });
}

int16_t VZDRAWARRAY2(VZGRAPH graph, VZARRAY x, VZARRAY y, VZARRAY values, int16_t nx, int16_t ny,
                     int16_t symbol, VZCOLOR color, uint8_t option) {
    return plot(graph, [&](core::GraphRecord* g) {
        // The list has to name each array that the call below reads. An array added to that call
        // but not to this list could be disposed while the plot is still using it.
        const core::HandlesInUse held{x, y, values};
        return draw::draw_grid_points(g, array_of(x), array_of(y), array_of(values), nx, ny, symbol,
                                      color, option);
    });
}

int16_t VZDRAWARRAY3(VZGRAPH graph, VZARRAY x, VZARRAY y, VZARRAY z, int16_t n, int16_t symbol,
                     VZCOLOR color, uint8_t option) {
    return plot(graph, [&](core::GraphRecord* g) {
        // The hold is taken inside the body rather than before plot. An unknown graph thus returns
        // 0 without the arrays being looked at, and anything thrown while taking the hold is
        // recorded and ends in -1.
        const core::HandlesInUse held{x, y, z};
        return draw::draw_points3(g, array_of(x), array_of(y), array_of(z), n, symbol, color,
                                  option);
    });
}

int16_t VZDRAWHISTOGRAM1(VZGRAPH graph, VZARRAY x, VZARRAY y, int16_t n, double width,
                         double offset, VZCOLOR color, uint8_t option) {
    return plot(graph, [&](core::GraphRecord* g) {
        const core::HandlesInUse held{x, y};
        // One count serves both arrays. The width goes before the offset, and since both are
        // doubles the compiler would not notice them exchanged.
        return draw::draw_bars(g, array_of(x), array_of(y), n, width, offset, color, option);
    });
}

int16_t VZDRAWHISTOGRAM2(VZGRAPH graph, VZARRAY x, VZARRAY y, VZARRAY values, int16_t nx,
                         int16_t ny, double x_width, double y_width, VZCOLOR color,
                         uint8_t option) {
    return plot(graph, [&](core::GraphRecord* g) {
        const core::HandlesInUse held{x, y, values};
        // Here the two doubles are widths along x and along y, unlike the width and offset of the
        // bars, and there is no offset to pass.
        return draw::draw_blocks(g, array_of(x), array_of(y), array_of(values), nx, ny, x_width,
                                 y_width, color, option);
    });
}

} // extern "C"
