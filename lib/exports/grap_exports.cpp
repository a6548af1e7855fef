// Exports of the user coordinates: settings, scales, conversions and number formatting.

#include "exports/guard.h"
#include "grap/graph_parameters.h"
#include "grap/number_format.h"
#include "grap/projection.h"
#include "grap/scales.h"

#include <fenplot.h>

#include <cstring>
#include <string>

using namespace fenplot;

namespace {

// The values are matched by position, so their order must follow the members of LabelSettings. The
// colour changes from signed to unsigned, which braces accept only with an explicit cast: -1
// becomes 4294967295, and label_to turns it back into -1.
grap::LabelSettings label_from(const VZLABELSETTINGS& r) {
    return grap::LabelSettings{r.automatic,
                               r.face,
                               r.style,
                               r.size,
                               r.orientation,
                               r.justification,
                               uint32_t(r.color),
                               r.x_offset,
                               r.y_offset,
                               r.title_reference,
                               r.moved_number_rule};
}

// The inverse of label_from, overwriting the whole record. A field added to one function must be
// added to the other at the same position, or a get followed by a set would shift values.
void label_to(const grap::LabelSettings& s, VZLABELSETTINGS& r) {
    r = VZLABELSETTINGS{s.automatic,   s.font_face,       s.font_style,       s.font_size,
                        s.orientation, s.justification,   int32_t(s.color),   s.x_offset,
                        s.y_offset,    s.title_reference, s.moved_number_rule};
}

// Window back to user coordinates on the given graph; the current graph stays as it is.
enum class UserCoordinate { X, Y };
// Works from the settings stored in the graph's own record instead of going through on_graph. An
// unknown graph and a thrown exception both give 0.0, which can also be a real coordinate.
double window_to_user(VZGRAPH graph, int16_t window_x, int16_t window_y, UserCoordinate wanted) {
    const core::GraphRecord* record = exports::record_of(graph);
    if (!record) return 0.0;
    return exports::guarded(0.0, [&] {
        const grap::GrapSettings& settings = record->grap;
        return wanted == UserCoordinate::X ? grap::window_to_user_x(settings, window_x, window_y)
                                           : grap::window_to_user_y(settings, window_x, window_y);
    });
}

} // namespace

