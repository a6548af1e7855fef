/*
 * Places the titles of a graph, draws them and hands out their stored text. DrawTitle works on a
 * copy of the title's label record: automatic placement fills the copy first, the reference then
 * picks a point on the window's top edge or on the axis line, and the offsets, in hundredths of a
 * character cell, are added last as pixels. Axis titles go through the projection, so they depend
 * on the scale state that SetScales left. The text settings changed for the drawing come back when
 * the saver goes out of scope.
 */
#include "grap/titles.h"

#include "core/current_graph.h"
#include "core/graph_record.h"
#include "core/pstring.h"
#include "grap/axes.h"
#include "grap/graph_parameters.h"
#include "grap/misuse.h"
#include "grap/projection.h"
#include "grap/scales.h"
#include "window/state_saver.h"
#include "window/text.h"

#include <cmath>
#include <cstring>

namespace fenplot::grap {

namespace {

// Number width of an axis as the title placement counts it: `zero` for 0, 0 when negative.
int title_number_width(const GrapSettings& g, int axis, int zero) {
    // A stored 0 takes the caller's default and a negative width counts as no width: with zero =
    // 5, a stored 0 gives 5, a stored 8 stays 8 and -3 gives 0.
    const int w = g.number_width[axis];
    return w == 0 ? zero : (w < 0 ? 0 : w);
}

// The clamp comes before the conversion because a double outside the range of int has no defined
// result. NaN and infinity give 0, that is, no offset.
int round_int(double v) {
    const double r = round_half_even(v);
    return std::isfinite(r) ? int(std::fmax(-clip_limit, std::fmin(clip_limit, r))) : 0;
}

// Automatic placement of an axis title (axis 0..2) from the orientation of its axis.
void place_axis_title(const core::GraphRecord& graph, LabelSettings& r, int axis,
                      const AxisLine& line) {
    const GrapSettings& g = graph.grap;
    r.orientation = 1;
    r.title_reference = 2;
    // In hundredths of a cell, the number width plus one and a half cells. A stored width of 0
    // gives 100 * 5 + 150 = 650, so the title of a purely vertical axis moves 695 to the left,
    // almost 7 cells.
    const int w = 100 * title_number_width(g, axis, 5) + 150;
    r.justification = line.vertical ? 2 : 1;
    if (line.horizontal) {
        r.x_offset = std::int16_t(line.vertical ? -w - 20 : w + 80);
        r.y_offset = std::int16_t(line.vertical ? 250 : 235);
    } else if (line.vertical) {
        r.x_offset = std::int16_t(-w - 45);
        r.y_offset = -190;
    } else {
        report_misuse("impossibe label position");
        r.x_offset = std::int16_t(w + 80);
        r.y_offset = -190;
    }
    // Replaces the justification and offsets chosen above, whatever the orientation of the z axis.
    if (axis == axis_z) {
        r.justification = 2;
        r.x_offset = -145;
        r.y_offset = -120;
        if (axis_position_of(g.axis_position_mode) == AxisPosition::ThroughCrossing) {
            // The reference follows the view: a cosine above 0.2 takes the end of the axis, below
            // -0.2 its start. In between the title stays at the middle and is lifted by 4 cell
            // heights instead.
            const double c = std::cos(g.elevation);
            if (c > 0.2)
                r.title_reference = 3;
            else if (c < -0.2)
                r.title_reference = 1;
            else
                r.y_offset = -400;
        }
    }
    // The rest is for plane graphs. There the placement by orientation survives only when the axes
    // run through a crossing more than 160 pixels from the window's left edge.
    if (g.space_view) return;
    const ScaleState& s = g.scale;
    const double crossing_x =
        ProjectX(g, s.crossing[axis_x], s.crossing[axis_y], s.crossing[axis_z]);
    if (axis_position_of(g.axis_position_mode) == AxisPosition::ThroughCrossing && crossing_x > 160)
        return;
    if (axis == axis_x) {
        r.justification = 3;
        r.x_offset = 0;
        r.y_offset = 260;
    } else if (axis == axis_y) {
        // The reference is still 2, so the title sits at the middle of the axis. With a stored
        // number width of 0 the offset is -100 * 6 - 200 = -800, 8 cells to the left.
        r.justification = 3;
        r.orientation = 2;
        r.x_offset = std::int16_t(-100 * title_number_width(g, axis_y, 6) - 200);
        r.y_offset = 0;
    } else {
        report_misuse("z-label drawing not expected");
    }
}

} // namespace

void DrawTitle(int type, std::string_view text) {
    core::GraphRecord* graph = core::current_graph();
    if (!graph) return;
    if (type < 4 || type > 7) {
        report_misuse("wrong title type");
        return;
    }
    if (text.size() > core::PString::capacity) text = text.substr(0, core::PString::capacity);
    const GrapSettings& g = graph->grap;
    // A copy, so automatic placement leaves the stored record alone. Records are numbered from 1,
    // so type 4 is at index 3.
    LabelSettings r = g.label[type - 1];
    double x = 0, y = 0;
    if (type == 7) {
        if (r.automatic != 0) {
            r.orientation = 1;
            r.justification = 3;
            r.x_offset = 0;
            r.y_offset = 120;
            r.title_reference = 2;
        }
        // y stays 0 for the graph title, so the automatic offset of 120 puts it 1.2 cell heights
        // below the top edge.
        const int width = graph->client_width;
        switch (r.title_reference) {
        case 1:
            x = 0;
            break;
        case 2:
            x = width / 2;
            break;
        case 3:
            x = width;
            break;
        default:
            report_misuse("TitleRef out of range");
            return;
        }
    } else {
        const int axis = type - 4;
        if (r.automatic != 0) place_axis_title(*graph, r, axis, axis_line(axis));
        const AxisLine line = axis_line(axis);
        // f is the weight of the line's start: reference 1 gives the start, 2 the middle and 3 the
        // end.
        double f = 0;
        switch (r.title_reference) {
        case 1:
            f = 1;
            break;
        case 2:
            f = 0.5;
            break;
        case 3:
            f = 0;
            break;
        default:
            report_misuse("TitleRef out of range");
            return;
        }
        double p[3];
        for (int c = 0; c < 3; ++c) p[c] = f * line.start[c] + (1 - f) * line.end[c];
        x = ProjectX(g, p[0], p[1], p[2]);
        y = ProjectY(g, p[0], p[1], p[2]);
        // Must come before to_window_coordinate, which would turn NaN into the upper limit and let
        // the drawing go on.
        if (!std::isfinite(x) || !std::isfinite(y)) return; // no place in the window
        x = to_window_coordinate(x);
        y = to_window_coordinate(y);
    }
    r.automatic = 0;
    // Read before the title's own settings are applied, so the offsets count in the cell size in
    // force until then.
    const int cw = window::cell_width();
    const int ch = window::cell_height();
    // The title's text settings, in place of the graph's until the end.
    const window::StateSaver saved(*graph, window::Saved::Font | window::Saved::Justification |
                                               window::Saved::TextColor |
                                               window::Saved::LabelOffset);
    set_label_settings(8, r);
    // An x offset of -670 with cells 8 pixels wide gives -53.6, so the text moves 54 pixels to the
    // left.
    const std::int32_t at_x = std::int32_t(x) + round_int(r.x_offset / 100.0 * cw);
    const std::int32_t at_y = std::int32_t(y) + round_int(r.y_offset / 100.0 * ch);
    window::text_output(at_x, at_y, text);
    note_axis_text(type, text, at_x, at_y);
}

int get_title_string(int type, char* buffer, int size) {
    core::GraphRecord* graph = core::current_graph();
    if (!graph || type < 4 || type > 7 || !buffer || size < 1) return 0;
    const char* title = graph->grap.title[type - 4].get();
    const std::size_t length = title ? std::strlen(title) : 0;
    // One byte is kept for the terminator: size 5 cuts "Voltage" to "Volt" and returns 4, and size
    // 1 leaves an empty string and returns 0.
    const std::size_t n = std::min(length, std::size_t(size - 1));
    // A missing title gives n = 0 with a null pointer, which memcpy must not receive even for no
    // bytes.
    if (n > 0) std::memcpy(buffer, title, n);
    buffer[n] = '\0';
    return int(n);
}

} // namespace fenplot::grap
