// Exports of the axes, box, border, grid, axis numbers and titles.

#include "core/pstring.h"
#include "exports/guard.h"
#include "grap/axes.h"
#include "grap/graph_defaults.h"
#include "grap/titles.h"

#include <fenplot.h>

#include <cstring>
#include <string_view>

using namespace fenplot;

extern "C" {

void VZDRAWBORDER(VZGRAPH graph) {
    // The drawing routine takes no graph and works on the current one, so on_graph must make the
    // graph current first. The other exports without further arguments follow the same pattern.
    exports::on_graph(graph, [](core::GraphRecord&) { grap::DrawBorder(); });
}

void VZDRAWAXES(VZGRAPH graph) {
    exports::on_graph(graph, [](core::GraphRecord&) { grap::DrawAxes(); });
}

void VZDRAWBOX(VZGRAPH graph) {
    exports::on_graph(graph, [](core::GraphRecord&) { grap::DrawBox(); });
}

void VZDRAWGRID(VZGRAPH graph) {
    exports::on_graph(graph, [](core::GraphRecord&) { grap::DrawGrid(); });
}

void VZLABELAXES(VZGRAPH graph) {
    exports::on_graph(graph, [](core::GraphRecord&) { grap::LabelAxes(); });
}

void VZGRAPHTITLE(VZGRAPH graph, int16_t type, const char* text) {
    // Returning here leaves the current graph unchanged.
    if (!text) return;
    exports::on_graph(graph, [&](core::GraphRecord&) {
        // strnlen stops at the capacity of a PString, so longer text is cut there and a terminator
        // is not needed within that range.
        grap::DrawTitle(type, std::string_view(text, strnlen(text, core::PString::capacity)));
    });
}

void VZSETTITLESTRING(VZGRAPH graph, int16_t type, const char* text) {
    exports::on_graph(graph, [&](core::GraphRecord& record) {
        // A null text sets an empty title, unlike in VZGRAPHTITLE. The text is read up to its
        // terminator, without the limit used there.
        grap::set_title(record.grap, type, text ? std::string_view(text) : std::string_view());
    });
}

int16_t VZGETTITLESTRING(VZGRAPH graph, int16_t type, char* buffer, int16_t size) {
    // After an exception the result is 0.
    return exports::on_graph(graph, int16_t(0), [&](core::GraphRecord&) {
        return int16_t(grap::get_title_string(type, buffer, size));
    });
}

} // extern "C"
