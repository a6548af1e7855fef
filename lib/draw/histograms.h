#pragma once

// Bar charts in the plane and block charts in space: filled in the plot colour and
// outlined in the graph's pen colour. Each makes the graph current and returns the error
// code; a null graph draws nothing and gives 0.

#include "arrays/real_array.h"
#include "core/graph_record.h"
#include "draw/plot_pen.h"

#include <cstdint>

namespace fenplot::draw {

// The value at clamped index k of an axis array of n positions (1-based): k < 1 reads
// position 2, k > n position n - 1; a null array gives k itself.
double clamped_position(const double* a, int n, int k);
// |a(i + step) - a(i)| with the clamped lookup (step +-1; 0 counts as +1), the distance from
// position i to its neighbour. A single position has none: its distance is one unit.
double neighbour_distance(const double* a, int n, int i, int step = 1);

// Bars from 0 to y[i]: width w * the neighbour distance, left edge at x[i] + o * width.
std::int16_t draw_bars(core::GraphRecord* graph, const arrays::RealArray* x,
                       const arrays::RealArray* y, int n, double width, double offset,
                       std::uint32_t color, std::uint8_t option, PlotPen& pen = graph_pen());

// Blocks of height value[j, i] centred on (x[j], y[i]), wx and wy times the neighbour
// distances wide, drawn as top and the two faces towards the viewer from the far corner to
// the near one. In a plane view nothing is drawn (result 0).
std::int16_t draw_blocks(core::GraphRecord* graph, const arrays::RealArray* x,
                         const arrays::RealArray* y, const arrays::RealArray* values, int nx,
                         int ny, double x_width, double y_width, std::uint32_t color,
                         std::uint8_t option, PlotPen& pen = graph_pen());

} // namespace fenplot::draw
