#pragma once

// What the point plots and histograms draw with: the current graph's pen in user
// coordinates. An interface, so that the plots' geometry can be watched stroke by stroke.

#include "window/primitives.h"

#include <cstdint>

namespace fenplot::draw {

class PlotPen {
public:
    virtual ~PlotPen() = default;
    virtual void move_to(double x, double y, double z) = 0;
    virtual void draw_to(double x, double y, double z) = 0;
    // Plot symbol `code` (0 none, 1..9) at the point.
    virtual void symbol(double x, double y, double z, int code) = 0;
    // A polygon through count points (zs null: in the plane, at the 2D plane height),
    // filled or as an open outline.
    virtual void polygon(const double* xs, const double* ys, const double* zs, int count,
                         window::Fill fill) = 0;
    virtual void set_pen_color(std::uint32_t color) = 0;
    virtual void set_line_style(int style) = 0;
};

// The current graph's pen. Does nothing without a current graph.
PlotPen& graph_pen();

} // namespace fenplot::draw
