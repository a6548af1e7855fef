// Exports of drawing in user coordinates: pen, labels, symbols, cross-wires, error bars and
// polygons.

#include "arrays/real_array.h"
#include "core/pstring.h"
#include "exports/array_handles.h"
#include "exports/guard.h"
#include "grap/user_drawing.h"

#include <fenplot.h>

#include <cstring>
#include <string_view>

using namespace fenplot;

namespace {

// Codes of the plot array check that the two-dimensional polygon exports share.
constexpr int16_t not_enough_data = 20802;
// Also the answer for a handle that has no array, since one_dimensional gives null for that case
// and for a wrong number of dimensions alike.
constexpr int16_t bad_data = 20804;

// Text is cut at PString::capacity characters, and strnlen reads no further than that, so a longer
// label loses its tail. The view points into the caller's buffer without copying, so it is good
// only for the length of the call. The text must not be null; the label exports test that first.
std::string_view label_text(const char* text) {
    return std::string_view(text, strnlen(text, core::PString::capacity));
}

// Folds two failures into one null result, so that a caller needs a single test before it reads
// size1 or elements.
const arrays::RealArray* one_dimensional(VZARRAY handle) {
    const arrays::RealArray* array = exports::array_of(handle);
    return array && array->dimensions == 1 ? array : nullptr;
}

// Outline or filled polygon of the first count elements of the arrays, after the check of
// the two-dimensional exports: both arrays one-dimensional (else 20804), both at least
// count long (else 20802).
int16_t polygon2(VZGRAPH graph, VZARRAY xs, VZARRAY ys, int16_t count, window::Fill fill) {
    // The graph is tested before the arrays, so an unknown graph wins: together with a null xs it
    // gives 0, not 20804.
    if (!exports::record_of(graph)) return 0;
    const arrays::RealArray* x = one_dimensional(xs);
    const arrays::RealArray* y = one_dimensional(ys);
    // This has to precede the length test, which reads through both pointers.
    if (!x || !y) return bad_data;
    // A length equal to count is enough. With count 5 and arrays of 5 and 4 elements the second
    // comparison holds, and the result is 20802.
    if (x->size1 < count || y->size1 < count) return not_enough_data;
    // The fallback given to on_graph is 0 here, not the -1 of the curve and point plots, so 0 is
    // not reserved for a polygon that was drawn.
    return exports::on_graph(graph, int16_t(0), [&](core::GraphRecord&) -> int16_t {
        // The null z and the 2 go together for the plane form; polygon3 passes a z array and a 3.
        // A false result becomes polygon_room_code.
        if (grap::DrawUserPolygon(x->elements, y->elements, nullptr, count, 1, 2, fill)) return 0;
        return grap::polygon_room_code;
    });
}

// The same in space, with the codes 1 (a null array), 2 (not one-dimensional) and 3 (an
// array shorter than count).
int16_t polygon3(VZGRAPH graph, VZARRAY xs, VZARRAY ys, VZARRAY zs, int16_t count,
                 window::Fill fill) {
    if (!exports::record_of(graph)) return 0;
    const arrays::RealArray* arrays[] = {exports::array_of(xs), exports::array_of(ys),
                                         exports::array_of(zs)};
    // Three separate passes fix which code wins. If xs is two-dimensional and zs is null, the
    // result is 1, because all handles are tested for null before any dimension is read. Merging
    // the loops would report 2 for that call.
    for (const arrays::RealArray* array : arrays)
        if (!array) return 1;
    for (const arrays::RealArray* array : arrays)
        if (array->dimensions != 1) return 2;
    // Reached only when all three arrays exist and are one-dimensional, so size1 is the full
    // length to compare with count.
    for (const arrays::RealArray* array : arrays)
        if (array->size1 < count) return 3;
    return exports::on_graph(graph, int16_t(0), [&](core::GraphRecord&) -> int16_t {
        if (grap::DrawUserPolygon(arrays[0]->elements, arrays[1]->elements, arrays[2]->elements,
                                  count, 1, 3, fill))
            return 0;
        return grap::polygon_room_code;
    });
}

} // namespace

