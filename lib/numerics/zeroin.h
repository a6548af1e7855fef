#pragma once

// Brent's zero finder: a root of f in [ax, bx] by bisection, secant steps and inverse
// quadratic interpolation (R. P. Brent, Algorithms for Minimization without Derivatives,
// Prentice-Hall 1973, chapter 4).

#include "numerics/caller_function.h"

namespace fenplot::numerics {

// Machine precision of the zero finder and (through its square root) of the minimiser.
constexpr double numerics_epsilon = 1.2E-16;
// Iterations after which the root finder and the minimiser give up.
constexpr int numerics_iteration_limit = 100;

// A root of f between ax and bx, where f(ax) and f(bx) must not have the same sign; the
// final bracket around it is at most 2.4E-16 * |root| + |tol| wide. Returns at once (with 0) while
// the library's error flag is set. Failures are recorded as numerics messages: 1 a failed call of f
// (result 0), 2 f(ax) and f(bx) of the same sign (result 0), 14 no convergence after 100 iterations
// (result: the last estimate).
double zeroin(double ax, double bx, double tol, RealFunction1 f);

} // namespace fenplot::numerics
