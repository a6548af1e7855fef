#pragma once

// A function given on a rectangular grid, as the contour and surface drawers read it.

#include <cstddef>
#include <cstdint>
#include <span>

namespace fenplot::draw {

struct GridData {
    std::span<const double> x; // nx values, non-decreasing
    std::span<const double> y; // ny values, non-decreasing
    // ny rows of nx values: row i holds the values along x at y[i] and starts
    // row_stride values after row i - 1 (0 stands for nx; negative: rows run backwards
    // through memory).
    const double* values = nullptr;
    std::ptrdiff_t row_stride = 0;

    std::size_t nx() const { return x.size(); }
    std::size_t ny() const { return y.size(); }
    std::ptrdiff_t stride() const { return row_stride ? row_stride : std::ptrdiff_t(x.size()); }
    const double* row(std::size_t i) const { return values + std::ptrdiff_t(i) * stride(); }
    // 0-based x index j and y index i.
    double value(std::size_t j, std::size_t i) const { return row(i)[j]; }
};

// Result of the axis check: 0, 2 for fewer than two values, 6 for a decrease.
int axis_check(std::span<const double> values);

// Whether every value is finite (NaN or infinite values never reach a window coordinate).
bool all_finite(std::span<const double> values);

} // namespace fenplot::draw
