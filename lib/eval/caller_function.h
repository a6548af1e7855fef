#pragma once

// How the numerical routines call the functions they work on: a caller's function of one
// real (or an expression evaluator of the same shape), and the ODE derivative function of
// no argument. A call fails when there is no function, when it leaves the library's error
// flag set (an expression that could not be evaluated), or when it returns NaN or an
// infinity; a failed call ends the routine instead of being iterated on.

#include "core/last_error.h"
#include "core/utility.h"

#include <cmath>

namespace fenplot::eval {

using RealFunction1 = double (*)(double);
using RealFunction0 = double (*)();

// Clears the error flag so that an earlier failure does not stop a routine.
// FIXME: the last-error state has no way yet to clear the flag alone; this also clears the
// code and the text.
inline void clear_error_flag() {
    core::ClearError();
}

// f(x) into value; false when the call failed.
inline bool call_function(RealFunction1 f, double x, double& value) {
    if (!f) return false;
    value = core::CallRealFunction1(f, x);
    return !core::error_flag() && std::isfinite(value);
}

} // namespace fenplot::eval