extern "C" {

void VZSETRANGES(VZGRAPH graph, double x_low, double x_high, double y_low, double y_high) {
    // set_ranges receives no graph, so it depends on on_graph making the right one current first.
    // The same holds for the other setters here that are called without a record.
    exports::on_graph(graph,
                      [&](core::GraphRecord&) { grap::set_ranges(x_low, x_high, y_low, y_high); });
}

void VZSETRANGES3(VZGRAPH graph, double x_low, double x_high, double y_low, double y_high,
                  double z_low, double z_high) {
    exports::on_graph(graph, [&](core::GraphRecord&) {
        grap::set_ranges3(x_low, x_high, y_low, y_high, z_low, z_high);
    });
}

void VZSETORIGIN(VZGRAPH graph, double x, double y) {
    exports::on_graph(graph, [&](core::GraphRecord&) { grap::set_origin(x, y); });
}

void VZSETORIGIN3(VZGRAPH graph, double x, double y, double z) {
    exports::on_graph(graph, [&](core::GraphRecord&) { grap::set_origin3(x, y, z); });
}

void VZSETVIEWANGLES(VZGRAPH graph, double elevation, double azimuth) {
    exports::on_graph(graph,
                      [&](core::GraphRecord&) { grap::set_view_angles(elevation, azimuth); });
}

void VZSETVIEW2D(VZGRAPH graph) {
    exports::on_graph(graph, [&](core::GraphRecord&) { grap::set_view_2d(); });
}

void VZSETVIEW3D(VZGRAPH graph) {
    exports::on_graph(graph, [&](core::GraphRecord&) { grap::set_view_3d(); });
}

void VZSETCOLORS(VZGRAPH graph, VZCOLOR axis, VZCOLOR pip, VZCOLOR number, VZCOLOR pen) {
    exports::on_graph(graph, [&](core::GraphRecord&) { grap::set_colors(axis, pip, number, pen); });
}

void VZSETMARGINS(VZGRAPH graph, int16_t left, int16_t top, int16_t right, int16_t bottom) {
    exports::on_graph(graph,
                      [&](core::GraphRecord&) { grap::set_margins(left, top, right, bottom); });
}

void VZSETGRAPHPARAM(VZGRAPH graph, int16_t index, int16_t value) {
    exports::on_graph(graph, [&](core::GraphRecord& record) {
        // This pair works on the settings of the record it is handed, unlike the colour pair
        // below, which names no graph in its calls.
        grap::set_graph_param(record.grap, index, value);
    });
}

int16_t VZGETGRAPHPARAM(VZGRAPH graph, int16_t index) {
    // The fallback 0 cannot be told apart from a parameter whose value is 0.
    return exports::on_graph(graph, int16_t(0), [&](core::GraphRecord& record) {
        return grap::graph_param(record.grap, index);
    });
}

void VZSETGRAPHCOLOR(VZGRAPH graph, int16_t index, VZCOLOR color) {
    exports::on_graph(graph, [&](core::GraphRecord&) { grap::set_graph_color(index, color); });
}

VZCOLOR VZGETGRAPHCOLOR(VZGRAPH graph, int16_t index) {
    return exports::on_graph(graph, VZCOLOR(0),
                             [&](core::GraphRecord&) { return grap::graph_color(index); });
}

void VZGETLABELSETTINGS(VZGRAPH graph, int16_t which, VZLABELSETTINGS* record) {
    if (!record) return;
    exports::on_graph(graph, [&](core::GraphRecord&) {
        // The copy starts from the caller's values, so a field that get_label_settings does not
        // fill goes back as it came. Starting from an empty LabelSettings would wipe such fields
        // when the whole record is written back.
        grap::LabelSettings settings = label_from(*record);
        grap::get_label_settings(which, settings);
        label_to(settings, *record);
    });
}

void VZSETLABELSETTINGS(VZGRAPH graph, int16_t which, VZLABELSETTINGS* record) {
    if (!record) return;
    exports::on_graph(graph, [&](core::GraphRecord&) {
        // The setter works on a copy, so changes it makes to the settings reach the caller only
        // through the write-back for setting 8; for other settings the record stays as passed.
        grap::LabelSettings settings = label_from(*record);
        grap::set_label_settings(which, settings);
        // Setting 8 with automatic placement rewrites the caller's record.
        if (which == 8) label_to(settings, *record);
    });
}

void VZSETSCALES(VZGRAPH graph) {
    exports::on_graph(graph, [&](core::GraphRecord& record) { grap::SetScales(record); });
}

void VZSETSCALESABS(VZGRAPH graph) {
    exports::on_graph(graph, [&](core::GraphRecord& record) {
        // The mode must be stored before SetScales runs, as the record is the only thing passed to
        // it. Nothing here restores the earlier mode, so this is a lasting change to the graph's
        // settings and not an option for one call.
        record.grap.equal_scale_mode = 2;
        grap::SetScales(record);
    });
}

int16_t VZUSERTOWINDOWX(VZGRAPH graph, double x, double y) {
    return exports::on_graph(graph, int16_t(0), [&](core::GraphRecord&) {
        // Projection gives a value that to_window_coordinate then turns into the window
        // coordinate. Both x and y are needed even for one window axis. The projection takes no
        // settings argument, hence on_graph, whereas the way back reads them from the record.
        return grap::to_window_coordinate(grap::ProjectX2(x, y));
    });
}

int16_t VZUSERTOWINDOWY(VZGRAPH graph, double x, double y) {
    return exports::on_graph(graph, int16_t(0), [&](core::GraphRecord&) {
        return grap::to_window_coordinate(grap::ProjectY2(x, y));
    });
}

int16_t VZUSERTOWINDOWX3(VZGRAPH graph, double x, double y, double z) {
    return exports::on_graph(graph, int16_t(0), [&](core::GraphRecord&) {
        // The space form differs only in the projection, and the last conversion is shared with
        // the plane form.
        return grap::to_window_coordinate(grap::ProjectX(x, y, z));
    });
}

int16_t VZUSERTOWINDOWY3(VZGRAPH graph, double x, double y, double z) {
    return exports::on_graph(graph, int16_t(0), [&](core::GraphRecord&) {
        return grap::to_window_coordinate(grap::ProjectY(x, y, z));
    });
}

double VZWINDOWTOUSERX(VZGRAPH graph, int16_t window_x, int16_t window_y) {
    return window_to_user(graph, window_x, window_y, UserCoordinate::X);
}

double VZWINDOWTOUSERY(VZGRAPH graph, int16_t window_x, int16_t window_y) {
    return window_to_user(graph, window_x, window_y, UserCoordinate::Y);
}

void VZWINDOWTOUSERXBYVAR(VZGRAPH graph, int16_t window_x, int16_t window_y, double* result) {
    // The graph is tested here although window_to_user tests it too: for an unknown graph the
    // caller's variable keeps its value, where the plain function would give 0.0. If the
    // conversion throws, 0.0 is stored.
    if (exports::record_of(graph) && result)
        *result = window_to_user(graph, window_x, window_y, UserCoordinate::X);
}

void VZWINDOWTOUSERYBYVAR(VZGRAPH graph, int16_t window_x, int16_t window_y, double* result) {
    if (exports::record_of(graph) && result)
        *result = window_to_user(graph, window_x, window_y, UserCoordinate::Y);
}

void VZGETACTUALZOOM(VZGRAPH graph, VZACTUALZOOM* zoom) {
    const core::GraphRecord* record = exports::record_of(graph);
    if (!record || !zoom) return;
    // Only reads the record, so guarded is enough and the current graph does not change. With a
    // null zoom or an unknown graph the function has already returned, leaving the caller's
    // structure untouched.
    exports::guarded([&] {
        const grap::GrapSettings& g = record->grap;
        // The structure is filled by position: low end, high end and crossing for axis 0, then the
        // same for axes 1 and 2, then the two angles. The members of VZACTUALZOOM must keep that
        // order.
        const grap::ScaleState& s = g.scale;
        *zoom = VZACTUALZOOM{s.low_end[0],  s.high_end[0], s.crossing[0], s.low_end[1],
                             s.high_end[1], s.crossing[1], s.low_end[2],  s.high_end[2],
                             s.crossing[2], g.elevation,   g.azimuth};
    });
}

int16_t VZFORMATREAL(double x, int16_t width, char* text) {
    // The result is the last-error code, so an escaped exception returns the code the
    // guard recorded for it rather than a fixed failure value.
    try {
        // An error left from an earlier call would otherwise stop the copy below and be returned
        // as if this call had failed.
        core::ClearError();
        if (!text) {
            core::RecordError(grap::format_parameters_code, grap::format_parameters_text);
            return core::error_code();
        }
        // Failure shows in the error flag, not in the string, so the flag decides whether the
        // string is used. On an error the caller's text is left unwritten.
        const std::string result = grap::FormatBest(x, width, ' ');
        if (!core::error_flag()) {
            // The copy leaves out the terminator, which is added after it, so the caller's buffer
            // needs one byte more than the text: 9 bytes for 8 characters. No buffer length is
            // passed in, so providing the room is the caller's duty.
            std::memcpy(text, result.data(), result.size());
            text[result.size()] = '\0';
        }
        return core::error_code();
    } catch (...) {
        // Recording has to come first, because it sets the code that the next line reads. Catching
        // everything also keeps C++ exceptions from leaving through the C interface.
        core::record_escaped_exception();
        return core::error_code();
    }
}

} // extern "C"
