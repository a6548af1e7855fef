#pragma once

// The library's arc sine, inline so that the expression evaluator gives the same bits as
// the ARCSIN export (the fuzz build links the evaluator without the utility routines).

#include <cfloat>
#include <cmath>
#include <numbers>

namespace fenplot::core {

// Beyond this magnitude an argument counts as +-1 (1 - 1.2e-16, kept unrounded).
inline constexpr long double arc_sine_unit_limit = 0.99999999999999988L;

// Arc sine by arc tangents in extended precision; arguments beyond +-1 count as +-1 and
// NaN gives 0.
inline double arc_sine_of(double x) {
    if (std::isnan(x)) return 0.0;
    constexpr long double pi_l = std::numbers::pi_v<long double>;
    long double v = x;
    if (std::fabs(v) > arc_sine_unit_limit)
        return x > 0 ? std::numbers::pi / 2 : -std::numbers::pi / 2;
    long double root = std::sqrt(1.0L - v * v);
    long double result;
    if (v > 0.5L) {
        result = pi_l / 2 - std::atan(root / v);
    } else if (v > -0.5L) {
        result = std::atan(v / root);
    } else {
        result = -pi_l / 2 - std::atan(root / v);
    }
    return double(result);
}

} // namespace fenplot::core
