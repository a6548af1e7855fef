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

// The modes of the plots as named values. The exports convert the caller's number at the C
// boundary; a number with no meaning becomes Unknown, which the plot refuses as it always
// has (20807, after the option's range fit and axes).
enum class ContourMode : std::uint8_t {
    KeepView,  // 0: the view stays as it is
    PlaneView, // 1: a plane view (with option bit 0)
    SpaceView, // 2: a space view (with option bit 0)
    Unknown,
};
enum class SurfaceMode : std::uint8_t {
    TwoColorMesh, // 3
    HiddenLines,  // 4
    Unknown,
};
enum class RevolutionMode : std::uint8_t {
    Rings,          // 0 and 2
    Mesh,           // 3: two-colour mesh
    HiddenTwoSided, // 4: hidden lines, two-sided horizon
    HiddenOneSided, // 5: hidden lines, one-sided horizon
    Unknown,
};
constexpr ContourMode contour_mode_of(int mode) {
    return mode >= 0 && mode <= 2 ? ContourMode(mode) : ContourMode::Unknown;
}
constexpr SurfaceMode surface_mode_of(int mode) {
    return mode == 3 ? SurfaceMode::TwoColorMesh
                     : (mode == 4 ? SurfaceMode::HiddenLines : SurfaceMode::Unknown);
}
constexpr RevolutionMode revolution_mode_of(int mode) {
    switch (mode) {
    case 0:
    case 2:
        return RevolutionMode::Rings;
    case 3:
        return RevolutionMode::Mesh;
    case 4:
        return RevolutionMode::HiddenTwoSided;
    case 5:
        return RevolutionMode::HiddenOneSided;
    default:
        return RevolutionMode::Unknown;
    }
}

// Both axes non-decreasing with two values each and every value finite; else the plot
// error (20802, 20806 or 20804) is recorded.
bool check_grid(const GridData& grid);
// The range fit over all nx * ny values.
FitResult fit_grid(const GridData& grid);

void draw_contour_map(const GridData& grid, int contours, double low, double high, ContourMode mode,
                      std::uint32_t color, std::uint8_t option,
                      WorkingMemory memory = WorkingMemory::LibraryHeap);
void draw_surface(const GridData& grid, SurfaceMode mode, std::uint32_t color_1,
                  std::uint32_t color_2, std::uint8_t option,
                  WorkingMemory memory = WorkingMemory::LibraryHeap);
// `radii_given` false stands for a missing radius array.
void draw_revolution(const Profile& profile, bool radii_given, int sectors, RevolutionMode mode,
                     std::uint32_t color_1, std::uint32_t color_2, std::uint8_t option);

// The array forms: the array check, the transposed working copy of the value array, the
// drawer. They return the error code (the array check's code unrecorded).
std::int16_t contours_of_arrays(const arrays::RealArray* x, const arrays::RealArray* y,
                                const arrays::RealArray* values, int nx, int ny, int contours,
                                double low, double high, ContourMode mode, std::uint32_t color,
                                std::uint8_t option);
std::int16_t surface_of_arrays(const arrays::RealArray* x, const arrays::RealArray* y,
                               const arrays::RealArray* values, int nx, int ny, SurfaceMode mode,
                               std::uint32_t color_1, std::uint32_t color_2, std::uint8_t option);
std::int16_t revolution_of_arrays(const arrays::RealArray* z, const arrays::RealArray* r, int n,
                                  int sectors, RevolutionMode mode, std::uint32_t color_1,
                                  std::uint32_t color_2, std::uint8_t option);

// The expression forms: the arrays are made (20801, unrecorded, when they cannot be),
// the expression is sampled over the inward-nudged ranges (the contour map and the surface
// compile it with the graph's parameter list, the revolution without), then drawn as
// above. A sampling failure returns its code with nothing drawn.
std::int16_t contours_of_expression(const char* text, const char* x_name, const char* y_name,
                                    double x_from, double x_to, double y_from, double y_to, int nx,
                                    int ny, int contours, double low, double high, ContourMode mode,
                                    std::uint32_t color, std::uint8_t option);
std::int16_t surface_of_expression(const char* text, const char* x_name, const char* y_name,
                                   double x_from, double x_to, double y_from, double y_to, int nx,
                                   int ny, SurfaceMode mode, std::uint32_t color_1,
                                   std::uint32_t color_2, std::uint8_t option);
std::int16_t revolution_of_expression(const char* text, const char* name, double from, double to,
                                      int n, int sectors, RevolutionMode mode,
                                      std::uint32_t color_1, std::uint32_t color_2,
                                      std::uint8_t option);

} // namespace fenplot::draw
