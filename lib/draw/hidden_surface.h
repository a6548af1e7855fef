#pragma once

// Wire-frame surfaces z = f(x, y) on a grid, in the graph's space view: the two-colour mesh
// and the hidden-line drawing with a floating horizon per pixel column.

#include "core/grap_settings.h"
#include "draw/floating_horizon.h"
#include "draw/grid_data.h"

#include <cstdint>
#include <span>

namespace fenplot::draw {

// Projects every node (j, i) to nodes[i * nx + j], each coordinate clamped to 0..30000.
void project_mesh_nodes(const grap::GrapSettings& view, const GridData& grid,
                        std::span<WindowPoint> nodes);

// The start corner and walk directions of the hidden-line drawing, from the view angles.
// Direction 0 and direction 1 are the x walk and the y walk in some order; the corner is the
// node nearest the viewer.
struct SurfaceWalk {
    std::size_t corner_x = 0; // 0-based node indices of the corner
    std::size_t corner_y = 0;
    int step_x = 1; // +1 or -1
    int step_y = 1;
    int x_direction = 0; // 0 or 1; the y walk has the other
};
SurfaceWalk surface_walk(double elevation, double azimuth, std::size_t nx, std::size_t ny);

// Hidden-line drawing: the front edges from the corner, then strip after strip backwards,
// every edge drawn once and only where it shows above or below what was drawn before (the
// upper side in colour 1, the underside in colour 2). `horizon` has one entry per window
// column 1..W, `front` nx + ny + 1 points.
void draw_hidden_surface(const grap::GrapSettings& view, const GridData& grid,
                         std::span<HorizonEntry> horizon, std::span<WindowPoint> front,
                         std::uint32_t color_1, std::uint32_t color_2, PixelLines& lines);

} // namespace fenplot::draw
