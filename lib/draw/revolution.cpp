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

void draw_hidden_revolution(const grap::GrapSettings& view, const Profile& profile, int sectors,
                            HorizonSides sides, std::span<HorizonEntry> horizon,
                            std::span<WindowPoint> points, std::uint32_t color_1,
                            std::uint32_t color_2, PixelLines& lines) {
    if (horizon.empty()) return;
    const std::size_t n = profile.z.size();
    const std::size_t half = std::size_t(sectors + 1) / 2;
    const std::int16_t far_right = sides == HorizonSides::two ? -32767 : 32767;
    std::fill(horizon.begin(), horizon.end(), HorizonEntry{32767, far_right});

    const double theta = view.elevation, phi = view.azimuth;
    // From the end of the profile nearest the viewer, and from the angle facing the viewer
    // round half a turn; the mirror draws the other half.
    const bool from_top = std::cos(theta) > 0;
    std::size_t profile_index = from_top ? n - 1 : 0;
    const long profile_step = from_top ? -1 : 1;
    const double d_phi = full_turn / sectors;
    const double start = std::sin(theta) < 0 ? phi + std::numbers::pi : phi;
    const double angle_step = std::sin(theta) < 0 ? d_phi : -d_phi;

    FloatingHorizon floating(horizon, 2);
    HorizonPainter painter(floating, lines, color_1, color_2);
    painter.set_mirror(grap::ProjectX(view, 0, 0, 0));
    auto ring_point = [&](std::size_t i, std::size_t k) {
        const double r = std::fabs(profile.r[i]);
        const double a = start + double(k) * angle_step;
        return project_clamped(view, r * std::cos(a), r * std::sin(a), profile.z[i]);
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

} // namespace fenplot::draw
