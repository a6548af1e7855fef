// The plots' pen on the current graph: moves, lines, symbols and polygons in user
// coordinates, and the pen's colour and style.

#include "draw/plot_pen.h"

#include "core/current_graph.h"
#include "core/graph_record.h"
#include "window/style.h"

namespace fenplot::draw {

namespace {

class GraphPen final : public PlotPen {
public:
    void move_to(double, double, double) override {
        // FIXME: PenMoveTo3 once the pen of the user coordinates exists.
    }
    void draw_to(double, double, double) override {
        // FIXME: PenDrawTo3 once the pen of the user coordinates exists.
    }
    void symbol(double, double, double, int) override {
        // FIXME: PlotSymbol3 once the symbols of the user coordinates exist.
    }
    void polygon(const double*, const double*, const double*, int, bool) override {
        // FIXME: DrawUserPolygon once the polygons of the user coordinates exist.
    }
    void set_pen_color(std::uint32_t colour) override {
        if (core::current_graph()) window::set_pen_color(colour);
    }
    void set_pen_style(int style) override {
        core::GraphRecord* graph = core::current_graph();
        if (graph && graph->pen.style != style) window::SetPenStyle(style);
    }
};

} // namespace

PlotPen& graph_pen() {
    static GraphPen pen;
    return pen;
}

} // namespace fenplot::draw
