/*
 * Tabulates a formula over a line, a plane grid or a space grid, writing the axis values and
 * results into the caller's arrays. Each sample_function call checks its arrays, compiles the text
 * as the current expression, runs the matching sample_current_expression and returns the
 * last-error code. The samplers take no expression argument, so the right one must have been
 * compiled before they are called. They fill the axes in full first, then gather points into
 * blocks, evaluate each block and store its results, with the last axis varying fastest.
 */
#include "draw/samplers.h"

#include "core/last_error.h"
#include "draw/plot_services.h"
#include "eval/block_evaluator.h"
#include "eval/expression.h"

#include <algorithm>
#include <array>

namespace fenplot::draw {

namespace {

// Points per evaluated block.
constexpr std::int32_t chunk = std::int32_t(eval::block_lanes) * 4;

// The axis values, the step accumulated by addition.
void fill_axis(const GridAxis& axis, double* out) {
    const double step = axis.step();
    double t = axis.from;
    // Rounding builds up along the axis: the last value is the result of n - 1 additions and can
    // differ in its last digits from from + (n - 1) * step.
    for (std::int32_t i = 0; i < axis.n; ++i) {
        out[i] = t;
        t += step;
    }
}

// Compiles the text with the parameter list of `parameters` (null: none) as the
// current expression; false with the compile's code in the last-error state.
bool compile_for_sampling(core::GraphRecord* parameters, const char* text, const char* x_name,
                          const char* y_name, const char* z_name) {
    // The sample_function calls return the last-error code when they finish, so an error left by
    // earlier work would otherwise be reported as theirs.
    core::ClearError();
    return eval::CompileCurrentExpression(parameters, text, x_name, y_name, z_name);
}

double* elements(arrays::RealArray* a) {
    return a->elements;
}

} // namespace

// With no points, nothing is written, not even the axis. After an interruption xs is complete, but
// values is filled only up to the end of the last evaluated block; the rest keeps its former
// contents.
void sample_current_expression1(const GridAxis& x, double* xs, double* values) {
    if (x.n <= 0) return;
    fill_axis(x, xs);
    std::array<std::int16_t, chunk> codes;
    for (std::int32_t start = 0; start < x.n; start += chunk) {
        const std::int32_t count = std::min(chunk, x.n - start);
        eval::EvaluateBlockAtX(xs + start, std::size_t(count), values + start, codes.data());
        if (interruption_poll()) return;
    }
}

// The grids go to the evaluator in blocks of `chunk` points taken row after row across
// the rows, so that a short row does not cost a whole block (the block evaluator runs all
// its lanes whatever the count). The results land where the strides say; each block
// ends with one look at the interruption poll.
void sample_current_expression2(const GridAxis& x, const GridAxis& y, double* xs, double* ys,
                                double* values, std::ptrdiff_t x_stride) {
    if (x.n <= 0 || y.n <= 0) return;
    fill_axis(x, xs);
    fill_axis(y, ys);
    std::array<double, chunk> point_x, point_y, results;
    std::array<std::int16_t, chunk> codes;
    // Counted in 64 bits because the product can pass the int range: 50000 by 50000 points make
    // 2500000000.
    const std::int64_t total = std::int64_t(x.n) * y.n;
    std::int32_t i = 0, j = 0; // the first point of the block
    for (std::int64_t start = 0; start < total; start += chunk) {
        const std::int32_t count = std::int32_t(std::min<std::int64_t>(chunk, total - start));
        // The block's points row piece by row piece: x fixed, y along the row.
        for (std::int32_t k = 0, ii = i, jj = j; k < count; ii++, jj = 0) {
            // A piece ends with the row or the block, whichever comes first. If a block held 16
            // points and y.n were 5, the first block would take pieces of 5, 5, 5 and 1, and the
            // next would start at i = 3, j = 1 with a piece of 4. The copies ii and jj do the
            // walking here, since i and j must still mark the block's start when the results are
            // stored.
            const std::int32_t n = std::min(count - k, y.n - jj);
            std::fill_n(point_x.data() + k, n, xs[ii]);
            std::copy_n(ys + jj, n, point_y.data() + k);
            k += n;
        }
        eval::EvaluateBlockAtXY(point_x.data(), point_y.data(), std::size_t(count), results.data(),
                                codes.data());
        for (std::int32_t k = 0; k < count;) {
            const std::int32_t n = std::min(count - k, y.n - j);
            std::copy_n(results.data() + k, n, values + i * x_stride + j);
            k += n;
            j += n;
            // Moving on at the row's end keeps j below y.n; left at y.n, the next piece would have
            // length 0 and the loop would not end.
            if (j == y.n) j = 0, ++i;
        }
        if (interruption_poll()) return;
    }
}

void sample_current_expression3(const GridAxis& x, const GridAxis& y, const GridAxis& z, double* xs,
                                double* ys, double* zs, double* values, std::ptrdiff_t x_stride,
                                std::ptrdiff_t y_stride) {
    if (x.n <= 0 || y.n <= 0 || z.n <= 0) return;
    fill_axis(x, xs);
    fill_axis(y, ys);
    fill_axis(z, zs);
    std::array<double, chunk> point_x, point_y, point_z, results;
    std::array<std::int16_t, chunk> codes;
    const std::int64_t total = std::int64_t(x.n) * y.n * z.n;
    std::int32_t i = 0, j = 0, l = 0; // the first point of the block
    // Steps to the next point with z fastest: for y.n = 2 and z.n = 3, (0, 0, 2) goes to (0, 1, 0)
    // and (0, 1, 2) to (1, 0, 0). The gathering loop steps copies, the storing loop the real
    // indices, so both visit the same points in the same order.
    auto advance = [&](std::int32_t& ii, std::int32_t& jj, std::int32_t& ll) {
        if (++ll < z.n) return;
        ll = 0;
        if (++jj < y.n) return;
        jj = 0;
        ++ii;
    };
    for (std::int64_t start = 0; start < total; start += chunk) {
        const std::int32_t count = std::int32_t(std::min<std::int64_t>(chunk, total - start));
        for (std::int32_t k = 0, ii = i, jj = j, ll = l; k < count; ++k) {
            point_x[std::size_t(k)] = xs[ii];
            point_y[std::size_t(k)] = ys[jj];
            point_z[std::size_t(k)] = zs[ll];
            advance(ii, jj, ll);
        }
        eval::EvaluateBlockAtXYZ(point_x.data(), point_y.data(), point_z.data(), std::size_t(count),
                                 results.data(), codes.data());
        for (std::int32_t k = 0; k < count; ++k) {
            values[i * x_stride + j * y_stride + l] = results[std::size_t(k)];
            advance(i, j, l);
        }
        if (interruption_poll()) return;
    }
}

std::int16_t sample_function1(core::GraphRecord* parameters, const char* text, const char* x_name,
                              double x_from, double x_to, arrays::RealArray* x,
                              arrays::RealArray* values, int n) {
    // A nonzero check code returns before the compile, leaving the current expression and the
    // arrays as they were.
    if (std::int16_t code = CheckArrays(x, nullptr, nullptr, values, n, 0, 0, 1)) return code;
    if (!compile_for_sampling(parameters, text, x_name, "", "")) return core::error_code();
    sample_current_expression1({x_from, x_to, n}, elements(x), elements(values));
    return core::error_code();
}

std::int16_t sample_function2(core::GraphRecord* parameters, const char* text, const char* x_name,
                              const char* y_name, double x_from, double x_to, double y_from,
                              double y_to, arrays::RealArray* x, arrays::RealArray* y,
                              arrays::RealArray* values, int nx, int ny) {
    if (std::int16_t code = CheckArrays(x, y, nullptr, values, nx, ny, 0, 2)) return code;
    if (!compile_for_sampling(parameters, text, x_name, y_name, "")) return core::error_code();
    // The row stride comes from the array, not from ny, so the array may have longer rows than the
    // grid: with plane_size 10 and ny = 4, node (2, 3) lands at 23 and the last six elements of
    // each row stay untouched.
    sample_current_expression2({x_from, x_to, nx}, {y_from, y_to, ny}, elements(x), elements(y),
                               elements(values), values->plane_size);
    return core::error_code();
}

std::int16_t sample_function3(core::GraphRecord* parameters, const char* text, const char* x_name,
                              const char* y_name, const char* z_name, double x_from, double x_to,
                              double y_from, double y_to, double z_from, double z_to,
                              arrays::RealArray* x, arrays::RealArray* y, arrays::RealArray* z,
                              arrays::RealArray* values, int nx, int ny, int nz) {
    if (std::int16_t code = CheckArrays(x, y, z, values, nx, ny, nz, 3)) return code;
    if (!compile_for_sampling(parameters, text, x_name, y_name, z_name)) return core::error_code();
    sample_current_expression3({x_from, x_to, nx}, {y_from, y_to, ny}, {z_from, z_to, nz},
                               elements(x), elements(y), elements(z), elements(values),
                               values->plane_size, values->size3);
    return core::error_code();
}

} // namespace fenplot::draw
