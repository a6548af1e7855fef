#include "grap/scales.h"

#include "core/current_graph.h"
#include "core/graph_record.h"
#include "core/last_error.h"
#include "grap/auto_margins.h"
#include "grap/misuse.h"
#include "grap/projection.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace fenplot::grap {

namespace {

// Added to the high end of an empty range; in double precision it only separates ends near 0.
constexpr double empty_range_widening = 1.2e-16;

bool all_finite(const ScaleState& s) {
    const double values[] = {
        s.low_end[0],  s.low_end[1],  s.low_end[2],  s.high_end[0], s.high_end[1], s.high_end[2],
        s.crossing[0], s.crossing[1], s.crossing[2], s.step[0],     s.step[1],     s.step[2],
        s.sx,          s.sy,          s.sz,          s.c1,          s.c2,          s.c3,
        s.c4,          s.c5,          s.offset_x,    s.offset_y};
    return std::all_of(std::begin(values), std::end(values),
                       [](double v) { return std::isfinite(v); });
}

// One axis' working range after the checks and repairs.
struct WorkingAxis {
    double low = 0;
    double high = 0;
    int count = 0;
};

// Swaps reversed ends, widens empty ones, moves logarithmic ends above zero and replaces a
// bad interval count; the stored settings stay as they were. False for non-finite ends.
bool check_axis(const GrapSettings& g, int axis, bool logarithmic, WorkingAxis& w) {
    w.low = g.low[axis];
    w.high = g.high[axis];
    w.count = g.interval_count[axis];
    // Non-finite ends, or a span that overflows, leave nothing to repair.
    if (!std::isfinite(w.low) || !std::isfinite(w.high) || !std::isfinite(w.high - w.low) ||
        !std::isfinite(g.origin[axis])) {
        core::RecordError(bad_range_code, bad_range_text);
        return false;
    }
    if (w.low > w.high) {
        std::swap(w.low, w.high);
        core::RecordError(bad_range_code, bad_range_text);
    } else if (w.low == w.high) {
        w.high += empty_range_widening;
        core::RecordError(bad_range_code, bad_range_text);
    }
    if (logarithmic) {
        if (w.high > 0 && w.low <= 0) {
            w.low = w.high / 100;
        } else if (w.high <= 0) {
            w.high = w.high - w.low;
            w.low = w.high / 100;
        }
    }
    if (w.count <= 0) {
        w.count = 7;
        core::RecordError(bad_intervals_code, bad_intervals_text);
    }
    return true;
}

} // namespace

PlotArea plot_area(const core::GraphRecord& graph) {
    const GrapSettings& g = graph.grap;
    PlotArea area;
    area.left = 0;
    area.right = graph.client_width - 1;
    if (area.right - area.left - g.margin_left - g.margin_right >= 1) {
        area.left += g.margin_left;
        area.right -= g.margin_right;
    } else {
        area.no_room = true;
    }
    area.top = 0;
    area.bottom = graph.client_height - 1;
    if (area.bottom - area.top - g.margin_top - g.margin_bottom >= 1) {
        area.top += g.margin_top;
        area.bottom -= g.margin_bottom;
    } else {
        area.no_room = true;
    }
    return area;
}

namespace {

// Multiplies all three scales so that the box fits the plot area (space fit) or takes the
// zoomed share of it.
void fit_space_view(GrapSettings& work, double W, double H, double dx, double dy, double dz) {
    ScaleState& s = work.scale;
    double k = 1;
    if (work.space_fit) {
        // The corner with the smallest projected coordinate and its opposite corner.
        using Projection = double (*)(const GrapSettings&, double, double, double);
        auto extent = [&](Projection project) {
            double chosen[3] = {s.low_end[0], s.low_end[1], s.low_end[2]};
            for (int axis = 0; axis < 3; ++axis) {
                double other[3] = {chosen[0], chosen[1], chosen[2]};
                other[axis] = s.high_end[axis];
                if (project(work, other[0], other[1], other[2]) <
                    project(work, chosen[0], chosen[1], chosen[2]))
                    chosen[axis] = s.high_end[axis];
            }
            double opposite[3];
            for (int axis = 0; axis < 3; ++axis)
                opposite[axis] = s.low_end[axis] + s.high_end[axis] - chosen[axis];
            return project(work, opposite[0], opposite[1], opposite[2]) -
                   project(work, chosen[0], chosen[1], chosen[2]);
        };
        const double px = extent(ProjectX);
        const double py = extent(ProjectY);
        // A box seen edge-on has no extent along one direction: the other one decides.
        if (px > 0 && py > 0)
            k = std::min(W / px, H / py);
        else if (px > 0)
            k = W / px;
        else if (py > 0)
            k = H / py;
    } else {
        const double L = std::sqrt((dx * s.sx) * (dx * s.sx) + (dy * s.sy) * (dy * s.sy) +
                                   (dz * s.sz) * (dz * s.sz));
        k = std::min(W, H) / L * work.space_zoom / 100.0;
    }
    s.sx *= k;
    s.sy *= k;
    s.sz *= k;
}

} // namespace

