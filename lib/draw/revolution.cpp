#include "draw/revolution.h"
#include "draw/plot_services.h"

#include "grap/projection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace fenplot::draw {

namespace {

constexpr double full_turn = 6.283185307179586;

WindowPoint project_clamped(const grap::GrapSettings& view, double x, double y, double z) {
    return {clamp_round(grap::ProjectX(view, x, y, z), -30000, 30000),
            clamp_round(grap::ProjectY(view, x, y, z), -30000, 30000)};
}

} // namespace

void draw_rings(const Profile& profile, int sectors, PlotPen& pen) {
    const double step = full_turn / sectors;
    for (std::size_t i = 0; i < profile.z.size(); ++i) {
        const double r = profile.r[i];
        double a = 0;
        for (int j = 0; j <= sectors; ++j) {
            const double x = r * std::sin(a), y = r * std::cos(a);
            if (j == 0)
                pen.move_to(x, y, profile.z[i]);
            else
                pen.draw_to(x, y, profile.z[i]);
            a += step;
        }
        if (interruption_poll()) return;
    }
}

void project_revolution_nodes(const grap::GrapSettings& view, const Profile& profile, int sectors,
                              std::span<WindowPoint> nodes) {
    const std::size_t n = profile.z.size();
    const double step = full_turn / sectors;
    double alpha = full_turn;
    for (std::size_t a = 0; a <= std::size_t(sectors); ++a) {
        const double c = std::cos(alpha), s = std::sin(alpha);
        for (std::size_t j = 0; j < n; ++j)
            nodes[a * n + j] =
                project_clamped(view, profile.r[j] * c, profile.r[j] * s, profile.z[j]);
        alpha -= step;
    }
}

namespace {

// How one half turn is traced: from which angle, which way round, and in which frame. In a
// reflected frame every window x is 2 axis - x, so the half on the right of the axis is
// traced as if it were on the left, and its lines are reflected back as they are drawn.
struct HalfTurn {
    double start = 0;
    double angle_step = 0;
    bool reflected = false;
    int axis = 0;
};

// The hidden-line drawing of one half turn of every ring against a fresh horizon.
void trace_half_turn(const grap::GrapSettings& view, const Profile& profile, int sectors,
                     HorizonSides sides, std::span<HorizonEntry> horizon,
                     std::span<WindowPoint> points, HorizonPainter& painter, const HalfTurn& turn) {
    const std::size_t n = profile.z.size();
    const std::size_t half = std::size_t(sectors + 1) / 2;
    const std::int16_t far_right = sides == HorizonSides::two ? -32767 : 32767;
    std::fill(horizon.begin(), horizon.end(), HorizonEntry{32767, far_right});

    const double theta = view.elevation;
    // From the end of the profile nearest the viewer.
    const bool from_top = std::cos(theta) > 0;
    std::size_t profile_index = from_top ? n - 1 : 0;
    const long profile_step = from_top ? -1 : 1;
    auto ring_point = [&](std::size_t i, std::size_t k) {
        const double r = std::fabs(profile.r[i]);
        const double a = turn.start + double(k) * turn.angle_step;
        const double x = r * std::cos(a), y = r * std::sin(a), z = profile.z[i];
        if (!turn.reflected) return project_clamped(view, x, y, z);
        return WindowPoint{
            clamp_round(2.0 * turn.axis - grap::ProjectX(view, x, y, z), -30000, 30000),
            clamp_round(grap::ProjectY(view, x, y, z), -30000, 30000)};
    };

    // First ring at positions n - 1 + k (0-based).
    for (std::size_t k = 0; k <= half; ++k) {
        const std::size_t p = n - 1 + k;
        points[p] = ring_point(profile_index, k);
        if (k == 0) continue;
        painter.SegmentDraw(points, p - 1, p);
        painter.HorizonMerge(points, p - 1, p);
    }
    // Rows the first ring did not reach show everything to their right.
    for (HorizonEntry& e : horizon)
        if (e.lower == -32767) e.lower = 32767;

    const bool steep = std::fabs(std::cos(theta)) > 0.5;
    for (std::size_t i = 1; i < n && !interruption_poll(); ++i) {
        profile_index = std::size_t(long(profile_index) + profile_step);
        // Ring i takes positions n - 1 - i + k; position p + 1 still holds the previous
        // ring's point at the same angle until it is overwritten at k + 1.
        const std::size_t base = n - 1 - i;
        for (std::size_t k = 0; k <= half; ++k) {
            const std::size_t p = base + k;
            points[p] = ring_point(profile_index, k);
            if (k > 0) painter.SegmentDraw(points, p, p - 1);
            painter.SegmentDraw(points, p + 1, p);
            if (steep) continue;
            if (k > 0) painter.HorizonMerge(points, p, p - 1);
            painter.HorizonMerge(points, p + 1, p);
        }
        if (!steep) continue;
        // Seen steeply from above or below, a ring is merged only once all of it is drawn,
        // so that its own segments do not hide each other.
        for (std::size_t k = 0; k <= half; ++k) {
            const std::size_t p = base + k;
            if (k > 0) painter.HorizonMerge(points, p, p - 1);
            painter.HorizonMerge(points, p + 1, p);
        }
    }
}

// The window x of a ring point at angle a is X0 + r (ax cos a + bx sin a), its y is
// Y0(z) + r (ay cos a + by sin a): the projection is linear in the ring's plane.
struct RingProjection {
    double ax, bx, ay, by;
};

RingProjection ring_projection(const grap::GrapSettings& view) {
    const double x0 = grap::ProjectX(view, 0, 0, 0), y0 = grap::ProjectY(view, 0, 0, 0);
    return {grap::ProjectX(view, 1, 0, 0) - x0, grap::ProjectX(view, 0, 1, 0) - x0,
            grap::ProjectY(view, 1, 0, 0) - y0, grap::ProjectY(view, 0, 1, 0) - y0};
}

// Whether the points at start + a and start - a of every ring lie mirrored about the
// vertical through the projected axis, to well under a pixel: then the mirror of one half
// turn is the other. It is when the axes x and y have the same pixel scale.
bool mirror_is_exact(const RingProjection& p, double start, double largest_radius) {
    const double c = std::cos(start), s = std::sin(start);
    // X(start + a) + X(start - a) - 2 X0 = 2 r cos a (ax c + bx s);
    // Y(start + a) - Y(start - a) = 2 r sin a (by c - ay s).
    // Both vanish for every a when start is where the ring runs level (dY/da = 0) and
    // projects onto the axis.
    const double asymmetry =
        std::max(std::fabs(p.ax * c + p.bx * s), std::fabs(p.by * c - p.ay * s));
    return asymmetry * largest_radius < 1e-6;
}

} // namespace

