#pragma once

// The user-coordinate part of a graph record: the settings that the VzGrap setters store and
// the scale state that SetScales computes from them. Drawing in user coordinates reads the
// scale state only; setters never touch it. Plain data, so that the record in core can hold
// it; lib/grap gives it its meaning.

#include "core/heap_handle.h"

#include <cstdint>

namespace fenplot::grap {

// Where the axes stand, from graph parameter 131. The record keeps the number the getter
// hands back; readers convert it with axis_position_of.
enum class AxisPosition : std::int16_t {
    Other = 0,           // any other number: no axis lines, and a misuse is reported
    ThroughCrossing = 1, // axes cross at the crossing point
    CornerAxes = 2,      // as 1, with the crossing forced to the low ends
    Box = 3,             // a box around the frame, pips on its lower and left sides
};
constexpr AxisPosition axis_position_of(int number) {
    return number >= 1 && number <= 3 ? AxisPosition(number) : AxisPosition::Other;
}

// One label settings record, the same 24-byte little-endian layout callers exchange.
struct LabelSettings {
    std::int16_t automatic = 1;
    std::int16_t font_face = 0;
    std::int16_t font_style = 0;
    std::int16_t font_size = 0;
    std::int16_t orientation = 1;
    std::int16_t justification = 3;
    std::uint32_t color = 0;
    std::int16_t x_offset = 0;
    std::int16_t y_offset = 0;
    std::int16_t title_reference = 2;
    std::int16_t moved_number_rule = 1;
};
static_assert(sizeof(LabelSettings) == 24);

// Pip lengths (percent of the cell height) and pip mode of one axis.
struct PipRecord {
    std::int16_t major_length = 50;
    std::int16_t minor_length = 25;
    std::int16_t mode = 2;
};

// Axes are indexed x = 0, y = 1, z = 2 in every three-element array below.
constexpr int axis_x = 0;
constexpr int axis_y = 1;
constexpr int axis_z = 2;

// Label settings records 1..7 are stored at indices 0..6.
constexpr int label_settings_count = 7;

// Computed by SetScales; zero until the first call.
struct ScaleState {
    double low_end[3] = {};
    double high_end[3] = {};
    double crossing[3] = {};
    double step[3] = {};
    double sx = 0, sy = 0, sz = 0;
    double c1 = 0, c2 = 0, c3 = 0, c4 = 0, c5 = 0;
    double pen_x = 0, pen_y = 0, pen_z = 0;
    double offset_x = 0, offset_y = 0;
    double pen_window_x = 0, pen_window_y = 0;
    bool pen_inside = false;
};

// Everything of the settings but the titles: a value that may be copied (SetScales builds
// the new scale state in a copy).
struct GrapValues {
    double low[3] = {-10, -10, -10};
    double high[3] = {10, 10, 10};
    double origin[3] = {};
    double elevation = 0;
    double azimuth = -1.5707963267948966;
    double plane_height = 0;
    std::int16_t interval_count[3] = {7, 7, 7};
    std::int16_t secondary_count[3] = {5, 5, 5};
    std::int16_t margin_left = 0;
    std::int16_t margin_right = 0;
    std::int16_t margin_bottom = 0;
    std::int16_t margin_top = 0;
    LabelSettings label[label_settings_count];
    std::int16_t label_offset_x = 0;
    std::int16_t label_offset_y = 0;
    std::int16_t number_width[3] = {5, 5, 5};
    PipRecord pip[3];
    bool axis_in_use[3] = {true, true, false};
    std::uint32_t axis_color = 0;
    std::uint32_t pip_color = 0;
    std::int16_t axis_pen_width = 1;
    std::int16_t axis_pen_style = 1;
    std::uint32_t spare_color[4] = {};
    std::int16_t equal_scale_mode = 4;
    std::int16_t axis_position_mode = 1;
    bool rounded_ends = true;
    std::int16_t space_zoom = 100;
    bool space_fit = true;
    std::int16_t space_origin_x = 50;
    std::int16_t space_origin_y = 50;
    std::int16_t symbol_size = 0;
    std::int16_t grid_mode = 0;
    std::uint32_t main_grid_color = 0;
    std::uint32_t fine_grid_color = 0;
    std::int16_t main_grid_pen_width = 1;
    std::int16_t fine_grid_pen_width = 1;
    std::int16_t main_grid_pen_style = 1;
    std::int16_t fine_grid_pen_style = 2;
    std::uint32_t symbol_color = 0;
    bool symbol_color_flag = false;
    bool automatic_margins = false;
    std::int16_t scale_type = 0;
    bool linear = true;
    bool space_view = false;

    ScaleState scale;
};

struct GrapSettings : GrapValues {
    // Titles of type 4..7 at indices 0..3 (set_title in grap/graph_defaults.h), null for
    // none. They own their texts, so the settings can be moved but not copied.
    core::HeapText title[4];
    // LabelAxes leaves out a number that would overlap one drawn before it, of any axis
    // (the frames of the plots of caller arrays, in space, set it while they label).
    bool skip_overlapping_numbers = false;
};

} // namespace fenplot::grap