// d = |high - low| / n; rounded: k = Round(log10 d - 0.5), m = d / 10^k, step = 10^k times
// 10 (m > 7.1), 5 (m > 3.2), 2 (m > 1.4) or 1.
double NiceStep(int n, double low, double high, StepRounding rounding) {
    double d = std::fabs(high - low) / n;
    if (rounding == StepRounding::Exact) return d;
    d = std::max(d, std::max(std::fabs(low), std::fabs(high)) / 1e6);
    if (!(d > 0) || !std::isfinite(d)) return d;
    const double k = round_half_even(std::log(d) / std::numbers::ln10 - 0.5);
    const double p = std::pow(10.0, k);
    const double m = d / p;
    const double f = m > 7.1 ? 10 : m > 3.2 ? 5 : m > 1.4 ? 2 : 1;
    return p * f;
}

Ends SetEnds(double o, double a, double b, double p, bool logarithmic, bool forced) {
    Ends ends;
    if (!(a < b) || !(p > 0)) {
        report_misuse("set_ends para invalid");
        ends.valid = false;
        return ends;
    }
    double c = round_half_even(o / p) * p;
    double lo;
    if (a - p / 2 >= c || c >= b || forced) {
        c = round_half_even(a / p) * p;
        // Floor, not truncation: a negative low value must stay on the axis.
        lo = std::floor(a / p) * p;
    } else {
        lo = c - round_half_even((c - a) / p + 0.45) * p;
    }
    // The 0.45 extends an end to the next whole step unless the data overshoot it by less
    // than 5 % of a step.
    const double hi = c + round_half_even((b - c) / p + 0.45) * p;
    if (logarithmic) {
        bool changed = false;
        if (c <= 0) {
            c = b / 100;
            changed = true;
        }
        if (lo <= 0) {
            // Not above the data's own low value either: a range of more than two decades
            // (1..1000) would otherwise lose its lowest decades below the axis.
            lo = std::min({c, b / 100, a});
            changed = true;
        }
        if (changed) p = (hi - lo) / std::max(1.0, round_half_even((hi - lo) / p));
    }
    ends.crossing = c;
    ends.low_end = lo;
    ends.high_end = hi;
    ends.step = p;
    return ends;
}

