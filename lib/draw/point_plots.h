#pragma once

// The point plots: the caller's arrays drawn as plot symbols (symbol mod 10), joined by
// lines for symbols above 9: points in the plane, points in space, and values over a grid
// drawn as sticks up from z = 0. Each makes the graph current and returns the error code;
// a null graph draws nothing and gives 0.

#include "arrays/real_array.h"
#include "core/graph_record.h"
#include "draw/plot_pen.h"

#include <cstdint>

namespace fenplot::draw {

std::int16_t draw_points2(core::GraphRecord* graph, const arrays::RealArray* x,
                          const arrays::RealArray* y, int n, int symbol, std::uint32_t color,
                          std::uint8_t option, PlotPen& pen = graph_pen());
std::int16_t draw_grid_points(core::GraphRecord* graph, const arrays::RealArray* x,
                              const arrays::RealArray* y, const arrays::RealArray* values, int nx,
                              int ny, int symbol, std::uint32_t color, std::uint8_t option,
                              PlotPen& pen = graph_pen());
std::int16_t draw_points3(core::GraphRecord* graph, const arrays::RealArray* x,
                          const arrays::RealArray* y, const arrays::RealArray* z, int n, int symbol,
                          std::uint32_t color, std::uint8_t option, PlotPen& pen = graph_pen());

} // namespace fenplot::draw
