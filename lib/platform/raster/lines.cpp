// Lines: move-to / line-to, polylines, with pen styles and wide pens.
//
// A line from P0 to P1 sets n = max(|dx|, |dy|) pixels, i = 0 .. n-1 (P1 left out). Along
// the major axis pixel i is at a0 + sa * i; across it at b0 + sb * o(i) with
//   o(i) = floor((2 * i * |db| + |da|) / (2 * |da|))      (i * |db| / |da| rounded half up).
// Clipping works on this closed form: for each clip rectangle the range of i whose pixel
// lies inside is computed, and the loop over that range runs without tests. The pixels of
// a clipped line are therefore exactly those of the unclipped one.

#include "raster/pixel_ops.h"

#include <fenwin/device_context.h>
#include <fenwin/recording.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace fenwin {

namespace {

struct DashPattern {
    std::array<bool, 32> on{};
    std::uint32_t period = 1;
};

DashPattern make_pattern(std::initializer_list<int> runs) {
    DashPattern pattern;
    std::uint32_t at = 0;
    bool on = true;
    for (int run : runs) {
        for (int k = 0; k < run; ++k) pattern.on[at++] = on;
        on = !on;
    }
    pattern.period = at;
    return pattern;
}

const DashPattern* pattern_of(PenStyle style) {
    static const DashPattern dash = make_pattern({12, 4});
    static const DashPattern dot = make_pattern({2, 2});
    static const DashPattern dash_dot = make_pattern({10, 3, 2, 3});
    switch (style) {
    case PenStyle::Dash:
        return &dash;
    case PenStyle::Dot:
        return &dot;
    case PenStyle::DashDot:
        return &dash_dot;
    default:
        return nullptr;
    }
}

// The line in major / minor terms.
struct LineSetup {
    bool x_major;
    std::int64_t a0, b0; // start along / across the major axis
    std::int64_t sa, sb; // steps, +1 or -1
    std::int64_t da, db; // |major delta| (> 0), |minor delta|
    std::int64_t n;      // pixels
};

LineSetup setup_line(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
    std::int64_t dx = x1 - x0, dy = y1 - y0;
    LineSetup line{};
    line.x_major = std::llabs(dx) >= std::llabs(dy);
    std::int64_t da = line.x_major ? dx : dy, db = line.x_major ? dy : dx;
    line.a0 = line.x_major ? x0 : y0;
    line.b0 = line.x_major ? y0 : x0;
    line.sa = da < 0 ? -1 : 1;
    line.sb = db < 0 ? -1 : 1;
    line.da = std::llabs(da);
    line.db = std::llabs(db);
    line.n = line.da;
    return line;
}

// Products of coordinates reach 2^66 for lines across the whole 32-bit range: 128 bits.
using Wide = __int128;

bool fits_64(Wide v) {
    return v == Wide(std::int64_t(v));
}
// a / b and a % b for b > 0, in 64 bits where both fit (nearly every line: the 128-bit
// division is a call of its own).
Wide quotient(Wide a, Wide b) {
    return fits_64(a) && fits_64(b) ? Wide(std::int64_t(a) / std::int64_t(b)) : a / b;
}
Wide remainder(Wide a, Wide b) {
    return fits_64(a) && fits_64(b) ? Wide(std::int64_t(a) % std::int64_t(b)) : a % b;
}

std::int64_t minor_offset(const LineSetup& line, std::int64_t i) {
    return std::int64_t(quotient(2 * Wide(i) * line.db + line.da, 2 * Wide(line.da)));
}

Wide ceil_div_wide(Wide a, Wide b) {
    Wide q = quotient(a, b);
    return (remainder(a, b) != 0 && a > 0) ? q + 1 : q;
}

// Range of i (inclusive) with a(i) in [low, high]; may come out empty (first > last).
void major_range(const LineSetup& line, std::int64_t low, std::int64_t high, std::int64_t& first,
                 std::int64_t& last) {
    if (line.sa > 0) {
        first = low - line.a0;
        last = high - line.a0;
    } else {
        first = line.a0 - high;
        last = line.a0 - low;
    }
}

// Narrows [first, last] to the i whose pixel lies across the major axis in [low, high].
void minor_range(const LineSetup& line, std::int64_t low, std::int64_t high, std::int64_t& first,
                 std::int64_t& last) {
    std::int64_t olo, ohi;
    if (line.sb > 0) {
        olo = low - line.b0;
        ohi = high - line.b0;
    } else {
        olo = line.b0 - high;
        ohi = line.b0 - low;
    }
    if (line.db == 0) {
        if (olo > 0 || ohi < 0) last = first - 1;
        return;
    }
    // o(i) >= olo  <=>  i >= (2 olo da - da) / (2 db);  o(i) <= ohi  <=>  i < (2 ohi + 1) da / (2
    // db)
    Wide low_i = ceil_div_wide(2 * Wide(olo) * line.da - line.da, 2 * Wide(line.db));
    Wide high_i = ceil_div_wide((2 * Wide(ohi) + 1) * line.da, 2 * Wide(line.db)) - 1;
    first = std::int64_t(std::max<Wide>(first, low_i));
    last = std::int64_t(std::min<Wide>(last, high_i));
}

template <RasterMode Mode>
void run_solid(std::uint32_t* p, std::int64_t count, std::ptrdiff_t major_step,
               std::ptrdiff_t minor_step, std::int64_t rem, std::int64_t two_da,
               std::int64_t two_db, Color color) {
    for (std::int64_t k = 0; k < count; ++k) {
        *p = raster::apply(Mode, *p, color);
        p += major_step;
        rem += two_db;
        if (rem >= two_da) {
            rem -= two_da;
            p += minor_step;
        }
    }
}

// Wide pen: the union of w x w squares on the thin pixels. For one major coordinate m the
// squares that reach it are a run of consecutive i, and since the minor coordinate is
// monotonic in i, they cover one span across. Calls span(m, lo, hi) for each m whose span
// [lo, hi] meets the clip, clipped to it.
template <typename Span>
void wide_spans(const LineSetup& line, std::int64_t half_low, std::int64_t half_high,
                const Rect& clip, Span span) {
    const std::int64_t amin = line.x_major ? clip.left : clip.top;
    const std::int64_t amax = std::int64_t(line.x_major ? clip.right : clip.bottom) - 1;
    const std::int64_t bmin = line.x_major ? clip.top : clip.left;
    const std::int64_t bmax = std::int64_t(line.x_major ? clip.bottom : clip.right) - 1;
    const std::int64_t a_end = line.a0 + line.sa * (line.n - 1);
    const std::int64_t mlo = std::max(amin, std::min(line.a0, a_end) - half_low);
    const std::int64_t mhi = std::min(amax, std::max(line.a0, a_end) + half_high);
    for (std::int64_t m = mlo; m <= mhi; ++m) {
        std::int64_t first, last;
        major_range(line, m - half_high, m + half_low, first, last);
        first = std::max<std::int64_t>(first, 0);
        last = std::min(last, line.n - 1);
        if (first > last) continue;
        std::int64_t b_first = line.b0 + line.sb * minor_offset(line, first);
        std::int64_t b_last = line.b0 + line.sb * minor_offset(line, last);
        std::int64_t lo = std::max(bmin, std::min(b_first, b_last) - half_low);
        std::int64_t hi = std::min(bmax, std::max(b_first, b_last) + half_high);
        if (lo <= hi) span(m, lo, hi);
    }
}

} // namespace

