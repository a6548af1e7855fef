#pragma once

// Romberg integration: the trapezoidal rule with n successive halvings of the step,
// extrapolated to step 0 by Richardson's scheme T(j-1) = (4^i T(j) - T(j-1)) / (4^i - 1).

#include "numerics/caller_function.h"

#include <cstdint>

namespace fenplot::numerics {

// The most halvings the integrator makes: 2^30 + 1 calls of f.
constexpr int romberg_max_halvings = 30;

// The integral of f from a to b with n halvings (2^n + 1 calls of f); b < a integrates
// from b to a and negates the result. *error_estimate (when not null) receives
// 2E-10 * max |f| at the inner points + |change of the result in the last extrapolation|.
// Clears the library's error flag first. Failures are recorded as numerics messages,
// with result 0: 6 for n < 1, 10 for n > 30 and 3 for an end or a width that is not
// finite (the estimate is not written, f is not called), 7 when the table does not fit
// the heap, 1 for a failed call of f, and 3 again when a trapezoidal sum or the
// extrapolated estimate leaves the doubles (the integral is too large for them). An empty
// interval integrates to 0 whatever the values of f.
double romberg(double a, double b, std::int16_t n, RealFunction1 f, double* error_estimate);

} // namespace fenplot::numerics
