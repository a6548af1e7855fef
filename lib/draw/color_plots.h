#pragma once

// Plots that carry data in colour, on the current graph, with its scales already set:
// filled contour bands with their level lines and labels, heat maps, colour bars, legends
// and shaded surfaces. Geometry comes from filled_contours.h; colours from a ColorMap.

#include "draw/filled_contours.h"
#include "draw/grid_data.h"
#include "window/color_map.h"

#include <fenwin/color.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace fenplot::core {
struct GraphRecord;
}

namespace fenplot::draw {

// The plot area inside the margins, in window pixels, both corners included.
struct PixelBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool overlaps(const PixelBox& o) const {
        return left <= o.right && o.left <= right && top <= o.bottom && o.top <= bottom;
    }
    bool inside(const PixelBox& o) const {
        return left >= o.left && right <= o.right && top >= o.top && bottom <= o.bottom;
    }
};
PixelBox plot_box(const core::GraphRecord& graph);
// The box of the axes' ends in a plane view (inside the plot area with equal scales), else
// the plot area.
PixelBox axes_box(const core::GraphRecord& graph);

// `count` levels at nice numbers (1, 2 or 5 times a power of ten apart) that cover
// low..high, about `count` of them; low < high, both finite.
std::vector<double> nice_levels(double low, double high, int count);

// A number as the axes write it, with the decimals that `step` needs.
std::string format_number(double value, double step);

// The colour of band b of the levels: the map at the band's middle (geometric middle on a
// logarithmic map); bands -1 and n-1 take the map's ends.
fenwin::Color band_color(const window::ColorMap& map, std::span<const double> levels, int band);

// The bands of the levels filled in their colours, a polygon per piece.
void draw_bands(const GridData& grid, std::span<const double> levels, BandRange range,
                const window::ColorMap& map);

// The level lines in the current pen; with label_density > 0, the levels' values written
// upright along them in gaps of the lines (density 1: about one label per 300 pixels of
// line), never over each other or the plot area's edge. Returns the label boxes.
std::vector<PixelBox> draw_level_lines(const GridData& grid, std::span<const double> levels,
                                       double label_density);

// Labels along window polylines: where each of `texts` (by level) goes, `spacing` pixels of
// line apart, inside `area` and clear of each other. A placed label's box and centre.
struct PlacedLabel {
    int level = 0;
    double x = 0;
    double y = 0;
    PixelBox box;
};
struct WindowLine {
    int level = 0;
    std::vector<Vertex> points;
};
std::vector<PlacedLabel> place_labels(std::span<const WindowLine> lines,
                                      std::span<const int> widths, int height, double spacing,
                                      const PixelBox& area);

// Heat map: one cell per value around the nodes x[j], y[i] (edges half-way between them),
// or with `smooth` an image interpolated between the nodes (from x[0] to x[nx - 1]).
void draw_heat_map(const GridData& grid, const window::ColorMap& map, bool smooth);

// Colour bar right of the plot area: the room it needs, and the bar. With levels, one block
// per band; else the map's range drawn continuously.
int color_bar_room(const window::ColorMap& map, std::span<const double> levels);
void draw_color_bar(const window::ColorMap& map, std::span<const double> levels);

// Legend: a framed box with a line (and symbol) sample and the text of each entry.
struct LegendEntry {
    std::string text;
    fenwin::Color color = 0;
    int line_style = 1; // 1 solid, 2 dotted, 3 dashed, 4 none, 5 dash-dot
    int line_width = 1;
    int symbol = 0; // 0 none, 1..9 as the plot symbols
};
// Corner 1 top right, 2 top left, 3 bottom left, 4 bottom right; 0 the corner whose box
// covers the fewest drawn pixels of the plot area. Returns the box drawn.
PixelBox draw_legend(std::span<const LegendEntry> entries, int corner);
// How many pixels of the box differ from the graph's background (the data under it).
long covered_pixels(const PixelBox& box);

// Shaded surface: the grid's facets in the graph's space view, filled back to front,
// coloured by height through the map (its range the data's unless set) or, without a map,
// in `base`; with `light`, shaded by the light direction (towards the light, in the axes'
// scaled units; zero: from the viewer's upper left). With `mesh`, each facet's edges in
// mesh_color on top.
struct SurfaceShading {
    const window::ColorMap* map = nullptr;
    fenwin::Color base = 0;
    bool light = true;
    double light_direction[3] = {0, 0, 0};
    bool mesh = true;
    fenwin::Color mesh_color = 0;
};
void draw_shaded_surface(const GridData& grid, const SurfaceShading& shading);

// The view direction (towards the viewer) of the current graph's projection, in the axes'
// scaled units, and a point's depth along it.
struct ViewDepth {
    double dx = 0, dy = 0, dz = 1;
    double depth(double x, double y, double z) const;
    double sx = 1, sy = 1, sz = 1;
    double cx = 0, cy = 0, cz = 0;
};
ViewDepth view_depth();

// ---- the colour plots of caller arrays (include/fenplot_plot.h) ----

namespace color_flag {
constexpr int bar = 1, lines = 2, labels = 4, below = 8, above = 16, smooth = 32, light = 64,
              mesh = 128;
}

struct PlainStyle;

// Each frames a fresh graph first (with room for a colour bar when asked), records its
// failures (20802 when no value is finite) and leaves the graph's pen as it was. `levels`
// empty: about `count` levels at nice numbers over the data. A map without a range takes
// the levels' or the data's.
void plain_filled_contour(const GridData& grid, std::span<const double> levels, int count,
                          const window::ColorMap& map, int flags, const PlainStyle& style);
void plain_contour_labels(const GridData& grid, std::span<const double> levels, int count,
                          double density, const PlainStyle& style);
void plain_heat_map(const GridData& grid, const window::ColorMap& map, int flags,
                    const PlainStyle& style);
void plain_shaded_surface(const GridData& grid, const window::ColorMap* map, const double* light,
                          int flags, const PlainStyle& style);
// The legend of the labelled plots since the frame.
void plain_legend(int corner);

} // namespace fenplot::draw
