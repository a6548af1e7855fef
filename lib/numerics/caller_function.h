#pragma once

// How the numerical routines call the functions they work on: a caller's function of one
// real (or an expression evaluator of the same shape), and the ODE derivative function of
// no argument. A call fails when there is no function, when it leaves the library's error
// flag set (an expression that could not be evaluated), or when it gives NaN or an
// infinity; a failed call ends the routine instead of being iterated on.

#include "core/last_error.h"
#include "core/utility.h"

#include <cmath>

namespace fenplot::numerics {

using RealFunction1 = double (*)(double);
using RealFunction0 = double (*)();

// f(x) into value; false when the call failed.
inline bool call_function(RealFunction1 f, double x, double& value) {
    if (!f) return false;
    value = core::CallRealFunction1(f, x);
    return !core::error_flag() && std::isfinite(value);
}

// The derivative function, which puts n derivatives into dy; false when the call failed.
inline bool call_derivatives(RealFunction0 f, const double* dy, int n) {
    if (!f) return false;
    core::CallRealFunction0(f);
    if (core::error_flag()) return false;
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(dy[i])) return false;
    return true;
}

} // namespace fenplot::numerics