void DeviceContext::line_to(Point point) {
    if (m_recorder) [[unlikely]]
        m_recorder->record_line(*this, m_position, point, m_pattern_phase);
    draw_line(m_position, point);
    m_position = point;
}

void DeviceContext::polyline(std::span<const Point> points) {
    if (points.empty()) return;
    if (m_recorder && points.size() >= 2) [[unlikely]]
        m_recorder->record_points(*this, StepKind::Polyline, points);
    const Pen& pen = *m_pen;
    // Thin segments leave out their last pixel, so neighbours do not share the joint; copy
    // mode sets the same pixels however often they are drawn. Otherwise the squares of a
    // wide pen overlap where segments join or cross, and each pixel must be combined once:
    // the union of the segments is gathered in a mask first.
    if (pen.width() == 1 || m_raster_mode == RasterMode::Copy || !pen.is_visible() || !m_surface) {
        draw_path(points, Closure::Open);
        return;
    }
    m_pattern_phase = 0; // as move_to; wide pens are solid and leave it there

    const std::int64_t half_low = (pen.width() - 1) / 2, half_high = pen.width() / 2;
    std::vector<LineSetup> lines;
    lines.reserve(points.size() - 1);
    std::int64_t xmin = std::int64_t(points[0].x) + m_origin.x, xmax = xmin;
    std::int64_t ymin = std::int64_t(points[0].y) + m_origin.y, ymax = ymin;
    for (std::size_t k = 1; k < points.size(); ++k) {
        const std::int64_t x0 = std::int64_t(points[k - 1].x) + m_origin.x,
                           y0 = std::int64_t(points[k - 1].y) + m_origin.y;
        const std::int64_t x1 = std::int64_t(points[k].x) + m_origin.x,
                           y1 = std::int64_t(points[k].y) + m_origin.y;
        LineSetup line = setup_line(x0, y0, x1, y1);
        if (line.n > 0) lines.push_back(line);
        xmin = std::min(xmin, x1), xmax = std::max(xmax, x1);
        ymin = std::min(ymin, y1), ymax = std::max(ymax, y1);
    }
    if (lines.empty()) return;

    Bitmap& bitmap = *m_surface;
    const Color color = pen.color();
    const RasterMode mode = m_raster_mode;
    std::vector<std::uint8_t> mask;
    Rect touched;
    for (const Rect& clip : clip_rects()) {
        // The mask covers the polyline's bounds within this clip, so within the surface.
        const std::int64_t left = std::max<std::int64_t>(clip.left, xmin - half_low);
        const std::int64_t top = std::max<std::int64_t>(clip.top, ymin - half_low);
        const std::int64_t right = std::min<std::int64_t>(clip.right, xmax + half_high + 1);
        const std::int64_t bottom = std::min<std::int64_t>(clip.bottom, ymax + half_high + 1);
        if (left >= right || top >= bottom) continue;
        const Rect box{std::int32_t(left), std::int32_t(top), std::int32_t(right),
                       std::int32_t(bottom)};
        const std::size_t width = std::size_t(box.width());
        mask.assign(width * std::size_t(box.height()), 0);
        for (const LineSetup& line : lines) {
            wide_spans(line, half_low, half_high, box,
                       [&](std::int64_t m, std::int64_t lo, std::int64_t hi) {
                           if (line.x_major) {
                               std::uint8_t* q =
                                   &mask[std::size_t(lo - top) * width + std::size_t(m - left)];
                               for (std::int64_t k = lo; k <= hi; ++k, q += width) *q = 1;
                           } else {
                               std::fill_n(
                                   &mask[std::size_t(m - top) * width + std::size_t(lo - left)],
                                   hi - lo + 1, std::uint8_t(1));
                           }
                       });
        }
        for (std::int32_t y = box.top; y < box.bottom; ++y) {
            const std::uint8_t* row = &mask[std::size_t(y - box.top) * width];
            std::uint32_t* pixels = bitmap.row(y) + box.left;
            for (std::size_t x = 0; x < width;) {
                if (!row[x]) {
                    ++x;
                    continue;
                }
                std::size_t end = x + 1;
                while (end < width && row[end]) ++end;
                raster::fill_span(pixels + x, std::int32_t(end - x), color, mode);
                touched = touched.united(
                    {box.left + std::int32_t(x), y, box.left + std::int32_t(end), y + 1});
                x = end;
            }
        }
    }
    note_change(touched);
}

