#pragma once

// One adaptive step of the Runge-Kutta-Fehlberg 4(5) pair on y' = f(t, y) (E. Fehlberg,
// NASA TR R-287, 1968, formula 2 of table III), with the fifth-order solution carried on.

#include "numerics/caller_function.h"

#include <cstdint>

namespace fenplot::numerics {

// Systems of more equations are refused.
constexpr int rkf_max_order = 30;

// One step of n equations from (t, y[0..n-1]), trying step h first. derivatives() reads t
// and y through its own references and writes y'(t) into dy[0..n-1]; it is called with t and
// y set to each stage's values. A step is accepted when every component's error estimate
// per unit of t is within relative_tolerance * |y| + absolute_tolerance; otherwise h is
// halved and the step tried again, until |h| < hmin (then t and y are as before, made is
// false and h stays halved). counter governs doubling: it is decremented on acceptance,
// doubled on each rejection, and an even counter with a ratio of tolerance to error above
// 32 doubles h for the next step (and halves counter), up to the largest finite step. A
// step whose end t + h is not finite is halved like a rejected one.
// Refusals (numerics messages, nothing changed): 9 n < 1, 10 n > 30, 12 hmin not positive,
// 8 a negative or NaN tolerance, 11 h zero or not a finite number. A failed call of derivatives()
// records message 1 and ends the step with t and y at that stage's values.
void rkf(int n, double absolute_tolerance, double relative_tolerance, double& t, double& h,
         double hmin, RealFunction0 derivatives, double* y, double* dy, std::int16_t& counter,
         bool& made);

} // namespace fenplot::numerics
