#pragma once

// The numbered settings of a graph: graph parameters (16-bit values), graph colour indices
// and label settings records, with the setters of ranges, origin, views and margins.
// All act on the current graph and do nothing without one; none recomputes the scales.

#include "core/grap_settings.h"

#include <cstdint>

namespace fenplot::grap {

// Graph parameters. Boolean ones store whether the value is nonzero. Indices outside the
// table are ignored by the setter and read as 0.
void set_graph_param(GrapSettings& settings, int index, std::int16_t value);
std::int16_t graph_param(const GrapSettings& settings, int index);

// Graph colour indices 1..19 (4, 6 and 7 are the graph's text, background and pen colour).
// Other indices are reported as misuse; the getter then gives 0.
void set_graph_color(int index, std::uint32_t color);
std::uint32_t graph_color(int index);

// Label settings 1..7 are copied whole; 8 is the graph's current text settings. Other
// numbers do nothing. Setting 8 with automatic placement first rewrites the record
// (orientation 1, justification 3, offsets 0 and -size) before it is applied.
void get_label_settings(int which, LabelSettings& record);
void set_label_settings(int which, LabelSettings& record);

void set_ranges(double x_low, double x_high, double y_low, double y_high);
void set_ranges3(double x_low, double x_high, double y_low, double y_high, double z_low,
                 double z_high);
void set_origin(double x, double y);
void set_origin3(double x, double y, double z);
// A view is spatial when |elevation| > 0.0001.
void set_view_angles(double elevation, double azimuth);
void set_view_2d();
void set_view_3d();
// Axis and pip colour, the number colour of label settings 1..3, and the pen colour.
void set_colors(std::uint32_t axis, std::uint32_t pip, std::uint32_t number, std::uint32_t pen);
void set_margins(int left, int top, int right, int bottom);

} // namespace fenplot::grap
