#pragma once

// The furniture of a graph on the current graph, from the scale state of the last
// SetScales: window border, axes with major and minor pips, the axis-end box, the grid and
// the numbers along the axes. Axis lines go through the pen of grap/user_drawing.h, pips
// and numbers straight to the window primitives and text output.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fenplot::grap {

void DrawBorder();
// Grid (when the grid mode asks for it), axis lines by the axis position mode, pips, and
// the stored titles.
void DrawAxes();
// The axis lines and pips of DrawAxes, without grid and titles: drawn again over a plot
// that fills the plot area.
void DrawAxisLines();
// Plane view: the rectangle of the axis ends. Space view: nine edges of the box, leaving
// out the three that meet at the corner farthest from the viewer.
void DrawBox();
// Plane view only: main grid lines at the steps, with fine lines between them in grid
// mode 2.
void DrawGrid();
// Numbers along the axes, kept clear of the axes, the window edges and each other.
void LabelAxes();

// Axis 0, 1, 2 (x, y, z) from its low end to its high end through the crossing, moved to
// the box edge in axis position mode 3, with its orientation in the window.
struct AxisLine {
    double start[3] = {};
    double end[3] = {};
    bool horizontal = false;
    bool vertical = false;
    bool valid = true; // false after "wrong switch"
};
AxisLine axis_line(int axis);

// How numbers of an axis are written: L characters with `decimals` places; values are
// multiplied by 10^k and the last number gets "E" and the suffix.
struct NumberLayout {
    int width = 0;
    int decimals = 0;
    int k = 0;
    double scale = 1;
    std::string suffix;
};
// lo < hi and step > 0, all finite.
NumberLayout number_layout(double lo, double hi, double step, int n);

// A seam for tests: called with every axis number and title drawn, and the point it is
// drawn at; `what` is the axis 0..2 of a number or the type 4..7 of a title. The library's
// own definition does nothing and is weak: a test program that defines the function
// receives the texts (tests/grap/axis_texts.h). Nothing else of it is in the library.
void note_axis_text(int what, std::string_view text, int x, int y);

} // namespace fenplot::grap
