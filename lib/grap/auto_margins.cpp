#include "grap/auto_margins.h"

#include "core/graph_record.h"
#include "window/state_saver.h"
#include "window/style.h"
#include "window/text.h"

namespace fenplot::grap {

namespace {

// An axis counts as standing at the edge when its crossing is this close to the low end.
constexpr double edge_tolerance = 1.2e-14;

struct Cell {
    int width = 0;
    int height = 0;
};

// Selects the label's font (upright) and measures its cell.
Cell cell_of(const LabelSettings& label) {
    window::set_font(label.font_face, label.font_style, label.font_size, 1);
    return {window::cell_width(), window::cell_height()};
}

} // namespace

void compute_automatic_margins(core::GraphRecord& graph, const ScaleState& scale) {
    GrapSettings& g = graph.grap;
    const bool plane = !g.space_view;
    const bool y_axis_at_left =
        plane && (axis_position_of(g.axis_position_mode) != AxisPosition::ThroughCrossing ||
                  scale.crossing[axis_x] - scale.low_end[axis_x] <= edge_tolerance);
    const bool x_axis_at_bottom =
        plane && (axis_position_of(g.axis_position_mode) != AxisPosition::ThroughCrossing ||
                  scale.crossing[axis_y] - scale.low_end[axis_y] <= edge_tolerance);

    int left, right, top, bottom;
    {
        // The label fonts are set to measure their cells.
        const window::StateSaver saved(graph, window::Saved::Font);
        Cell cell = cell_of(g.label[1]);
        if (y_axis_at_left) {
            left = 7 * cell.width;
            right = 2 * cell.width;
        } else {
            left = right = (3 * cell.width) / 2;
        }
        cell = cell_of(g.label[0]);
        top = cell.height;
        bottom = cell.height + 8;
        cell = cell_of(g.label[6]);
        if (g.title[3]) top += cell.height;
        cell = cell_of(g.label[3]);
        if (g.title[0] && x_axis_at_bottom) bottom += (3 * cell.height) / 2;
        cell = cell_of(g.label[4]);
        if (g.title[1] && y_axis_at_left) left += (3 * cell.height) / 2;
    }

    g.margin_left = std::int16_t(left);
    g.margin_right = std::int16_t(right);
    g.margin_top = std::int16_t(top);
    g.margin_bottom = std::int16_t(bottom);
}

} // namespace fenplot::grap
