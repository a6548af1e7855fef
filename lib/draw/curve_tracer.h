#pragma once

// The adaptive curve tracer behind the curve plots: samples a curve at N even steps of its
// parameter, then draws from sample to sample, halving a step (up to three times per pass)
// where it moves further than a fine threshold inside the box around the graph's ranges.
// Steps longer than the jump threshold are drawn dashed, and invalid points break the line.

#include "core/grap_settings.h"

#include <cstdint>

namespace fenplot::draw {

struct CurvePoint {
    double x = 0;
    double y = 0;
    double z = 0;
};

// Where a curve comes from: an evaluation at the parameter t that writes the point and
// says whether it may be joined. An evaluation error sets the library's error flag.
class CurveSource {
public:
    virtual ~CurveSource() = default;
    virtual bool evaluate(double t, CurvePoint& point) = 0;
    // The first pass: the points at t = from, from + dt, ... (t accumulated by addition),
    // n of them, with their marks (1 valid, 0 invalid). Stops early, returning false, when
    // the error flag is set. The default evaluates one point after the other.
    virtual bool evaluate_samples(double from, double dt, std::int32_t n, double* xs, double* ys,
                                  double* zs, std::uint8_t* marks);
};

// Where the tracer draws: moves and lines in user coordinates.
class CurveSink {
public:
    virtual ~CurveSink() = default;
    virtual void move_to(const CurvePoint& point) = 0;
    virtual void draw_to(const CurvePoint& point, bool dashed) = 0;
};

// Per coordinate (x, y, z), from the graph's ranges: the box reaches a quarter of the span
// beyond each end; steps beyond span / 32 are refined, steps beyond span / 4 are jumps. A
// reversed range counts by its size, so the thresholds are never negative.
struct TracerLimits {
    double box_low[3] = {};
    double box_high[3] = {};
    double fine[3] = {};
    double jump[3] = {};
};
TracerLimits tracer_limits(const grap::GrapSettings& settings);

// Passes that may head for one sample before the tracer stops refining and goes straight
// to it (a jump that lies exactly at a sample is never reached by halving).
constexpr int max_passes_per_sample = 64;

// The samples of the first pass: xs, ys, zs and marks hold n entries each.
struct CurveSamples {
    const double* xs = nullptr;
    const double* ys = nullptr;
    const double* zs = nullptr;
    const std::uint8_t* marks = nullptr;
    std::int32_t n = 0;
    double from = 0;
    double dt = 0;
};

// Draws the sampled curve into the sink, refining through the source. Stops when the
// error flag is set (a failed refinement ends the drawing there) or the interruption poll
// answers yes. An invalid point lifts the pen: the line restarts at the next valid point.
void draw_samples(const CurveSamples& samples, const TracerLimits& limits, CurveSource& source,
                  CurveSink& sink);

// The whole tracer on the current graph, for dimension 1 (y = f(x)), 2 (plane) or 3
// (space): checks n and the range, takes the sample store, runs the first pass, applies the
// option (fit, scales, axes), draws in the plot colour through the graph's pen and puts the
// pen colour back. Returns the error code (0 = drawn). Nothing happens without a current
// graph or with the error flag already set.
std::int16_t trace_curve(int dimension, CurveSource& source, double from, double to, std::int32_t n,
                         std::uint32_t color, std::uint8_t option);
// The same into another sink (the pen colour is still set and put back).
std::int16_t trace_curve(int dimension, CurveSource& source, double from, double to, std::int32_t n,
                         std::uint32_t color, std::uint8_t option, CurveSink& sink);

} // namespace fenplot::draw
