#pragma once

// Brent's minimiser without derivatives: a local minimum of f in (ax, bx) by golden-section
// search combined with successive parabolic interpolation (R. P. Brent, Algorithms for
// Minimization without Derivatives, Prentice-Hall 1973, chapter 5).

#include "numerics/caller_function.h"

namespace fenplot::numerics {

// The abscissa of a local minimum of f in (ax, bx), to within about
// 2 * (sqrt(1.2E-16) * |x| + tol / 3). Returns at once (with 0) while the library's error
// flag is set. Failures are recorded as numerics messages: 3 bx <= ax or an end that is NaN
// (result 0), 1 a failed call of f (result 0), 14 no convergence after 100 iterations
// (result: the last estimate). A negative tol is allowed; when it makes the first
// tolerance negative the first step is still a golden-section step.
double find_minimum(double ax, double bx, double tol, RealFunction1 f);

} // namespace fenplot::numerics
