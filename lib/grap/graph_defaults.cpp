/*
 * Gives a settings record its starting values: fixed numbers, sizes scaled from the font's cell
 * metrics, and colours from the graph's style block. The form without arguments gathers those
 * inputs from the current graph and hands them to the two-argument form, which does the storing.
 * current_graph_defaults runs the same code on a local record, so asking leaves the graph's
 * settings alone.
 */
#include "grap/graph_defaults.h"

#include "core/current_graph.h"
#include "core/graph_record.h"
#include "core/last_error.h"
#include "grap/scales.h"
#include "window/text.h"

#include <fenwin/heap.h>

#include <cstring>
#include <utility>

namespace fenplot::grap {

namespace {

// The cell metrics come from calls that take no graph, so the graph passed in must be the current
// one, as in both callers.
StyleInputs style_inputs(const core::GraphRecord& graph) {
    StyleInputs style;
    // Measured now when the font changed since they were last read.
    style.cell_width = window::cell_width();
    style.cell_height = window::cell_height();
    style.ascent = window::ascent();
    style.font_face = graph.style.font.face;
    style.font_style = graph.style.font.style;
    style.font_size = graph.style.font.size;
    style.text_color = graph.style.text_color;
    style.graph_color = graph.style.graph_color;
    style.third_color = graph.style.third_color;
    style.fourth_color = graph.style.fourth_color;
    style.style_number = graph.style.style_number;
    return style;
}

} // namespace

void reset_graph_defaults() {
    if (core::GraphRecord* graph = core::current_graph())
        reset_graph_defaults(graph->grap, style_inputs(*graph));
}

GrapValues current_graph_defaults() {
    GrapSettings defaults;
    if (core::GraphRecord* graph = core::current_graph())
        reset_graph_defaults(defaults, style_inputs(*graph));
    return defaults;
}

void reset_graph_defaults(GrapSettings& g, const StyleInputs& style) {
    const int cw = style.cell_width;
    const int ch = style.cell_height;
    for (int axis = 0; axis < 3; ++axis) {
        g.low[axis] = -10;
        g.high[axis] = 10;
        g.origin[axis] = 0;
    }
    g.elevation = 0;
    // Minus pi/2: with elevation 0 and equal sx and sy, compute_view_correction then gets c1 = c4
    // = 1, c5 = 0, and c2 and c3 practically 0.
    g.azimuth = -1.5707963267948966;
    g.plane_height = 0;
    for (int axis = 0; axis < 3; ++axis) {
        g.interval_count[axis] = 7;
        g.secondary_count[axis] = 5;
    }
    g.margin_left = std::int16_t(4 * cw);
    g.margin_right = std::int16_t(4 * cw);
    // Multiplied before halving: a cell height of 15 gives 22, where 3 * (15 / 2) would give 21.
    g.margin_bottom = std::int16_t((3 * ch) / 2);
    g.margin_top = std::int16_t((3 * ch) / 2);

    LabelSettings label;
    label.automatic = 1;
    label.font_face = style.font_face;
    label.font_style = style.font_style;
    label.font_size = style.font_size;
    label.orientation = 1;
    label.justification = 3;
    label.color = style.text_color;
    label.x_offset = 0;
    label.y_offset = 0;
    label.title_reference = 2;
    label.moved_number_rule = 1;
    for (LabelSettings& record : g.label) record = label;

    g.label_offset_x = std::int16_t((3 * cw) / 2);
    g.label_offset_y = std::int16_t(style.ascent / 2);
    for (int axis = 0; axis < 3; ++axis) {
        g.number_width[axis] = 5;
        g.pip[axis] = PipRecord{50, 25, 2};
    }
    g.axis_in_use[axis_x] = true;
    g.axis_in_use[axis_y] = true;
    // Must agree with space_view = false below; the view setters keep the same pairing.
    g.axis_in_use[axis_z] = false;
    g.axis_color = style.third_color;
    g.pip_color = style.fourth_color;
    g.axis_pen_width = 1;
    g.axis_pen_style = 1;
    // With style number 0 the record keeps the spare colours it already had.
    if (style.style_number != 0)
        for (std::uint32_t& color : g.spare_color) color = style.graph_color;
    g.equal_scale_mode = 4;
    g.axis_position_mode = 1;
    g.rounded_ends = true;
    g.space_zoom = 100;
    g.space_fit = true;
    g.space_origin_x = 50;
    g.space_origin_y = 50;
    // A cell height of 16 gives 2.4, stored as 2; heights of 3 or less give 0.
    g.symbol_size = std::int16_t(round_half_even(0.15 * ch));
    g.grid_mode = 0;
    g.main_grid_color = style.fourth_color;
    g.fine_grid_color = style.fourth_color;
    g.main_grid_pen_width = 1;
    g.fine_grid_pen_width = 1;
    g.main_grid_pen_style = 1;
    g.fine_grid_pen_style = 2;
    g.symbol_color = style.graph_color;
    g.symbol_color_flag = false;
    for (core::HeapText& title : g.title) title.reset();
    g.automatic_margins = false;
    g.scale_type = 0;
    g.linear = true;
    g.space_view = false;
}

bool set_title(GrapSettings& g, int type, std::string_view text) {
    if (type < 4 || type > 7) return false;
    core::HeapText& slot = g.title[type - 4];
    if (text.empty()) {
        slot.reset();
        return true;
    }
    // One byte more than the text, for the terminator that a string_view need not have.
    core::HeapText copy(static_cast<char*>(fenwin::heap::allocate(text.size() + 1)));
    if (!copy) {
        core::RecordHeapShortage();
        return false;
    }
    std::memcpy(copy.get(), text.data(), text.size());
    copy.get()[text.size()] = '\0';
    // The old title goes only now, so a failed allocation keeps it and the text may even be a view
    // of it.
    slot = std::move(copy);
    return true;
}

} // namespace fenplot::grap
