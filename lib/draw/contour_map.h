#pragma once

// Contour lines of a function on a grid: one marching-squares pass per level. There is no
// line following: each cell's crossings are visited in a fixed order (left, bottom, top,
// right edge), and the pen stays down from one cell to the next along a row while their
// shared edge carries a crossing.

#include "draw/grid_data.h"
#include "draw/plot_pen.h"

#include <cstdint>
#include <span>

namespace fenplot::draw {

// Level k of n between low and high (k = 1..n): low + k (high - low) / (n + 1), formed by
// repeated addition. The bounds themselves are never levels.
double contour_level(int k, int n, double low, double high);

// Draws the contours of n levels between low and high. Every point goes to the pen at
// z = its level. `marks` has nx * ny bytes and `fractions` nx - 1 doubles; both are working
// memory of the caller. The grid has at least two values along each axis.
void trace_contours(const GridData& grid, int n, double low, double high,
                    std::span<std::uint8_t> marks, std::span<double> fractions, PlotPen& pen);

} // namespace fenplot::draw
