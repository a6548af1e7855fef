/*
 * Turns a polyline into separate solid dashes, keeping one running place in the pattern from
 * segment to segment. Each line is first cut to a box around the window; the hidden lengths only
 * advance the phase, while the visible part is split into on and off runs. Points of an on run
 * collect in the pending piece, which may bend round several segments. When the run ends or the
 * pen lifts, the piece is shortened at both ends, drawn in pixels and recorded in real
 * coordinates. The solid pen is set for the object's lifetime and the styled one put back at its
 * end.
 */
#include "draw/dashed_lines.h"

#include "core/current_graph.h"
#include "grap/projection.h"
#include "grap/scales.h"
#include "window/primitives.h"
#include "window/style.h"

#include <algorithm>
#include <cmath>

namespace fenplot::draw {

namespace {

// Room beyond the window that a dash may start in and still show.
constexpr double box_margin = 256;

double distance(fenwin::PointF a, fenwin::PointF b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

fenwin::PointF between(fenwin::PointF a, fenwin::PointF b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// The part of the polyline from `front` along it to `back` before its end; a single point
// when nothing is left.
std::vector<fenwin::PointF> trimmed(const std::vector<fenwin::PointF>& points, double front,
                                    double back) {
    double total = 0;
    for (std::size_t k = 1; k < points.size(); ++k) total += distance(points[k - 1], points[k]);
    const double from = front, to = total - back;
    // A dash shorter than what is trimmed off still leaves its first point, so the raster shows a
    // dot.
    if (to <= from) return {points.front()};
    std::vector<fenwin::PointF> out;
    double at = 0;
    for (std::size_t k = 1; k < points.size(); ++k) {
        const double length = distance(points[k - 1], points[k]);
        const double next = at + length;
        // Zero-length segments are skipped because the lines below divide by the length. Points at
        // 0, 10 and 20 with front 3 and back 5 keep 3 to 15: the first segment gives 3 and 10, the
        // second gives 15.
        if (length > 0 && next > from && at < to) {
            const double t0 = std::max(0.0, (from - at) / length);
            const double t1 = std::min(1.0, (to - at) / length);
            if (out.empty()) out.push_back(between(points[k - 1], points[k], t0));
            out.push_back(between(points[k - 1], points[k], t1));
        }
        at = next;
    }
    if (out.empty()) out.push_back(points.front());
    return out;
}

// Cuts a-b to the box: the parameters of the part inside, false when none is.
bool clip_to_box(fenwin::PointF a, fenwin::PointF b, double low_x, double low_y, double high_x,
                 double high_y, double& t0, double& t1) {
    t0 = 0;
    t1 = 1;
    const double d[2] = {b.x - a.x, b.y - a.y};
    const double start[2] = {a.x, a.y};
    const double low[2] = {low_x, low_y}, high[2] = {high_x, high_y};
    for (int c = 0; c < 2; ++c) {
        // A line parallel to this side pair has no crossing to divide for: it lies between the two
        // sides or misses the box.
        if (d[c] == 0) {
            if (start[c] < low[c] || start[c] > high[c]) return false;
            continue;
        }
        // Where the line enters and leaves this side pair; from x = -300 to 100 with the low side
        // at -256, it enters at 44 / 400 = 0.11.
        double u0 = (low[c] - start[c]) / d[c], u1 = (high[c] - start[c]) / d[c];
        if (u0 > u1) std::swap(u0, u1);
        t0 = std::max(t0, u0);
        t1 = std::min(t1, u1);
    }
    return t0 <= t1;
}

} // namespace

DashedPath::DashedPath(std::uint32_t color, int style, int width)
    : m_color(color), m_style(style), m_width(std::max(width, 1)) {
    // The raster's patterns in pixels, drawn longer for a wider pen so that the gaps show
    // beside the pen's width.
    switch (style) {
    case 2:
        m_runs = {2, 2};
        break;
    case 5:
        m_runs = {10, 3, 2, 3};
        break;
    default:
        m_runs = {12, 4};
        break;
    }
    m_period = 0;
    // Width 1 keeps the runs as listed; width 3 doubles them, so 12 on, 4 off becomes 24 on, 8 off
    // with a period of 32.
    const double scale = (m_width + 1) / 2.0;
    for (double& run : m_runs) {
        run *= scale;
        m_period += run;
    }
    // The box comes from the graph current now and is not updated later, so the graph must be made
    // current before the path is built.
    const core::GraphRecord* graph = core::current_graph();
    const double width_limit =
        graph && graph->client_width > 0 ? graph->client_width + box_margin : grap::clip_limit;
    const double height_limit =
        graph && graph->client_height > 0 ? graph->client_height + box_margin : grap::clip_limit;
    m_low_x = m_low_y = -box_margin;
    m_high_x = width_limit;
    m_high_y = height_limit;
    window::set_pen(m_color, 1, m_width); // the dashes are solid pieces
}

DashedPath::~DashedPath() {
    // The last dash must go out before the styled pen returns, since it is drawn with the solid
    // one.
    finish();
    window::set_pen(m_color, m_style, m_width);
}

void DashedPath::centre_first_gap(double length) {
    const double middle = m_runs[0] + m_runs[1] / 2;
    // Works back from the line's middle: for runs 12, 4 and length 40 the gap's middle is 14, so
    // the phase is 14 - 20 = -6, wrapped to 10; 20 pixels on, the place is 30, which is 14 again.
    m_phase = std::fmod(middle - length / 2, m_period);
    if (m_phase < 0) m_phase += m_period;
}

void DashedPath::move_to(fenwin::PointF at) {
    end_piece();
    m_position = at;
    // After a point that is not finite there is no position, so the next line_to only moves.
    m_have_position = std::isfinite(at.x) && std::isfinite(at.y);
}

void DashedPath::line_to(fenwin::PointF to) {
    if (!std::isfinite(to.x) || !std::isfinite(to.y)) {
        move_to(to);
        return;
    }
    if (!m_have_position) {
        move_to(to);
        return;
    }
    const fenwin::PointF from = m_position;
    const double length = distance(from, to);
    double t0 = 0, t1 = 0;
    if (!std::isfinite(length) ||
        !clip_to_box(from, to, m_low_x, m_low_y, m_high_x, m_high_y, t0, t1)) {
        end_piece();
        // The hidden length still counts, so the dashes do not shift when part of the path leaves
        // the box: with period 16, 100 skipped pixels advance the phase by 4.
        if (std::isfinite(length)) m_phase = std::fmod(m_phase + length, m_period);
    } else {
        if (t0 > 0) {
            end_piece();
            m_phase = std::fmod(m_phase + length * t0, m_period);
        }
        visible_line(between(from, to, t0), between(from, to, t1));
        if (t1 < 1) {
            end_piece();
            m_phase = std::fmod(m_phase + length * (1 - t1), m_period);
        }
    }
    m_position = to;
}

bool DashedPath::on_at(double place, double& run_end) const {
    double start = 0;
    for (std::size_t k = 0; k < m_runs.size(); ++k) {
        const double end = start + m_runs[k];
        // The last run also takes a place that rounding has pushed to the period or past it.
        if (place < end || k + 1 == m_runs.size()) {
            run_end = end;
            return k % 2 == 0;
        }
        start = end;
    }
    run_end = m_period;
    return false;
}

void DashedPath::visible_line(fenwin::PointF from, fenwin::PointF to) {
    const double length = distance(from, to);
    double at = 0;
    while (at < length) {
        double run_end = 0;
        const bool on = on_at(m_phase, run_end);
        // Up to the end of the run or of the line, whichever comes first. With runs 12, 4 and
        // phase 10, a line of 10 gives 2 on, 4 off and 4 on, and that last dash stays open for the
        // next segment.
        const double step = std::min(run_end - m_phase, length - at);
        if (on) {
            if (m_piece.empty()) add_piece_point(between(from, to, at / length));
            add_piece_point(between(from, to, (at + step) / length));
        }
        at += step;
        m_phase += step;
        // The tolerance snaps the phase to the run's end, so rounding leaves no sliver of a run to
        // step through.
        if (m_phase >= run_end - 1e-9) {
            if (on) end_piece();
            m_phase = run_end >= m_period ? 0 : run_end;
        }
        if (step <= 0) break; // no progress (a run of no length)
    }
}

void DashedPath::add_piece_point(fenwin::PointF at) {
    if (m_piece.empty() || !(m_piece.back() == at)) m_piece.push_back(at);
}

void DashedPath::finish() {
    end_piece();
}

void DashedPath::end_piece() {
    if (m_piece.empty()) return;
    // Pixels: with both end pixels included and a pen square (width - 1) / 2 before and
    // width / 2 after the line, a dash of run r covers r pixels along the path.
    const std::vector<fenwin::PointF> raster = trimmed(m_piece, (m_width - 1) / 2, m_width / 2 + 1);
    std::vector<fenwin::Point> pixels;
    pixels.reserve(raster.size() + 1);
    for (const fenwin::PointF& p : raster) {
        const fenwin::Point pixel{std::int32_t(grap::round_half_even(p.x)),
                                  std::int32_t(grap::round_half_even(p.y))};
        // Neighbouring points often round to the same pixel; one is enough.
        if (pixels.empty() || !(pixels.back() == pixel)) pixels.push_back(pixel);
    }
    pixels.push_back({pixels.back().x + 1, pixels.back().y}); // the end pixel
    {
        // Paused in this block only, so that the rounded pixels stay out of the recording and the
        // real coordinates below go in.
        const window::RecordingPause pause;
        window::poly(pixels, {}, window::Fill::Outline);
    }
    // The recording: butt ends at width 1, square ends half the width out otherwise.
    const double cap = m_width > 1 ? m_width / 2.0 : 0;
    // At width 3, 1.5 comes off each end and the square ends add it back. A dash no longer than
    // its two caps leaves a single point and is not recorded.
    const std::vector<fenwin::PointF> real = trimmed(m_piece, cap, cap);
    if (real.size() >= 2) window::record_polyline(real);
    m_piece.clear();
}

} // namespace fenplot::draw
