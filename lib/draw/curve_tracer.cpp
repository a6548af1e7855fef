#include "draw/curve_tracer.h"

#include "core/current_graph.h"
#include "core/graph_record.h"
#include "core/last_error.h"
#include "draw/plot_pen.h"
#include "draw/plot_services.h"
#include "window/state_saver.h"
#include "window/style.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fenplot::draw {

namespace {

bool finite(const CurvePoint& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// A point may be joined when its evaluation succeeded, it was not declared invalid and it
// has finite coordinates (a non-finite point has no place in window coordinates).
bool evaluate_point(CurveSource& source, double t, CurvePoint& point) {
    bool valid = source.evaluate(t, point);
    return valid && !core::error_flag() && finite(point);
}

double component(const CurvePoint& p, int c) {
    return c == 0 ? p.x : c == 1 ? p.y : p.z;
}

// Refinement is wanted while the step moves further than the fine threshold in some
// coordinate, unless both ends lie beyond the same edge of the box in some coordinate.
bool wants_refinement(const TracerLimits& limits, const CurvePoint& p0, const CurvePoint& p1) {
    bool long_step = false;
    for (int c = 0; c < 3; ++c) {
        double a = component(p0, c), b = component(p1, c);
        if ((a > limits.box_high[c] && b > limits.box_high[c]) ||
            (a < limits.box_low[c] && b < limits.box_low[c]))
            return false;
        if (std::fabs(b - a) > limits.fine[c]) long_step = true;
    }
    return long_step;
}

bool is_jump(const TracerLimits& limits, const CurvePoint& p0, const CurvePoint& p1) {
    for (int c = 0; c < 3; ++c)
        if (std::fabs(component(p1, c) - component(p0, c)) > limits.jump[c]) return true;
    return false;
}

} // namespace

bool CurveSource::evaluate_samples(double from, double dt, std::int32_t n, double* xs, double* ys,
                                   double* zs, std::uint8_t* marks) {
    double t = from;
    for (std::int32_t i = 0; i < n; ++i) {
        CurvePoint point;
        bool valid = evaluate(t, point);
        if (core::error_flag()) return false;
        if (!valid) point = {};
        marks[i] = valid ? 1 : 0;
        xs[i] = point.x;
        ys[i] = point.y;
        zs[i] = point.z;
        if (interruption_poll()) return false;
        t += dt;
    }
    return true;
}

TracerLimits tracer_limits(const grap::GrapSettings& settings) {
    TracerLimits limits;
    for (int c = 0; c < 3; ++c) {
        double lo = std::min(settings.low[c], settings.high[c]);
        double hi = std::max(settings.low[c], settings.high[c]);
        double span = hi - lo;
        limits.box_low[c] = (5 * lo - hi) / 4;
        limits.box_high[c] = (5 * hi - lo) / 4;
        limits.fine[c] = span / 32;
        limits.jump[c] = span / 4;
    }
    return limits;
}

void draw_samples(const CurveSamples& samples, const TracerLimits& limits, CurveSource& source,
                  CurveSink& sink) {
    if (samples.n < 1) return;
    auto sample = [&](std::int32_t i) {
        return CurvePoint{samples.xs[i], samples.ys[i], samples.zs[i]};
    };
    CurvePoint current = sample(0);
    bool valid = samples.marks[0] != 0;
    bool pen_down = valid;
    if (valid) sink.move_to(current);

    // i: the last sample reached (0-based); t: where the pen is; t_next: sample i + 1.
    double t = samples.from;
    double t_next = samples.from + samples.dt;
    std::int32_t i = 0;
    int passes = 0;
    while (i < samples.n - 1) {
        const CurvePoint p0 = current;
        const bool valid0 = valid;
        const double t0 = t;
        t = t_next;
        current = sample(i + 1);
        valid = samples.marks[i + 1] != 0;

        // Halve the step towards the pen while it is long and inside the box. A step from
        // an invalid point is not refined: that point has no place to refine towards.
        int k = 0;
        bool failed = false;
        while (k < 3 && valid && valid0 && passes < max_passes_per_sample &&
               wants_refinement(limits, p0, current)) {
            double half = t0 + (t - t0) / 2;
            if (half == t0 || half == t) break; // no room left between the two parameters
            t = half;
            valid = evaluate_point(source, t, current);
            ++k;
            if (core::error_flag()) {
                failed = true;
                break;
            }
        }
        if (failed) return; // a failed evaluation ends the drawing here

        if (k == 0) {
            ++i;
            t_next += samples.dt;
            passes = 0;
        } else {
            ++passes;
        }

        if (!valid) {
            pen_down = false;
        } else if (!pen_down) {
            sink.move_to(current); // the line restarts at the first valid point
            pen_down = true;
        } else {
            sink.draw_to(current, is_jump(limits, p0, current));
        }
        if (interruption_poll() || core::error_flag()) return;
    }
}

namespace {

// Draws through the current graph's pen: solid lines, dashed across jumps.
class GraphCurveSink final : public CurveSink {
public:
    void move_to(const CurvePoint& p) override { graph_pen().move_to(p.x, p.y, p.z); }
    void draw_to(const CurvePoint& p, bool dashed) override {
        graph_pen().set_line_style(dashed ? 3 : 1);
        graph_pen().draw_to(p.x, p.y, p.z);
    }
};

} // namespace

std::int16_t trace_curve(int dimension, CurveSource& source, double from, double to, std::int32_t n,
                         std::uint32_t color, std::uint8_t option) {
    GraphCurveSink sink;
    return trace_curve(dimension, source, from, to, n, color, option, sink);
}

std::int16_t trace_curve(int dimension, CurveSource& source, double from, double to, std::int32_t n,
                         std::uint32_t color, std::uint8_t option, CurveSink& sink) {
    core::GraphRecord* graph = core::current_graph();
    if (!graph) return 0;
    if (fits_ranges(option)) {
        if (dimension == 3)
            ensure_space_view();
        else
            set_plane_view();
    }
    if (core::error_flag()) return core::error_code();
    if (n < 2) return RecordPlotError(PlotError::NotEnoughData);
    // NaN or infinite ends give no step either.
    if (!(from <= to) || !std::isfinite(from) || !std::isfinite(to))
        return RecordPlotError(PlotError::BadRange);

    const std::size_t count = std::size_t(n);
    RealBlock store(3 * count);
    if (!store) return core::error_code();
    ByteBlock marks(count);
    if (!marks) return core::error_code();
    double* xs = store.data();
    double* ys = xs + count;
    double* zs = ys + count;
    std::uint8_t* valid = marks.data();

    const double dt = (to - from) / double(n - 1);
    if (!source.evaluate_samples(from, dt, n, xs, ys, zs, valid)) return plot_result();
    for (std::size_t i = 0; i < count; ++i)
        if (!std::isfinite(xs[i]) || !std::isfinite(ys[i]) || !std::isfinite(zs[i])) valid[i] = 0;

    if (fits_ranges(option)) {
        FitRange(0, xs, n, 1, valid);
        FitRange(1, ys, n, 1, valid);
        if (graph->grap.axis_in_use[2]) FitRange(2, zs, n, 1, valid);
    }
    rescale_for_option(option);
    draw_axes_for_option(option);

    const TracerLimits limits = tracer_limits(graph->grap);
    {
        // The curve's colour; the pen's style stays as the dashes leave it.
        const window::StateSaver saved(*graph, window::Saved::PenColor);
        window::set_pen_color(color);
        draw_samples(CurveSamples{xs, ys, zs, valid, n, from, dt}, limits, source, sink);
    }
    return plot_result();
}

} // namespace fenplot::draw