extern "C" {

void VZMOVEABS(VZGRAPH graph, double x, double y) {
    // The pen, label, symbol and error bar exports return nothing, so on_graph is used without a
    // fallback value. The grap routines take no graph argument and rely on on_graph having made
    // this one current.
    exports::on_graph(graph, [&](core::GraphRecord&) { grap::PenMoveTo(x, y); });
}

void VZMOVEREL(VZGRAPH graph, double dx, double dy) {
    // A plane step is a space step with dz 0, so the pen keeps its z. The absolute moves differ:
    // they call a separate routine for the plane.
    exports::on_graph(graph, [&](core::GraphRecord&) { grap::PenMoveRel3(dx, dy, 0); });
}

void VZMOVEABS3(VZGRAPH graph, double x, double y, double z) {
    exports::on_graph(graph, [&](core::GraphRecord&) { grap::PenMoveTo3(x, y, z); });
}

void VZMOVEREL3(VZGRAPH graph, double dx, double dy, double dz) {
    exports::on_graph(graph, [&](core::GraphRecord&) { grap::PenMoveRel3(dx, dy, dz); });
}

void VZDRAWABS(VZGRAPH graph, double x, double y) {
    exports::on_graph(graph, [&](core::GraphRecord&) { grap::PenDrawTo(x, y); });
}

void VZDRAWREL(VZGRAPH graph, double dx, double dy) {
    exports::on_graph(graph, [&](core::GraphRecord&) { grap::PenDrawRel3(dx, dy, 0); });
}

void VZDRAWABS3(VZGRAPH graph, double x, double y, double z) {
    exports::on_graph(graph, [&](core::GraphRecord&) { grap::PenDrawTo3(x, y, z); });
}

void VZDRAWREL3(VZGRAPH graph, double dx, double dy, double dz) {
    exports::on_graph(graph, [&](core::GraphRecord&) { grap::PenDrawRel3(dx, dy, dz); });
}

void VZGRAPHLABEL(VZGRAPH graph, double x, double y, const char* text) {
    // Tested before on_graph, since label_text would hand a null pointer to strnlen. A null text
    // therefore also leaves the current graph as it was.
    if (!text) return;
    exports::on_graph(graph, [&](core::GraphRecord&) { grap::GraphLabel(x, y, label_text(text)); });
}

void VZGRAPHLABEL3(VZGRAPH graph, double x, double y, double z, const char* text) {
    if (!text) return;
    exports::on_graph(graph,
                      [&](core::GraphRecord&) { grap::GraphLabel3(x, y, z, label_text(text)); });
}

void VZPLOTSYMBOL(VZGRAPH graph, double x, double y, int16_t symbol) {
    exports::on_graph(graph, [&](core::GraphRecord&) { grap::PlotSymbol(x, y, symbol); });
}

void VZPLOTSYMBOL3(VZGRAPH graph, double x, double y, double z, int16_t symbol) {
    exports::on_graph(graph, [&](core::GraphRecord&) { grap::PlotSymbol3(x, y, z, symbol); });
}

void VZCROSSWIRES(VZGRAPH graph, double x, double y) {
    exports::on_graph(graph, [&](core::GraphRecord&) { grap::CrossWires(x, y); });
}

void VZCROSSWIRES3(VZGRAPH graph, double x, double y, double z) {
    exports::on_graph(graph, [&](core::GraphRecord&) { grap::CrossWires3(x, y, z); });
}

int16_t VZDRAWPOLYGON(VZGRAPH graph, VZARRAY xs, VZARRAY ys, int16_t count) {
    // Outline and filled forms differ only in the Fill value, so both share the checks and result
    // codes of polygon2.
    return polygon2(graph, xs, ys, count, window::Fill::Outline);
}

int16_t VZFILLPOLYGON(VZGRAPH graph, VZARRAY xs, VZARRAY ys, int16_t count) {
    return polygon2(graph, xs, ys, count, window::Fill::Filled);
}

int16_t VZDRAWPOLYGON3(VZGRAPH graph, VZARRAY xs, VZARRAY ys, VZARRAY zs, int16_t count) {
    // The space forms use another set of codes: an array that is too short gives 3 here but 20802
    // in the plane.
    return polygon3(graph, xs, ys, zs, count, window::Fill::Outline);
}

int16_t VZFILLPOLYGON3(VZGRAPH graph, VZARRAY xs, VZARRAY ys, VZARRAY zs, int16_t count) {
    return polygon3(graph, xs, ys, zs, count, window::Fill::Filled);
}

void VZERRORBAR(VZGRAPH graph, double x, double y, double dx, double dy, int16_t symbol) {
    exports::on_graph(graph, [&](core::GraphRecord&) { grap::ErrorBar(x, y, dx, dy, symbol); });
}

} // extern "C"
