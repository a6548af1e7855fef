#pragma once

// The projection between user coordinates and window pixels, from the scale state that
// SetScales computed. Every drawing in user coordinates goes through here.

#include "core/grap_settings.h"

#include <cstdint>

namespace fenplot::grap {

// Window coordinates are kept within this limit before they are rounded.
constexpr double clip_limit = 30000.0;

// Extended logarithm: log(v) above a tiny threshold, and continued downwards below it, so
// zero and negative values map to very large negative positions instead of failing.
double ExtendedLog10(double v);
double ExtendedLn(double v);

// Logarithmic x for scale types 3..6, logarithmic y for 1, 2, 5, 6; base 10 for odd types.
inline bool x_logarithmic(int scale_type) {
    return scale_type >= 3 && scale_type <= 6;
}
inline bool y_logarithmic(int scale_type) {
    return scale_type == 1 || scale_type == 2 || scale_type == 5 || scale_type == 6;
}
// A value on a logarithmic axis of the scale type, in the base of that type.
inline double log_of_scale_type(double v, int scale_type) {
    return scale_type % 2 == 1 ? ExtendedLog10(v) : ExtendedLn(v);
}

// On the current graph (0 when there is none).
double ProjectX(double x, double y, double z);
double ProjectY(double x, double y, double z);
// At the 2D plane height.
double ProjectX2(double x, double y);
double ProjectY2(double x, double y);
// -30000 < X < 30000 and -30000 < Y < 30000 (false for NaN).
inline bool InsideClipLimit(double window_x, double window_y) {
    return -clip_limit < window_x && window_x < clip_limit && -clip_limit < window_y &&
           window_y < clip_limit;
}

// The same on a given settings record. The `raw` forms leave out the window offsets.
// Inline, for they run for every point drawn.

// Keeps a point on an axis from sitting exactly on a pixel boundary.
constexpr double fixed_term = 1.2e-11;

struct Deltas {
    double x, y, z;
};
// Differences from the crossing, in transformed units on logarithmic axes.
Deltas logarithmic_deltas(const GrapSettings& settings, double x, double y, double z);
inline Deltas deltas(const GrapSettings& settings, double x, double y, double z) {
    if (!settings.linear) return logarithmic_deltas(settings, x, y, z);
    const ScaleState& s = settings.scale;
    return {x - s.crossing[axis_x], y - s.crossing[axis_y], z - s.crossing[axis_z]};
}

// X = dx sx c1 + dy sy c2 + e
inline double project_x_raw(const GrapSettings& settings, double x, double y, double z) {
    const ScaleState& s = settings.scale;
    const Deltas d = deltas(settings, x, y, z);
    return d.x * s.sx * s.c1 + d.y * s.sy * s.c2 + fixed_term;
}

// Y = -dx sx c3 - dy sy c4 - dz sz c5 + e (window y grows downwards)
inline double project_y_raw(const GrapSettings& settings, double x, double y, double z) {
    const ScaleState& s = settings.scale;
    const Deltas d = deltas(settings, x, y, z);
    return -d.x * s.sx * s.c3 - d.y * s.sy * s.c4 - d.z * s.sz * s.c5 + fixed_term;
}

inline double ProjectX(const GrapSettings& settings, double x, double y, double z) {
    return project_x_raw(settings, x, y, z) + settings.scale.offset_x;
}

inline double ProjectY(const GrapSettings& settings, double x, double y, double z) {
    return project_y_raw(settings, x, y, z) + settings.scale.offset_y;
}

// Clamps to the clip limit and rounds to the nearest integer, halves to even. NaN gives the
// upper limit, so it lands outside every window.
std::int16_t to_window_coordinate(double v);

// Window pixel back to user x and y on the plane z = crossing z (linear relation whatever
// the scale type). A degenerate projection gives the crossing.
double window_to_user_x(const GrapSettings& settings, double window_x, double window_y);
double window_to_user_y(const GrapSettings& settings, double window_x, double window_y);

// Projection coefficients c1..c5 from the view angles and the pixels per unit.
void compute_view_correction(GrapSettings& settings);

} // namespace fenplot::grap
