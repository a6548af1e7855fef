// The plots' pen on the current graph: moves, lines, symbols and polygons in user
// coordinates, and the pen's colour and style.

#include "draw/plot_pen.h"

#include "core/current_graph.h"
#include "core/graph_record.h"
#include "grap/user_drawing.h"
#include "window/style.h"

namespace fenplot::draw {

namespace {

class GraphPen final : public PlotPen {
public:
    void move_to(double x, double y, double z) override { grap::PenMoveTo3(x, y, z); }
    void draw_to(double x, double y, double z) override { grap::PenDrawTo3(x, y, z); }
    void symbol(double x, double y, double z, int code) override {
        grap::PlotSymbol3(x, y, z, code);
    }
    void polygon(const double* xs, const double* ys, const double* zs, int count,
                 window::Fill fill) override {
        grap::DrawUserPolygon(xs, ys, zs, count, 1, zs ? 3 : 2, fill);
    }
    void set_pen_color(std::uint32_t color) override {
        if (core::current_graph()) window::set_pen_color(color);
    }
    void set_line_style(int style) override {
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
