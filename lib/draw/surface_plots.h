#pragma once

// Contour maps, hidden-line surfaces and surfaces of revolution on the current graph: the
// checks, the option handling (range fit, axes), the pen and the working memory around the
// drawers. Every failure is recorded in the last-error state; nothing happens when there is
// no current graph or the error flag is already set. Grid and profile values must be finite
// (a NaN or infinite value is refused as bad data, 20804, before anything changes).

#include "arrays/real_array.h"
#include "draw/grid_data.h"
#include "draw/plot_services.h"
#include "draw/revolution.h"

#include <cstdint>

namespace fenplot::draw {

// Both axes non-decreasing with two values each and every value finite; else the plot
// error (20802, 20806 or 20804) is recorded.
bool check_grid(const GridData& grid);
// The range fit over all nx * ny values.
FitResult fit_grid(const GridData& grid);

// Modes: 0 keeps the view, 1 plane view, 2 space view (with option bit 0).
void draw_contour_map(const GridData& grid, int contours, double low, double high, int mode,
                      std::uint32_t color, std::uint8_t option,
                      WorkingMemory memory = WorkingMemory::LibraryHeap);
// Modes: 3 two-colour mesh, 4 hidden-line drawing.
void draw_surface(const GridData& grid, int mode, std::uint32_t color_1, std::uint32_t color_2,
                  std::uint8_t option, WorkingMemory memory = WorkingMemory::LibraryHeap);
// Modes: 0 and 2 rings, 3 mesh, 4 hidden lines (two-sided horizon), 5 hidden lines
// (one-sided). `radii_given` false stands for a missing radius array.
void draw_revolution(const Profile& profile, bool radii_given, int sectors, int mode,
                     std::uint32_t color_1, std::uint32_t color_2, std::uint8_t option);

// The array forms: the array check, the transposed working copy of the value array, the
// drawer. They return the error code (the array check's code unrecorded).
std::int16_t contours_of_arrays(const arrays::RealArray* x, const arrays::RealArray* y,
                                const arrays::RealArray* values, int nx, int ny, int contours,
                                double low, double high, int mode, std::uint32_t color,
                                std::uint8_t option);
std::int16_t surface_of_arrays(const arrays::RealArray* x, const arrays::RealArray* y,
                               const arrays::RealArray* values, int nx, int ny, int mode,
                               std::uint32_t color_1, std::uint32_t color_2, std::uint8_t option);
std::int16_t revolution_of_arrays(const arrays::RealArray* z, const arrays::RealArray* r, int n,
                                  int sectors, int mode, std::uint32_t color_1,
                                  std::uint32_t color_2, std::uint8_t option);

// The expression forms: the arrays are made (20801, unrecorded, when they cannot be),
// the expression is sampled over the inward-nudged ranges (the contour map and the surface
// compile it with the graph's parameter list, the revolution without), then drawn as
// above. A sampling failure returns its code with nothing drawn.
std::int16_t contours_of_expression(const char* text, const char* x_name, const char* y_name,
                                    double x_from, double x_to, double y_from, double y_to, int nx,
                                    int ny, int contours, double low, double high, int mode,
                                    std::uint32_t color, std::uint8_t option);
std::int16_t surface_of_expression(const char* text, const char* x_name, const char* y_name,
                                   double x_from, double x_to, double y_from, double y_to, int nx,
                                   int ny, int mode, std::uint32_t color_1, std::uint32_t color_2,
                                   std::uint8_t option);
std::int16_t revolution_of_expression(const char* text, const char* name, double from, double to,
                                      int n, int sectors, int mode, std::uint32_t color_1,
                                      std::uint32_t color_2, std::uint8_t option);

} // namespace fenplot::draw
