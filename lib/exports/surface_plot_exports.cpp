// The exports of contour maps, hidden-line surfaces and surfaces of revolution.

#include "draw/surface_plots.h"
#include "exports/array_handles.h"
#include "exports/guard.h"

#include "core/handle_registry.h"
#include "core/misuse.h"

#include <fenplot.h>

using fenplot::core::GraphRecord;
using fenplot::exports::array_of;
using namespace fenplot;

namespace {

// A NULL graph, or one the library did not hand out or closed, draws nothing and gives 0;
// an exception gives the code it recorded. A graph closed (or changed) under the plot, or
// one of its arrays disposed, from the caller's code inside it (a handler during the debug
// box) stops it with -1, as the curve plots answer.
template <typename Body>
int16_t plot_on(VZGRAPH graph, Body&& body) noexcept {
    // Returns before on_graph is reached, so a missing graph gives 0 and never falls into the -1
    // path, which would report the last recorded error.
    if (!exports::record_of(graph)) return 0;
    // Set from inside the lambda, this flag tells a plot stopped by GraphChanged from other
    // failures, since both come out of on_graph as -1.
    bool stopped = false;
    const int16_t result = exports::on_graph(graph, int16_t(-1), [&](GraphRecord&) -> int16_t {
        try {
            return body();
        } catch (const core::GraphChanged&) {
            // Caught here, inside the body, so that on_graph sees an ordinary return and does not
            // treat the stop as a failure of its own.
            stopped = true;
            return -1;
        }
    });
    // Must come before the test for -1: a stopped plot answers with this fixed code, whatever
    // error was recorded last.
    if (stopped) return core::internal_failure_code;
    // -1 is only a marker, given by on_graph for an exception or by the body itself, and is
    // exchanged for the recorded code. Any other result passes through, so a body that returns 3
    // gives 3.
    return result == -1 ? core::error_code() : result;
}

} // namespace

extern "C" {

int16_t VZDRAWCONTOURSARRAY(VZGRAPH graph, VZARRAY x, VZARRAY y, VZARRAY values, int16_t nx,
                            int16_t ny, int16_t contours, double low, double high, uint8_t mode,
                            VZCOLOR color, uint8_t option) {
    return plot_on(graph, [&] {
        // Names the arrays this plot works on for as long as it runs. It needs a variable name: an
        // unnamed temporary would end at the semicolon, before the drawing starts. It is built
        // inside the lambda, so an exception from it ends in plot_on as well.
        const core::HandlesInUse held{x, y, values};
        return draw::contours_of_arrays(array_of(x), array_of(y), array_of(values), nx, ny,
                                        contours, low, high, draw::contour_mode_of(mode), color,
                                        option);
    });
}

int16_t VZDRAWSURFACEARRAY(VZGRAPH graph, VZARRAY x, VZARRAY y, VZARRAY values, int16_t nx,
                           int16_t ny, uint8_t mode, VZCOLOR color1, VZCOLOR color2,
                           uint8_t option) {
    return plot_on(graph, [&] {
        // Declared before the drawing call and destroyed after its result is formed, so it covers
        // the whole surface plot.
        const core::HandlesInUse held{x, y, values};
        return draw::surface_of_arrays(array_of(x), array_of(y), array_of(values), nx, ny,
                                       draw::surface_mode_of(mode), color1, color2, option);
    });
}

int16_t VZDRAWREVOLUTIONARRAY(VZGRAPH graph, VZARRAY z, VZARRAY radius, int16_t n, int16_t sectors,
                              uint8_t mode, VZCOLOR color1, VZCOLOR color2, uint8_t option) {
    return plot_on(graph, [&] {
        // Only two handles here, as a surface of revolution is given by one profile, the radius at
        // each z.
        const core::HandlesInUse held{z, radius};
        return draw::revolution_of_arrays(array_of(z), array_of(radius), n, sectors,
                                          draw::revolution_mode_of(mode), color1, color2, option);
    });
}

int16_t VZDRAWCONTOURS(VZGRAPH graph, const char* expression, const char* x_name,
                       const char* y_name, double x_from, double x_to, double y_from, double y_to,
                       int16_t nx, int16_t ny, int16_t contours, double low, double high,
                       uint8_t mode, VZCOLOR color, uint8_t option) {
    // The values come from an expression, not from the caller's arrays, so there are no handles to
    // hold. The plot still runs through plot_on, because the graph can be closed or changed during
    // it.
    return plot_on(graph, [&] {
        return draw::contours_of_expression(expression, x_name, y_name, x_from, x_to, y_from, y_to,
                                            nx, ny, contours, low, high,
                                            draw::contour_mode_of(mode), color, option);
    });
}

int16_t VZDRAWSURFACE(VZGRAPH graph, const char* expression, const char* x_name, const char* y_name,
                      double x_from, double x_to, double y_from, double y_to, int16_t nx,
                      int16_t ny, uint8_t mode, VZCOLOR color1, VZCOLOR color2, uint8_t option) {
    // Shares the mode conversion with VZDRAWSURFACEARRAY, so a mode byte means the same for arrays
    // and for expressions.
    return plot_on(graph, [&] {
        return draw::surface_of_expression(expression, x_name, y_name, x_from, x_to, y_from, y_to,
                                           nx, ny, draw::surface_mode_of(mode), color1, color2,
                                           option);
    });
}

int16_t VZDRAWREVOLUTION(VZGRAPH graph, const char* expression, const char* name, double from,
                         double to, int16_t n, int16_t sectors, uint8_t mode, VZCOLOR color1,
                         VZCOLOR color2, uint8_t option) {
    // Takes one variable name and one range, unlike the two of the surface entry, because the
    // profile depends on a single variable; n and sectors are passed on as given.
    return plot_on(graph, [&] {
        return draw::revolution_of_expression(expression, name, from, to, n, sectors,
                                              draw::revolution_mode_of(mode), color1, color2,
                                              option);
    });
}

} // extern "C"
