#pragma once

// Drawing in user coordinates on the current graph: the pen that moves and draws in two and
// three dimensions, graph labels, plot symbols, cross-wires, error bars and polygons. Every
// point goes through the projection of the last SetScales; window coordinates are kept
// within the clip limit before they become pixels. Without a current graph nothing happens.

#include "window/primitives.h"

#include <cstdint>
#include <string_view>

namespace fenplot::grap {

constexpr std::int16_t polygon_room_code = 10601;
constexpr const char* polygon_room_text = "Not enough room for local array";

// Pen := point, no drawing.
void PenMoveTo3(double x, double y, double z);
// Clipped line from the pen to the point; pen := point. A segment with both ends outside
// the clip limit (or an end that does not project to a finite window point) is not drawn.
void PenDrawTo3(double x, double y, double z);
// At the 2D plane height.
void PenMoveTo(double x, double y);
void PenDrawTo(double x, double y);
// Relative to the pen's own x, y, z.
void PenMoveRel3(double dx, double dy, double dz);
void PenDrawRel3(double dx, double dy, double dz);

// The line between two window points, clipped to the square of the clip limit and drawn in
// the current pen. Non-finite ends draw nothing.
void clipped_line(double x1, double y1, double x2, double y2);

// Symbol codes 0..9 (0 none, 1 dot, 2 plus, 3 cross, 4 square, 5 triangle, 6 circle,
// 7 filled square, 8 filled triangle, 9 filled circle), size graph parameter 137. Other
// codes report "wrong symbol constant". A point outside the clip limit draws nothing.
void PlotSymbol3(double x, double y, double z, int symbol);
void PlotSymbol(double x, double y, int symbol);

// Axis-parallel lines through the point from each axis' low end to its high end.
void CrossWires(double x, double y);
void CrossWires3(double x, double y, double z);

// Text at the projected point plus the graph-label offsets (graph parameters 11, 12), in
// the current font, justification and colour; at most 255 characters.
void GraphLabel3(double x, double y, double z, std::string_view text);
void GraphLabel(double x, double y, std::string_view text);

// Symmetric error bar of half-lengths dx, dy (plane only) with end caps of the symbol size,
// then the symbol.
void ErrorBar(double x, double y, double dx, double dy, int symbol);

// Polygon through count points taken at indices 0, stride, 2 stride, ... of the arrays (zs
// ignored in dimension 2, where the 2D plane height is used). Vertices outside the clip
// limit are dropped. Outline: an open polyline; filled: a filled polygon. False, with
// 10601 recorded, when there is no room for the window points (nothing is drawn).
bool DrawUserPolygon(const double* xs, const double* ys, const double* zs, int count, int stride,
                     int dimension, window::Fill fill);

} // namespace fenplot::grap
