/*
 * Draws surface meshes as window line segments in two ways. draw_two_color_mesh hides nothing and
 * colours each grid edge by the way its neighbouring triangles face. The floating horizon keeps a
 * smallest and a largest height per column: visibility_class places a point against them,
 * SegmentDraw uses that to draw the visible part of a segment, and HorizonMerge widens the band
 * with a segment's heights, so that more is hidden later. SegmentDraw itself leaves the horizon
 * unchanged.
 */
#include "draw/floating_horizon.h"
#include "draw/plot_services.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace fenplot::draw {

namespace {

// As std::lround (halves away from zero) without the call, for |v| well below 2^52, where the
// whole part and the rest are exact.
long round_away(double v) {
    // For -2.5 the whole part is -2 and the rest -0.5, so the last comparison takes off one more
    // and gives -3.
    const auto whole = long(v);
    const double rest = v - double(whole);
    return whole + (rest >= 0.5) - (rest <= -0.5);
}

} // namespace

std::int16_t clamp_round(double v, double low, double high) {
    // The negated test also catches NaN, which goes to the high bound. Both bounds must fit 16
    // bits.
    if (!(v >= low)) return std::int16_t(std::isnan(v) ? high : low);
    if (v > high) return std::int16_t(high);
    return std::int16_t(round_away(v));
}

// True when the cross product of the two sides is zero or negative, so a triangle collapsed to a
// line counts as facing too. (0,0), (0,1), (1,1) gives 0 <= 1, true; the reverse order gives 1 <=
// 0, false.
bool facing(WindowPoint q1, WindowPoint q2, WindowPoint q3) {
    // 64-bit products: coordinates of up to +-30000 give differences of up to 60000.
    const std::int64_t left = std::int64_t(q2.x - q1.x) * (q3.y - q2.y);
    const std::int64_t right = std::int64_t(q3.x - q2.x) * (q2.y - q1.y);
    return left <= right;
}

void draw_two_color_mesh(std::span<const WindowPoint> nodes, std::size_t nx, std::size_t ny,
                         std::uint32_t color_1, std::uint32_t color_2, PixelLines& lines) {
    auto node = [&](std::size_t j, std::size_t i) { return nodes[i * nx + j]; };
    // Lower-left triangle ((j, i + 1), (j, i), (j + 1, i)) and upper-right triangle
    // ((j + 1, i), (j + 1, i + 1), (j, i + 1)) of cell (j, i).
    auto lower_left = [&](std::size_t j, std::size_t i) {
        return facing(node(j, i + 1), node(j, i), node(j + 1, i));
    };
    auto upper_right = [&](std::size_t j, std::size_t i) {
        return facing(node(j + 1, i), node(j + 1, i + 1), node(j, i + 1));
    };
    std::uint32_t current = color_1;
    bool color_set = false;
    auto edge = [&](WindowPoint p, WindowPoint q, bool front) {
        const std::uint32_t color = front ? color_1 : color_2;
        // The first edge must set the colour even if it equals the initial value of current.
        if (!color_set || color != current) {
            lines.set_color(color);
            current = color;
            color_set = true;
        }
        lines.line(p.x, p.y, q.x, q.y);
    };
    for (std::size_t j = 0; j + 1 < nx; ++j) {
        for (std::size_t i = 0; i < ny; ++i) {
            // An edge takes color_1 if either triangle beside it faces front; the index tests
            // leave out triangles beyond the grid.
            const bool front = (i + 1 < ny && lower_left(j, i)) || (i > 0 && upper_right(j, i - 1));
            edge(node(j, i), node(j + 1, i), front);
        }
        if (interruption_poll()) return;
    }
    for (std::size_t i = 0; i + 1 < ny; ++i) {
        for (std::size_t j = 0; j < nx; ++j) {
            const bool front = (j + 1 < nx && lower_left(j, i)) || (j > 0 && upper_right(j - 1, i));
            edge(node(j, i), node(j, i + 1), front);
        }
        if (interruption_poll()) return;
    }
}

// Heights on the horizon count as visible: with upper 40 and lower 90, 40 gives 1, 60 gives 0 and
// 90 gives 2. Points beyond the window are judged by the nearest column.
int FloatingHorizon::visibility_class(WindowPoint p) const {
    const int last = int(m_entries.size());
    const int column = std::clamp(column_of(p), 1, last);
    const HorizonEntry& entry = m_entries[std::size_t(column - 1)];
    const int height = height_of(p);
    if (height <= entry.upper) return 1;
    if (height >= entry.lower) return 2;
    return 0;
}