void DeviceContext::draw_path(std::span<const Point> points, Closure closure) {
    m_pattern_phase = 0;
    for (std::size_t k = 1; k < points.size(); ++k) draw_line(points[k - 1], points[k]);
    if (closure == Closure::Closed && !points.empty()) draw_line(points.back(), points.front());
}

void DeviceContext::draw_line(Point from, Point to) {
    const std::int64_t x0 = std::int64_t(from.x) + m_origin.x,
                       y0 = std::int64_t(from.y) + m_origin.y;
    const std::int64_t x1 = std::int64_t(to.x) + m_origin.x, y1 = std::int64_t(to.y) + m_origin.y;
    LineSetup line = setup_line(x0, y0, x1, y1);
    if (line.n == 0) return;

    const Pen& pen = *m_pen;
    const DashPattern* pattern = pen.width() == 1 ? pattern_of(pen.style()) : nullptr;
    const std::uint32_t phase = m_pattern_phase;
    if (pattern) m_pattern_phase = std::uint32_t((phase + std::uint64_t(line.n)) % pattern->period);
    if (!pen.is_visible() || !m_surface) return;

    Bitmap& bitmap = *m_surface;
    const std::ptrdiff_t stride = bitmap.stride();
    const std::ptrdiff_t major_step = line.x_major ? line.sa : line.sa * stride;
    const std::ptrdiff_t minor_step = line.x_major ? line.sb * stride : line.sb;
    const Color color = pen.color();
    const RasterMode mode = m_raster_mode;
    const bool opaque_gaps = m_background_mode == BackgroundMode::Opaque;
    const std::int64_t half_low = (pen.width() - 1) / 2, half_high = pen.width() / 2;

    Rect touched;
    for (const Rect& clip : clip_rects()) {
        if (pen.width() > 1) {
            wide_spans(line, half_low, half_high, clip,
                       [&](std::int64_t m, std::int64_t lo, std::int64_t hi) {
                           if (line.x_major) {
                               std::uint32_t* p = bitmap.row(std::int32_t(lo)) + m;
                               for (std::int64_t k = lo; k <= hi; ++k, p += stride)
                                   *p = raster::apply(mode, *p, color);
                               touched =
                                   touched.united({std::int32_t(m), std::int32_t(lo),
                                                   std::int32_t(m + 1), std::int32_t(hi + 1)});
                           } else {
                               raster::fill_span(bitmap.row(std::int32_t(m)) + lo,
                                                 std::int32_t(hi - lo + 1), color, mode);
                               touched =
                                   touched.united({std::int32_t(lo), std::int32_t(m),
                                                   std::int32_t(hi + 1), std::int32_t(m + 1)});
                           }
                       });
            continue;
        }

        const std::int64_t amin = line.x_major ? clip.left : clip.top;
        const std::int64_t amax = (line.x_major ? clip.right : clip.bottom) - 1;
        const std::int64_t bmin = line.x_major ? clip.top : clip.left;
        const std::int64_t bmax = (line.x_major ? clip.bottom : clip.right) - 1;

        std::int64_t first, last;
        major_range(line, amin, amax, first, last);
        first = std::max<std::int64_t>(first, 0);
        last = std::min(last, line.n - 1);
        if (first > last) continue;
        minor_range(line, bmin, bmax, first, last);
        if (first > last) continue;

        const Wide num = 2 * Wide(first) * line.db + line.da;
        const std::int64_t two_da = 2 * line.da, two_db = 2 * line.db;
        const std::int64_t a = line.a0 + line.sa * first;
        const std::int64_t b = line.b0 + line.sb * std::int64_t(quotient(num, two_da));
        const std::int64_t x = line.x_major ? a : b, y = line.x_major ? b : a;
        std::uint32_t* p = bitmap.row(std::int32_t(y)) + x;
        const std::int64_t count = last - first + 1;
        std::int64_t rem = std::int64_t(remainder(num, two_da));

        if (!pattern) {
            switch (mode) {
            case RasterMode::Copy:
                run_solid<RasterMode::Copy>(p, count, major_step, minor_step, rem, two_da, two_db,
                                            color);
                break;
            case RasterMode::NotCopy:
                run_solid<RasterMode::NotCopy>(p, count, major_step, minor_step, rem, two_da,
                                               two_db, color);
                break;
            case RasterMode::Mask:
                run_solid<RasterMode::Mask>(p, count, major_step, minor_step, rem, two_da, two_db,
                                            color);
                break;
            case RasterMode::Merge:
                run_solid<RasterMode::Merge>(p, count, major_step, minor_step, rem, two_da, two_db,
                                             color);
                break;
            case RasterMode::Xor:
                run_solid<RasterMode::Xor>(p, count, major_step, minor_step, rem, two_da, two_db,
                                           color);
                break;
            }
        } else {
            std::uint32_t at = std::uint32_t((phase + std::uint64_t(first)) % pattern->period);
            const Color gap = m_background_color;
            for (std::int64_t k = 0; k < count; ++k) {
                if (pattern->on[at])
                    *p = raster::apply(mode, *p, color);
                else if (opaque_gaps)
                    *p = raster::apply(mode, *p, gap);
                if (++at == pattern->period) at = 0;
                p += major_step;
                rem += two_db;
                if (rem >= two_da) {
                    rem -= two_da;
                    p += minor_step;
                }
            }
        }
        // Bounds of the drawn run: its first and last pixels.
        const std::int64_t a_last = line.a0 + line.sa * last;
        const std::int64_t b_last = line.b0 + line.sb * minor_offset(line, last);
        const std::int64_t x_last = line.x_major ? a_last : b_last;
        const std::int64_t y_last = line.x_major ? b_last : a_last;
        touched = touched.united(
            {std::int32_t(std::min(x, x_last)), std::int32_t(std::min(y, y_last)),
             std::int32_t(std::max(x, x_last) + 1), std::int32_t(std::max(y, y_last) + 1)});
    }
    note_change(touched);
}

} // namespace fenwin
