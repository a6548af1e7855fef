#pragma once

// The library's arc sine, inline so that the expression evaluator gives the same bits as
// the ARCSIN export (the fuzz build links the evaluator without the utility routines).

#include <cfloat>
#include <cmath>
#include <numbers>

namespace fenplot::core {

// Beyond this magnitude an argument counts as +-1 (1 - 1.2e-16, kept unrounded).
inline constexpr long double arc_sine_unit_limit = 0.99999999999999988L;

// Arc sine; arguments beyond +-1 count as +-1 and
// NaN gives 0.
inline double arc_sine_of(double x) {
    if (std::isnan(x)) return 0.0;
    if (std::fabs((long double)x) > arc_sine_unit_limit)
        return x > 0 ? std::numbers::pi / 2 : -std::numbers::pi / 2;
    // The C library's arc sine is within 1 ulp, as arc tangents in extended precision are,
    // at a twentieth of their time.
    return std::asin(x);
}

} // namespace fenplot::core
