/*
 * Maps numbered parameters, colours and label records to the fields that hold them, and sets
 * ranges, origin, view and margins directly. Parameter access works on the record it is given: a
 * lookup returns a pointer to the field, which the setter writes and the getter reads. The other
 * functions find the current graph themselves and store values without checking them against each
 * other. Text, background and pen settings belong to the window half, so they are changed through
 * window calls but read straight from the graph record.
 */
#include "grap/graph_parameters.h"

#include "core/current_graph.h"
#include "core/graph_record.h"
#include "grap/misuse.h"
#include "window/style.h"

#include <cmath>

namespace fenplot::grap {

namespace {

GrapSettings* current() {
    core::GraphRecord* graph = core::current_graph();
    return graph ? &graph->grap : nullptr;
}

// The 16-bit field behind a graph parameter, or null for the boolean ones and unknown
// indices. G is GrapSettings, const or not.
template <typename G>
auto integer_parameter(G& g, int index) -> decltype(&g.margin_left) {
    // Runs of indices cover one array, so 17 is pip[1].mode and 103 is secondary_count[2]. Each
    // field returned here must be 16 bits wide to match the return type. The gaps at 132, 134, 143
    // and 148 belong to boolean_parameter.
    switch (index) {
    case 1:
    case 2:
    case 3:
        return &g.interval_count[index - 1];
    case 4:
        return &g.margin_left;
    case 5:
        return &g.margin_right;
    case 6:
        return &g.margin_bottom;
    case 7:
        return &g.margin_top;
    case 11:
        return &g.label_offset_x;
    case 12:
        return &g.label_offset_y;
    case 13:
    case 14:
    case 15:
        return &g.number_width[index - 13];
    case 16:
    case 17:
    case 18:
        return &g.pip[index - 16].mode;
    case 19:
    case 20:
    case 21:
        return &g.pip[index - 19].major_length;
    case 101:
    case 102:
    case 103:
        return &g.secondary_count[index - 101];
    case 119:
    case 120:
    case 121:
        return &g.pip[index - 119].minor_length;
    case 130:
        return &g.equal_scale_mode;
    case 131:
        return &g.axis_position_mode;
    case 133:
        return &g.space_zoom;
    case 135:
        return &g.space_origin_x;
    case 136:
        return &g.space_origin_y;
    case 137:
        return &g.symbol_size;
    case 140:
        return &g.grid_mode;
    case 141:
        return &g.main_grid_pen_style;
    case 142:
        return &g.fine_grid_pen_style;
    case 144:
        return &g.axis_pen_width;
    case 145:
        return &g.axis_pen_style;
    case 146:
        return &g.main_grid_pen_width;
    case 147:
        return &g.fine_grid_pen_width;
    case 149:
        return &g.scale_type;
    default:
        return nullptr;
    }
}

// Kept apart from integer_parameter because the pointer type differs. An index must appear in just
// one of the two, since callers try the integer table first and would never reach a duplicate
// here.
template <typename G>
auto boolean_parameter(G& g, int index) -> decltype(&g.rounded_ends) {
    switch (index) {
    case 132:
        return &g.rounded_ends;
    case 134:
        return &g.space_fit;
    case 143:
        return &g.automatic_margins;
    case 148:
        return &g.symbol_color_flag;
    default:
        return nullptr;
    }
}

void report_bad_color_index() {
    report_misuse("set graph color index out of range");
}

} // namespace

// Integers are stored as given, with no range check. For a flag any nonzero value counts, so
// storing -5 under 132 reads back as 1.
void set_graph_param(GrapSettings& g, int index, std::int16_t value) {
    if (std::int16_t* field = integer_parameter(g, index))
        *field = value;
    else if (bool* flag = boolean_parameter(g, index))
        *flag = value != 0;
}

// A result of 0 can be a stored zero, a false flag or an unknown index; the caller cannot tell
// which.
std::int16_t graph_param(const GrapSettings& g, int index) {
    if (const std::int16_t* field = integer_parameter(g, index)) return *field;
    if (const bool* flag = boolean_parameter(g, index)) return *flag ? 1 : 0;
    return 0;
}

// Without a current graph this returns before the index is looked at, so a bad index is then not
// reported.
void set_graph_color(int index, std::uint32_t color) {
    core::GraphRecord* graph = core::current_graph();
    if (!graph) return;
    GrapSettings& g = graph->grap;
    switch (index) {
    case 1:
        g.axis_color = color;
        break;
    case 2:
        g.pip_color = color;
        break;
    case 3:
    case 15:
        // The colours of label records 1 to 3, held at 0 to 2; indices 3 and 15 are synonyms.
        for (int i = 0; i < 3; ++i) g.label[i].color = color;
        break;
    case 4:
        window::set_text_color(color);
        break;
    case 5:
        // Covers all four title records, while 16 to 18 reach only the first three of them one by
        // one.
        for (int i = 3; i < 7; ++i) g.label[i].color = color;
        break;
    case 6:
        // The window call takes a write mode too, so the graph's present one is passed along with
        // the new colour.
        window::set_background(color, graph->write_mode);
        break;
    case 7:
        window::set_pen_color(color);
        break;
    case 8:
    case 9:
    case 10:
    case 11:
        g.spare_color[index - 8] = color;
        break;
    case 12:
        g.main_grid_color = color;
        break;
    case 13:
        g.fine_grid_color = color;
        break;
    case 14:
        g.symbol_color = color;
        // Choosing a symbol colour also raises the flag; it stays up until parameter 148 or a
        // defaults reset clears it.
        g.symbol_color_flag = true;
        break;
    case 16:
    case 17:
    case 18:
        // Index 16 gives label[3], 17 gives label[4] and 18 gives label[5].
        g.label[index - 13].color = color;
        break;
    case 19:
        g.axis_color = color;
        g.pip_color = color;
        break;
    default:
        report_bad_color_index();
        break;
    }
}

// Where the setter writes several fields, this reads one of them, so the answer stands for the
// group only while its members are equal. Without a current graph it gives 0, which is also a
// possible colour.
std::uint32_t graph_color(int index) {
    core::GraphRecord* graph = core::current_graph();
    if (!graph) return 0;
    const GrapSettings& g = graph->grap;
    switch (index) {
    case 1:
        return g.axis_color;
    case 2:
        return g.pip_color;
    case 3:
    case 15:
        return g.label[0].color;
    case 4:
        return graph->text_color;
    case 5:
        // Reads the last title record, the one that 16 to 18 do not touch: after setting 17 alone,
        // index 5 still gives the earlier colour.
        return g.label[6].color;
    case 6:
        return graph->background_color;
    case 7:
        return graph->pen.color;
    case 8:
    case 9:
    case 10:
    case 11:
        return g.spare_color[index - 8];
    case 12:
        return g.main_grid_color;
    case 13:
        return g.fine_grid_color;
    case 14:
        return g.symbol_color;
    case 16:
    case 17:
    case 18:
        return g.label[index - 13].color;
    case 19:
        return g.axis_color;
    default:
        report_bad_color_index();
        return 0;
    }
}

// The record is left untouched when there is no graph or the number is unknown, so callers should
// fill it beforehand.
void get_label_settings(int which, LabelSettings& record) {
    core::GraphRecord* graph = core::current_graph();
    if (!graph) return;
    if (which >= 1 && which <= label_settings_count) {
        record = graph->grap.label[which - 1];
    } else if (which == 8) {
        // Automatic is off so that passing this record back to set_label_settings applies these
        // values as they are, instead of having placement rewritten.
        record.automatic = 0;
        record.font_face = graph->font.face;
        record.font_style = graph->font.style;
        record.font_size = graph->font.size;
        record.orientation = graph->font.orientation;
        record.justification = core::number_of(graph->justification);
        record.color = graph->text_color;
        record.x_offset = graph->grap.label_offset_x;
        record.y_offset = graph->grap.label_offset_y;
        // This and the next field have no counterpart in the current text settings; setting 8
        // ignores both.
        record.title_reference = 0;
        record.moved_number_rule = 0;
    }
}

void set_label_settings(int which, LabelSettings& record) {
    core::GraphRecord* graph = core::current_graph();
    if (!graph) return;
    if (which >= 1 && which <= label_settings_count) {
        graph->grap.label[which - 1] = record;
    } else if (which == 8) {
        // The rewrite lands in the caller's record, which is why the parameter is not const. With
        // font size 12 the vertical offset becomes -12, whatever the caller had put there.
        if (record.automatic != 0) {
            record.orientation = 1;
            record.justification = 3;
            record.x_offset = 0;
            record.y_offset = std::int16_t(-record.font_size);
        }
        window::set_font(record.font_face, record.font_style, record.font_size, record.orientation);
        window::set_justification(core::justification_of(record.justification));
        window::set_text_color(record.color);
        // These are the same fields as graph parameters 11 and 12, so each route overwrites the
        // other.
        graph->grap.label_offset_x = record.x_offset;
        graph->grap.label_offset_y = record.y_offset;
    }
}

// The z range is left as it was. Low and high are stored in the order given, even when low is the
// larger.
void set_ranges(double x_low, double x_high, double y_low, double y_high) {
    if (GrapSettings* g = current()) {
        g->low[axis_x] = x_low;
        g->high[axis_x] = x_high;
        g->low[axis_y] = y_low;
        g->high[axis_y] = y_high;
    }
}

void set_ranges3(double x_low, double x_high, double y_low, double y_high, double z_low,
                 double z_high) {
    if (GrapSettings* g = current()) {
        // Looks up the current graph again; the check above ensures that there is one.
        set_ranges(x_low, x_high, y_low, y_high);
        g->low[axis_z] = z_low;
        g->high[axis_z] = z_high;
    }
}

// Leaves the z origin alone; set_origin3 builds on this and adds it.
void set_origin(double x, double y) {
    if (GrapSettings* g = current()) {
        g->origin[axis_x] = x;
        g->origin[axis_y] = y;
    }
}

void set_origin3(double x, double y, double z) {
    if (GrapSettings* g = current()) {
        set_origin(x, y);
        g->origin[axis_z] = z;
    }
}

// The angles are in radians and are stored exactly, even when the view counts as planar: an
// elevation of 0.0001 is kept but leaves the z axis off. Unlike set_view_2d, this does not reset
// plane_height.
void set_view_angles(double elevation, double azimuth) {
    if (GrapSettings* g = current()) {
        g->elevation = elevation;
        g->azimuth = azimuth;
        g->axis_in_use[axis_x] = true;
        g->axis_in_use[axis_y] = true;
        // NaN counts as planar.
        g->space_view = std::fabs(elevation) > 0.0001;
        g->axis_in_use[axis_z] = g->space_view;
    }
}

// Restores the same view values that the defaults reset gives, including plane height 0.
void set_view_2d() {
    if (GrapSettings* g = current()) {
        g->elevation = 0;
        g->azimuth = -1.5707963267948966;
        g->plane_height = 0;
        g->space_view = false;
        g->axis_in_use[axis_x] = true;
        g->axis_in_use[axis_y] = true;
        g->axis_in_use[axis_z] = false;
    }
}

void set_view_3d() {
    if (GrapSettings* g = current()) {
        // 60 degrees of elevation, with an azimuth of -75 degrees on the next line. The elevation
        // is above the limit in set_view_angles, so both routes agree that the view is spatial.
        g->elevation = 1.0471975511965979;
        g->azimuth = -1.3089969389957472;
        g->space_view = true;
        for (bool& in_use : g->axis_in_use) in_use = true;
    }
}

void set_colors(std::uint32_t axis, std::uint32_t pip, std::uint32_t number, std::uint32_t pen) {
    if (GrapSettings* g = current()) {
        g->axis_color = axis;
        g->pip_color = pip;
        // The same three records as colour index 3; title colours are not changed.
        for (int i = 0; i < 3; ++i) g->label[i].color = number;
        window::set_pen_color(pen);
    }
}

// The order here is left, top, right, bottom, whereas parameters 4 to 7 run left, right, bottom,
// top. Values must fit in 16 bits, because the casts do not check them.
void set_margins(int left, int top, int right, int bottom) {
    if (GrapSettings* g = current()) {
        g->margin_left = std::int16_t(left);
        g->margin_top = std::int16_t(top);
        g->margin_right = std::int16_t(right);
        g->margin_bottom = std::int16_t(bottom);
    }
}

} // namespace fenplot::grap
