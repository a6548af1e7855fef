#pragma once

// The curve plots: y = f(x), plane curves (x(t), y(t)) and space curves (x(t), y(t), z(t)),
// given as expression texts or as the caller's own functions, drawn by the curve tracer
// into the current graph. Each makes the given graph current and returns the error code.
// A null graph draws nothing and gives 0.

#include "core/graph_record.h"

#include <cstdint>

namespace fenplot::draw {

using CurveFunction = double (*)(double);

// y = expression(name) for name in from..to (the current expression stays compiled).
std::int16_t draw_expression_curve(core::GraphRecord* graph, const char* text, const char* name,
                                   double from, double to, std::int32_t n, std::uint32_t color,
                                   std::uint8_t option);
// (x(t), y(t)) or, with a z text, (x(t), y(t), z(t)); the component expressions live for
// the call only. z_text null: a plane curve.
std::int16_t draw_expression_curve_xyz(core::GraphRecord* graph, const char* x_text,
                                       const char* y_text, const char* z_text, const char* name,
                                       double from, double to, std::int32_t n, std::uint32_t color,
                                       std::uint8_t option);
// y = function(x). A null function is bad data (20804).
std::int16_t draw_function_curve(core::GraphRecord* graph, CurveFunction function, double from,
                                 double to, std::int32_t n, std::uint32_t color,
                                 std::uint8_t option);
// The procedure writes the point into *x, *y (and *z) and returns nonzero for a point that
// may be joined. Before each call *x = t, *y = 0 and z = the 2D plane height. z null: a
// plane curve. A null procedure, x or y is bad data (20804).
std::int16_t draw_procedure_curve(core::GraphRecord* graph, CurveFunction procedure, double* x,
                                  double* y, double* z, double from, double to, std::int32_t n,
                                  std::uint32_t color, std::uint8_t option);

} // namespace fenplot::draw
