#pragma once

// The samplers: an expression of one, two or three variables evaluated on an even grid
// into the caller's arrays. They compile with the parameter list of the graph they are
// given (a plot samples with its graph's parameters), or with none for null.

#include "arrays/real_array.h"

#include <cstddef>
#include <cstdint>

namespace fenplot::core {
struct GraphRecord;
}

namespace fenplot::draw {

// One axis of a grid: n values from..to, the step (to - from) / (n - 1) accumulated by
// addition. A single value lies at from.
struct GridAxis {
    double from = 0;
    double to = 0;
    std::int32_t n = 0;
    double step() const { return n > 1 ? (to - from) / double(n - 1) : 0.0; }
};

// Samples the compiled current expression on raw storage (no array check, no compile):
// axis values into xs, ys, zs (null: not wanted) and the values into values with the
// strides given in elements (the last axis runs fastest). Evaluation errors leave 0 in
// their element and the code of the last failing point in the last-error state.
void sample_current_expression1(const GridAxis& x, double* xs, double* values);
void sample_current_expression2(const GridAxis& x, const GridAxis& y, double* xs, double* ys,
                                double* values, std::ptrdiff_t x_stride);
void sample_current_expression3(const GridAxis& x, const GridAxis& y, const GridAxis& z, double* xs,
                                double* ys, double* zs, double* values, std::ptrdiff_t x_stride,
                                std::ptrdiff_t y_stride);

// The samplers behind the exports: the array check (a nonzero code returned, not
// recorded), the compile (its code returned), then sampling. The result is the code of
// the last failing evaluation, or 0. Counts <= 0 sample nothing.
std::int16_t sample_function1(core::GraphRecord* parameters, const char* text, const char* x_name,
                              double x_from, double x_to, arrays::RealArray* x,
                              arrays::RealArray* values, int n);
std::int16_t sample_function2(core::GraphRecord* parameters, const char* text, const char* x_name,
                              const char* y_name, double x_from, double x_to, double y_from,
                              double y_to, arrays::RealArray* x, arrays::RealArray* y,
                              arrays::RealArray* values, int nx, int ny);
std::int16_t sample_function3(core::GraphRecord* parameters, const char* text, const char* x_name,
                              const char* y_name, const char* z_name, double x_from, double x_to,
                              double y_from, double y_to, double z_from, double z_to,
                              arrays::RealArray* x, arrays::RealArray* y, arrays::RealArray* z,
                              arrays::RealArray* values, int nx, int ny, int nz);

} // namespace fenplot::draw