bool SetScales(core::GraphRecord& graph) {
    GrapSettings& g = graph.grap;
    core::ClearError();
    // Stored with the scale state, so that a run that stops leaves both as they were.
    const bool linear = g.scale_type == 0 || g.space_view;
    const int type = g.scale_type;
    const bool log_axis[3] = {!linear && x_logarithmic(type), !linear && y_logarithmic(type),
                              false};

    WorkingAxis axes[3];
    for (int axis = 0; axis < 3; ++axis)
        if (!check_axis(g, axis, log_axis[axis], axes[axis])) return false;

    const bool forced = axis_position_of(g.axis_position_mode) == AxisPosition::CornerAxes;

    // The new scale state is built in a copy (without the titles, which stay with the graph)
    // and stored only when it is usable.
    GrapSettings work;
    static_cast<GrapValues&>(work) = g;
    work.linear = linear;
    ScaleState& s = work.scale;
    for (int axis = 0; axis < 3; ++axis) {
        const WorkingAxis& w = axes[axis];
        s.step[axis] = NiceStep(w.count, w.low, w.high,
                                g.rounded_ends ? StepRounding::OneTwoFive : StepRounding::Exact);
        if (g.rounded_ends) {
            const Ends ends =
                SetEnds(g.origin[axis], w.low, w.high, s.step[axis], log_axis[axis], forced);
            if (!ends.valid) return false;
            s.crossing[axis] = ends.crossing;
            s.low_end[axis] = ends.low_end;
            s.high_end[axis] = ends.high_end;
            s.step[axis] = ends.step;
        } else {
            s.crossing[axis] = g.origin[axis];
            s.low_end[axis] = w.low;
            s.high_end[axis] = w.high;
        }
        if (forced || s.crossing[axis] < s.low_end[axis] || s.crossing[axis] > s.high_end[axis])
            s.crossing[axis] = s.low_end[axis];
    }

    if (g.automatic_margins) {
        compute_automatic_margins(graph, s);
        work.margin_left = g.margin_left;
        work.margin_right = g.margin_right;
        work.margin_top = g.margin_top;
        work.margin_bottom = g.margin_bottom;
    }
    const PlotArea area = plot_area(graph);
    if (area.no_room) core::RecordError(no_plot_area_code, "");
    const double W = area.right - area.left;
    const double H = area.bottom - area.top;

    double dx = s.high_end[axis_x] - s.low_end[axis_x];
    double dy = s.high_end[axis_y] - s.low_end[axis_y];
    const double dz = s.high_end[axis_z] - s.low_end[axis_z];
    if (!linear) {
        if (type < 1 || type > 6) report_misuse("Unknown scale type");
        if (log_axis[axis_x])
            dx = log_of_scale_type(s.high_end[axis_x], type) -
                 log_of_scale_type(s.low_end[axis_x], type);
        if (log_axis[axis_y])
            dy = log_of_scale_type(s.high_end[axis_y], type) -
                 log_of_scale_type(s.low_end[axis_y], type);
    }
    s.sx = W / dx;
    s.sy = H / dy;
    s.sz = std::min(W, H) / dz;
    auto usable = [](double scale) { return scale > 0 && std::isfinite(scale); };
    if (!usable(s.sx) || !usable(s.sy) || !usable(s.sz)) {
        report_misuse("scale < 0 error");
        return false;
    }

    bool equal = false;
    if (g.equal_scale_mode == 1) {
        equal = true;
    } else if (g.equal_scale_mode == 4) {
        if (g.space_view)
            equal = (std::fabs(s.sx - s.sy) + std::fabs(s.sy - s.sz) + std::fabs(s.sz - s.sx)) /
                        (s.sx + s.sy + s.sz) <
                    0.7;
        else
            equal = std::fabs((s.sx - s.sy) / (s.sx + s.sy)) < 0.2;
    }
    if (equal) s.sx = s.sy = s.sz = std::min(s.sx, s.sy);

    compute_view_correction(work);

    if (g.space_view) fit_space_view(work, W, H, dx, dy, dz);

    const double x0 = s.crossing[axis_x];
    const double y0 = s.crossing[axis_y];
    const double z0 = s.crossing[axis_z];
    const double centre_x = (area.left + area.right) / 2.0;
    const double centre_y = (area.top + area.bottom) / 2.0;
    if (g.space_view && !g.space_fit) {
        s.offset_x = area.left + g.space_origin_x * W / 100;
        s.offset_y = area.top + g.space_origin_y * H / 100;
    } else if (linear) {
        // The centre of the box maps to the centre of the plot area.
        const double xm = (s.low_end[axis_x] + s.high_end[axis_x]) / 2;
        const double ym = (s.low_end[axis_y] + s.high_end[axis_y]) / 2;
        const double zm = (s.low_end[axis_z] + s.high_end[axis_z]) / 2;
        s.offset_x = centre_x - (xm - x0) * s.sx * s.c1 - (ym - y0) * s.sy * s.c2;
        s.offset_y =
            centre_y + (xm - x0) * s.sx * s.c3 + (ym - y0) * s.sy * s.c4 + (zm - z0) * s.sz * s.c5;
    } else {
        const double z = work.plane_height;
        s.offset_x = centre_x - (project_x_raw(work, s.low_end[axis_x], y0, z) +
                                 project_x_raw(work, s.high_end[axis_x], y0, z)) /
                                    2;
        s.offset_y = centre_y - (project_y_raw(work, x0, s.low_end[axis_y], z) +
                                 project_y_raw(work, x0, s.high_end[axis_y], z)) /
                                    2;
    }

    // Snap: the crossing lies 0.4 pixel right of and below a whole pixel.
    const double z_cross = g.space_view ? z0 : work.plane_height;
    const double Xo = ProjectX(work, x0, y0, z_cross);
    const double Yo = ProjectY(work, x0, y0, z_cross);
    s.offset_x += 0.4 - Xo + std::trunc(Xo);
    s.offset_y += 0.4 - Yo + std::trunc(Yo);

    if (!all_finite(s)) {
        core::RecordError(bad_range_code, bad_range_text);
        return false;
    }
    // The pen keeps its user position; its window position is stale until the next move.
    s.pen_x = g.scale.pen_x;
    s.pen_y = g.scale.pen_y;
    s.pen_z = g.scale.pen_z;
    s.pen_window_x = g.scale.pen_window_x;
    s.pen_window_y = g.scale.pen_window_y;
    s.pen_inside = g.scale.pen_inside;
    g.scale = s;
    g.linear = linear;
    return true;
}

void SetScales() {
    if (core::GraphRecord* graph = core::current_graph()) SetScales(*graph);
}

} // namespace fenplot::grap
