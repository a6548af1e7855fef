#include "grap/auto_margins.h"

#include "core/graph_record.h"

namespace fenplot::grap {

namespace {

// An axis counts as standing at the edge when its crossing is this close to the low end.
constexpr double edge_tolerance = 1.2e-14;

struct Cell {
    int width = 0;
    int height = 0;
};

// FIXME: measure in the label's own font once the window text operations are in.
Cell cell_of(core::GraphRecord& graph, const LabelSettings&) {
    return {graph.cell_width, graph.cell_height};
}

} // namespace

void compute_automatic_margins(core::GraphRecord& graph, const ScaleState& scale) {
    GrapSettings& g = graph.grap;
    const bool plane = !g.space_view;
    const bool y_axis_at_left =
        plane && (g.axis_position_mode != 1 ||
                  scale.crossing[axis_x] - scale.low_end[axis_x] <= edge_tolerance);
    const bool x_axis_at_bottom =
        plane && (g.axis_position_mode != 1 ||
                  scale.crossing[axis_y] - scale.low_end[axis_y] <= edge_tolerance);

    Cell cell = cell_of(graph, g.label[1]);
    int left, right;
    if (y_axis_at_left) {
        left = 7 * cell.width;
        right = 2 * cell.width;
    } else {
        left = right = (3 * cell.width) / 2;
    }
    cell = cell_of(graph, g.label[0]);
    int top = cell.height;
    int bottom = cell.height + 8;
    cell = cell_of(graph, g.label[6]);
    if (g.title[3]) top += cell.height;
    cell = cell_of(graph, g.label[3]);
    if (g.title[0] && x_axis_at_bottom) bottom += (3 * cell.height) / 2;
    cell = cell_of(graph, g.label[4]);
    if (g.title[1] && y_axis_at_left) left += (3 * cell.height) / 2;

    g.margin_left = std::int16_t(left);
    g.margin_right = std::int16_t(right);
    g.margin_top = std::int16_t(top);
    g.margin_bottom = std::int16_t(bottom);
}

} // namespace fenplot::grap