void draw_hidden_revolution(const grap::GrapSettings& view, const Profile& profile, int sectors,
                            HorizonSides sides, std::span<HorizonEntry> horizon,
                            std::span<WindowPoint> points, std::uint32_t color_1,
                            std::uint32_t color_2, PixelLines& lines) {
    if (horizon.empty()) return;
    const double theta = view.elevation, phi = view.azimuth;
    // From the angle facing the viewer round half a turn.
    const double d_phi = full_turn / sectors;
    const double start = std::sin(theta) < 0 ? phi + std::numbers::pi : phi;
    const double angle_step = std::sin(theta) < 0 ? d_phi : -d_phi;

    FloatingHorizon floating(horizon, 2);
    const double axis_x = grap::ProjectX(view, 0, 0, 0);
    double largest_radius = 0;
    for (double r : profile.r) largest_radius = std::max(largest_radius, std::fabs(r));
    const RingProjection projection = ring_projection(view);
    if (mirror_is_exact(projection, start, largest_radius)) {
        // The mirror draws the other half.
        HorizonPainter painter(floating, lines, color_1, color_2);
        painter.set_mirror(axis_x);
        trace_half_turn(view, profile, sectors, sides, horizon, points, painter,
                        {.start = start, .angle_step = angle_step});
        return;
    }
    // Unequal scales turn each ring into an ellipse that is not symmetric about the axis. It
    // is split at its highest and lowest points (where the ring runs level in the window),
    // so that each half meets every window row once, as the half turn of the mirror does;
    // the two halves are traced one after the other, each against a horizon of its own, the
    // right one in a frame reflected about the axis so that it is traced as a left half.
    double split = std::atan2(projection.by, projection.ay);
    if (std::fabs(std::remainder(split - start, full_turn)) > std::numbers::pi / 2)
        split += std::numbers::pi;
    const int axis = clamp_round(axis_x, -30000, 30000);
    HorizonPainter left(floating, lines, color_1, color_2);
    trace_half_turn(view, profile, sectors, sides, horizon, points, left,
                    {.start = split, .angle_step = angle_step});
    if (interruption_poll()) return;
    HorizonPainter right(floating, lines, color_1, color_2);
    right.set_reflection(axis);
    trace_half_turn(view, profile, sectors, sides, horizon, points, right,
                    {.start = split, .angle_step = -angle_step, .reflected = true, .axis = axis});
}

} // namespace fenplot::draw
