#pragma once

// Scale computation: turns the VzGrap settings of a graph into its scale state (axis ends,
// crossing, steps, pixels per unit, projection coefficients, window offsets).

#include "core/grap_settings.h"

#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace fenplot::core {
struct GraphRecord;
}

namespace fenplot::grap {

constexpr std::int16_t bad_intervals_code = 10602;
constexpr const char* bad_intervals_text = "Bad number of intervals";
constexpr std::int16_t bad_range_code = 10603;
constexpr const char* bad_range_text = "Bad axis range";
constexpr std::int16_t no_plot_area_code = 10604;

// On the current graph (does nothing when there is none).
void SetScales();

// On the given graph. Range and interval problems are repaired and recorded (10602, 10603,
// 10604). A range that leaves no usable scale (equal ends far from zero, non-finite values,
// pixels per unit that are not positive) is reported and the scale state and the linear flag
// are left as they were; the result says whether the scale state was written.
bool SetScales(core::GraphRecord& graph);

// Round to nearest, halves to even, without leaving double (so NaN and huge values are safe).
// Inline, for it runs for every point drawn: below 2^52 the sum with 2^52 rounds to a whole
// number by the hardware's own nearest-even rounding (exact: 0.49999999999999994 stays
// below a half); from 2^52 on every double is whole already. The sign is the value's, as
// std::round keeps it (-0.3 gives -0).
inline double round_half_even(double v) {
    constexpr double whole = 4503599627370496.0; // 2^52
    if (!(std::fabs(v) < whole)) return v;       // whole, infinite or NaN
    const double rounded = v >= 0 ? (v + whole) - whole : (v - whole) + whole;
    return std::copysign(rounded, v);
}

// round_half_even as a whole number, for |v| < 2^31: one conversion in the processor's
// nearest-even rounding, the same rounding the sum above relies on.
inline std::int32_t round_half_even_to_int(double v) {
#if defined(__SSE2__)
    return _mm_cvtsd_si32(_mm_set_sd(v));
#else
    return std::int32_t(round_half_even(v));
#endif
}

// A pip step for n intervals over low..high: Exact the width of an interval, OneTwoFive that
// width rounded to 1, 2, 5 or 10 times a power of ten.
enum class StepRounding { Exact, OneTwoFive };
double NiceStep(int n, double low, double high, StepRounding rounding);

// Axis ends and crossing rounded to whole steps.
struct Ends {
    double crossing = 0;
    double low_end = 0;
    double high_end = 0;
    double step = 0;
    // False when low >= high or step <= 0 ("set_ends para invalid" reported); the other
    // fields are then not meaningful.
    bool valid = true;
};
// forced: the crossing goes to the low end's multiple of the step.
Ends SetEnds(double origin, double low, double high, double step, bool logarithmic, bool forced);

// The plot area of a graph, in window pixels, both corners included: inside the margins,
// or the whole window along a direction where they leave no room (no_room; SetScales then
// records 10604). What SetScales scales to, from the margins it leaves.
struct PlotArea {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    bool no_room = false;
};
PlotArea plot_area(const core::GraphRecord& graph);

} // namespace fenplot::grap