void HorizonPainter::PlainLine(std::span<const WindowPoint> P, std::size_t a, std::size_t b) {
    m_lines.line(P[a].x, P[a].y, P[b].x, P[b].y);
}

void HorizonPainter::draw_in_class(std::span<const WindowPoint> P, std::size_t a, std::size_t b,
                                   int c) {
    m_lines.set_color(c == 1 ? m_color_1 : m_color_2);
    if (m_reflected) {
        // The reflected line replaces the original, while m_mirror below adds a second one. With
        // m_axis 100, x = 130 goes to 70.
        auto back = [&](std::int16_t x) { return clamp_round(2 * m_axis - x, -30000, 30000); };
        m_lines.line(back(P[a].x), P[a].y, back(P[b].x), P[b].y);
        return;
    }
    PlainLine(P, a, b);
    if (!m_mirror) return;
    auto mirrored = [&](std::int16_t x) { return clamp_round(2 * m_origin_x - x, -30000, 30000); };
    m_lines.line(mirrored(P[a].x), P[a].y, mirrored(P[b].x), P[b].y);
}

void HorizonPainter::SegmentDraw(std::span<WindowPoint> P, std::size_t a, std::size_t b) {
    // After the swap, class 0 at a means that both ends are hidden.
    if (m_horizon.visibility_class(P[a]) == 0) std::swap(a, b);
    const int ca = m_horizon.visibility_class(P[a]);
    const int cb = m_horizon.visibility_class(P[b]);
    if (ca == 0) return;
    if (ca == cb) {
        draw_in_class(P, a, b, ca);
        return;
    }
    // Walk in from the far end by sixteenths until the point has the near end's class; at
    // t = 1 it is the near end itself, so the search always ends.
    const WindowPoint saved = P[b];
    // d * step / 16 rounded halves away from zero, in whole numbers (the same as lround).
    auto sixteenths = [](int d, int step) {
        // Division truncates towards zero, so the half is added to the magnitude: d = 8 and d = -8
        // at step 1 give 1 and -1. Step 16 gives exactly d.
        const int q = d * step;
        return q >= 0 ? (q + 8) / 16 : -((8 - q) / 16);
    };
    for (int step = 1; step <= 16; ++step) {
        P[b].x = std::int16_t(saved.x - sixteenths(saved.x - P[a].x, step));
        P[b].y = std::int16_t(saved.y - sixteenths(saved.y - P[a].y, step));
        if (m_horizon.visibility_class(P[b]) == ca) break;
    }
    draw_in_class(P, a, b, ca);
    // A far end in the other visible class gets the rest of the segment in its own colour; with
    // class 0 the rest is dropped. P is overwritten because draw_in_class takes indices, then
    // restored for the caller.
    if (cb > 0) {
        const WindowPoint near = P[a];
        P[a] = P[b];
        P[b] = saved;
        draw_in_class(P, a, b, cb);
        P[a] = near;
    }
    P[b] = saved;
}

void HorizonPainter::HorizonMerge(std::span<const WindowPoint> P, std::size_t a, std::size_t b) {
    const FloatingHorizon& h = m_horizon;
    std::span<HorizonEntry> entries = h.entries();
    const int last = int(entries.size());
    auto inside_band = [&](WindowPoint p) {
        const int column = std::clamp(h.column_of(p), 1, last);
        const HorizonEntry& e = entries[std::size_t(column - 1)];
        const int height = h.height_of(p);
        return e.upper < height && height < e.lower;
    };
    if (inside_band(P[a]) && inside_band(P[b])) return;
    int ca = h.column_of(P[a]);
    int cb = h.column_of(P[b]);
    int ha = h.height_of(P[a]);
    int hb = h.height_of(P[b]);
    if (ca > cb) {
        std::swap(ca, cb);
        std::swap(ha, hb);
    }
    // With a single column k stays 0, so the 1.0 only avoids dividing by zero.
    const double slope = ca == cb ? 1.0 : double(hb - ha) / double(cb - ca);
    // Only the columns the horizon has: a segment beyond the window raises nothing.
    const int first = std::max(ca, 1);
    const int end = std::min(cb, last);
    for (int c = first; c <= end; ++c) {
        // Counted from the unclipped start, so clipping does not shift the heights: from column
        // -3, height 10, with slope 2, column 1 gets 10 + 4 * 2 = 18.
        const long k = c - ca;
        const int height = int(ha + round_away(double(k) * slope));
        HorizonEntry& e = entries[std::size_t(c - 1)];
        e.upper = std::int16_t(std::min<int>(e.upper, height));
        e.lower = std::int16_t(std::max<int>(e.lower, height));
    }
}

} // namespace fenplot::draw
