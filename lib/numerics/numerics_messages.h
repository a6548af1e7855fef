#pragma once

// The message table of the numerical routines (root finder, minimiser, integrator, ODE
// step, Fourier transform). A message m is recorded in the last-error state with code
// 20900 + m and its text; the routines report this way and never return a code.

#include <cstdint>
#include <string_view>

namespace fenplot::numerics {

enum class NumericsMessage : std::int16_t {
    FunctionEvaluation = 1, // a call of the function failed (error flag set, NaN or Inf)
    SameSign = 2,           // the root finder's end values have the same sign
    BadInterval = 3,        // the minimiser's interval is empty or reversed
    SplinePoints = 4,       // kept for the numbering; not raised
    SplineAbscissae = 5,    // kept for the numbering; not raised
    HalveOnce = 6,          // the integrator needs at least one halving
    HeapSpace = 7,          // the integrator's table does not fit the heap
    NegativeTolerance = 8,  // an ODE tolerance is negative
    OrderTooSmall = 9,      // an ODE system of fewer than 1 equation
    OrderTooLarge = 10,     // more than 30 ODE equations or integrator halvings
    TimeStep = 11,          // the ODE step to try is not a finite number
    MinimumTimeStep = 12,   // the smallest ODE step is not positive
    PowerOfTwo = 13,        // the transform's power of 2 is out of range
    NoConvergence = 14,     // 100 iterations did not meet the tolerance
};

constexpr std::int16_t numerics_code_base = 20900;

// Records code 20900 + m with the text of message m. For an m outside the table the code is
// recorded and the message text is left as it was.
void RecordNumericsMessage(int m);
inline void RecordNumericsMessage(NumericsMessage message) {
    RecordNumericsMessage(int(message));
}

} // namespace fenplot::numerics
