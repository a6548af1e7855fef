#include "grap/projection.h"

#include "core/current_graph.h"
#include "core/graph_record.h"
#include "grap/scales.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace fenplot::grap {

namespace {

// Below this the logarithm is continued so that it keeps decreasing.
constexpr double log_threshold = 5e-324;

double sgn(double v) {
    return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0);
}

const GrapSettings* current_settings() {
    core::GraphRecord* graph = core::current_graph();
    return graph ? &graph->grap : nullptr;
}

} // namespace

// L(v) = log v for v > t, else 2 log t - log(|v| + t): continuous at t, decreasing below.
double ExtendedLog10(double v) {
    if (v > log_threshold) return std::log10(v);
    return 2 * std::log10(log_threshold) - std::log10(std::fabs(v) + log_threshold);
}

double ExtendedLn(double v) {
    if (v > log_threshold) return std::log(v);
    return 2 * std::log(log_threshold) - std::log(std::fabs(v) + log_threshold);
}

Deltas logarithmic_deltas(const GrapSettings& settings, double x, double y, double z) {
    const ScaleState& s = settings.scale;
    Deltas d{x - s.crossing[axis_x], y - s.crossing[axis_y], z - s.crossing[axis_z]};
    const int type = settings.scale_type;
    if (x_logarithmic(type))
        d.x = log_of_scale_type(x, type) - log_of_scale_type(s.crossing[axis_x], type);
    if (y_logarithmic(type))
        d.y = log_of_scale_type(y, type) - log_of_scale_type(s.crossing[axis_y], type);
    return d;
}

double ProjectX(double x, double y, double z) {
    const GrapSettings* settings = current_settings();
    return settings ? ProjectX(*settings, x, y, z) : 0.0;
}

double ProjectY(double x, double y, double z) {
    const GrapSettings* settings = current_settings();
    return settings ? ProjectY(*settings, x, y, z) : 0.0;
}

double ProjectX2(double x, double y) {
    const GrapSettings* settings = current_settings();
    return settings ? ProjectX(*settings, x, y, settings->plane_height) : 0.0;
}

double ProjectY2(double x, double y) {
    const GrapSettings* settings = current_settings();
    return settings ? ProjectY(*settings, x, y, settings->plane_height) : 0.0;
}

std::int16_t to_window_coordinate(double v) {
    if (std::isnan(v)) return std::int16_t(clip_limit);
    return std::int16_t(round_half_even_to_int(std::clamp(v, -clip_limit, clip_limit)));
}

// Solves the linear projection for the plane z = z0:
//   det = sx sy (c2 c3 - c1 c4)
//   x = (-c4 sy dX - c2 sy dY) / det + x0,  y = (c3 sx dX + c1 sx dY) / det + y0
double window_to_user_x(const GrapSettings& settings, double window_x, double window_y) {
    const ScaleState& s = settings.scale;
    const double det = s.sx * s.sy * (s.c2 * s.c3 - s.c1 * s.c4);
    if (det == 0 || !std::isfinite(det)) return s.crossing[axis_x];
    const double dX = window_x - s.offset_x;
    const double dY = window_y - s.offset_y;
    return (-s.c4 * s.sy * dX - s.c2 * s.sy * dY) / det + s.crossing[axis_x];
}

double window_to_user_y(const GrapSettings& settings, double window_x, double window_y) {
    const ScaleState& s = settings.scale;
    const double det = s.sx * s.sy * (s.c2 * s.c3 - s.c1 * s.c4);
    if (det == 0 || !std::isfinite(det)) return s.crossing[axis_y];
    const double dX = window_x - s.offset_x;
    const double dY = window_y - s.offset_y;
    return (s.c3 * s.sx * dX + s.c1 * s.sx * dY) / det + s.crossing[axis_y];
}

// Corrects the view angles so that they are the apparent angles of the drawn box when the
// axes have different pixels per unit, then forms the coefficients:
//   c1 = -sin b', c2 = cos b', c3 = -cos a' cos b', c4 = -cos a' sin b', c5 = sin a'
void compute_view_correction(GrapSettings& settings) {
    ScaleState& s = settings.scale;
    const double a = settings.elevation;
    const double b = settings.azimuth;
    constexpr double pi = std::numbers::pi;

    double b_corrected = b;
    if (std::cos(b) != 0) {
        b_corrected = std::atan(std::tan(b) * s.sy / s.sx);
        if (std::cos(b) < 0) b_corrected += sgn(b) * pi;
    }
    double a_corrected = a;
    if (std::cos(a) != 0) {
        if (std::cos(b_corrected) == 0)
            a_corrected = std::atan(std::tan(a) * s.sy / s.sz);
        else
            a_corrected =
                std::atan(std::tan(a) * s.sx * std::cos(b) / (std::cos(b_corrected) * s.sz));
        if (std::cos(a) < 0) a_corrected += sgn(a) * pi;
    }
    s.c1 = -std::sin(b_corrected);
    s.c2 = std::cos(b_corrected);
    s.c3 = -std::cos(a_corrected) * std::cos(b_corrected);
    s.c4 = std::cos(a_corrected) * s.c1;
    s.c5 = std::sin(a_corrected);
}

} // namespace fenplot::grap
