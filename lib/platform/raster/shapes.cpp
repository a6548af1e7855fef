// Filled shapes and pixels: rectangles, ellipses, arcs, polygons, region fills.

#include "raster/pixel_ops.h"

#include <fenwin/device_context.h>
#include <fenwin/recording.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace fenwin {

using raster::ceil_div;
using raster::clamp_coordinate;

namespace {

// Ellipse and polygon arithmetic squares coordinates; beyond +-2^24 (far outside any
// surface) they are pulled in, which keeps 128-bit (ellipses) and 64-bit (polygons)
// products exact at the cost of the shape of absurdly large figures.
std::int64_t clamp_far(std::int64_t value) {
    constexpr std::int64_t limit = std::int64_t(1) << 24;
    return std::clamp(value, -limit, limit);
}

// Logical to device.
Rect to_device(const Rect& logical, Point origin) {
    return {clamp_coordinate(std::int64_t(logical.left) + origin.x),
            clamp_coordinate(std::int64_t(logical.top) + origin.y),
            clamp_coordinate(std::int64_t(logical.right) + origin.x),
            clamp_coordinate(std::int64_t(logical.bottom) + origin.y)};
}

// The ellipse inscribed in [l, r) x [t, b): the pixel (x, y) belongs to it when its centre
// lies inside or on the curve. In doubled coordinates X = 2x + 1 - (l + r),
// Y = 2y + 1 - (t + b), W = r - l, H = b - t:   X^2 H^2 + Y^2 W^2 <= W^2 H^2.
struct EllipseRows {
    std::int64_t l, t, r, b;

    bool valid() const { return r > l && b > t; }

    // The pixels [first, last] of row y; false when the row has none.
    bool span(std::int64_t y, std::int64_t& first, std::int64_t& last) const {
        if (y < t || y >= b) return false;
        const __int128 w = r - l, h = b - t;
        const __int128 yy = 2 * y + 1 - (t + b);
        const __int128 room = w * w * h * h - yy * yy * w * w;
        if (room < 0) return false;
        const std::int64_t cx = l + r;
        auto inside = [&](std::int64_t x) {
            const __int128 xx = 2 * x + 1 - cx;
            return xx * xx * h * h <= room;
        };
        double bound = std::sqrt(double(room)) / double(h);
        std::int64_t x = std::int64_t(std::floor((double(cx - 1) + bound) / 2));
        while (inside(x + 1)) ++x;
        while (x >= l && !inside(x)) --x;
        if (x < l) return false;
        last = x;
        first = cx - 1 - x; // mirror of x about the centre
        return first <= last;
    }
};

} // namespace

void DeviceContext::fill_rect_device(const Rect& rect, Color color, RasterMode mode) {
    if (!m_surface || rect.is_empty()) return;
    Rect touched;
    for (const Rect& clip : clip_rects()) {
        Rect cut = rect.intersected(clip);
        if (cut.is_empty()) continue;
        std::uint32_t* first = m_surface->row(cut.top) + cut.left;
        raster::fill_span(first, cut.width(), color, mode);
        // A plain fill makes one row and copies it down: the copies read from cache.
        const bool copy_rows = mode == RasterMode::Copy || mode == RasterMode::NotCopy;
        for (std::int32_t y = cut.top + 1; y < cut.bottom; ++y) {
            std::uint32_t* row = m_surface->row(y) + cut.left;
            if (copy_rows)
                std::memcpy(row, first, std::size_t(cut.width()) * 4);
            else
                raster::fill_span(row, cut.width(), color, mode);
        }
        touched = touched.united(cut);
    }
    note_change(touched);
}

void DeviceContext::fill_rect(Rect rect, Color color, RasterMode mode) {
    if (m_recorder) [[unlikely]]
        m_recorder->record_fill(*this, rect.normalized(), color & color_mask, mode);
    fill_rect_device(to_device(rect.normalized(), m_origin), color & color_mask, mode);
}

void DeviceContext::paint_region(const Region& region) {
    fill_region(region, *m_brush);
}

void DeviceContext::fill_region(const Region& region, const Brush& brush) {
    if (!brush.is_visible()) return;
    if (m_recorder && !region.is_empty()) [[unlikely]]
        m_recorder->record_region(*this, region, brush);
    for (const Rect& rect : region.rects())
        fill_rect_device(to_device(rect, m_origin), brush.color(), m_raster_mode);
}

void DeviceContext::rectangle(Rect bounds) {
    const Rect logical = bounds.normalized();
    const Rect box = to_device(logical, m_origin);
    if (box.is_empty() || !m_surface) return;
    if (m_recorder) [[unlikely]]
        m_recorder->record_box(*this, StepKind::Rectangle, logical);
    const Pen& pen = *m_pen;
    const Brush& brush = *m_brush;
    const RasterMode mode = m_raster_mode;

    if (!pen.is_visible()) {
        if (brush.is_visible()) fill_rect_device(box, brush.color(), mode);
        return;
    }
    const std::int32_t w = pen.width();
    if (w == 1 && pen.style() != PenStyle::Solid && box.width() > 1 && box.height() > 1) {
        // Styled outline: four lines round the edge, each leaving out its end point, so
        // every edge pixel is drawn once.
        if (brush.is_visible())
            fill_rect_device({box.left + 1, box.top + 1, box.right - 1, box.bottom - 1},
                             brush.color(), mode);
        const Point corners[] = {{logical.left, logical.top},
                                 {logical.right - 1, logical.top},
                                 {logical.right - 1, logical.bottom - 1},
                                 {logical.left, logical.bottom - 1}};
        draw_path(corners, Closure::Closed);
        return;
    }
    // Solid outline of width w inside the bounds, then the brush inside it.
    if (2 * std::int64_t(w) >= box.width() || 2 * std::int64_t(w) >= box.height()) {
        fill_rect_device(box, pen.color(), mode);
        return;
    }
    const Color p = pen.color();
    fill_rect_device({box.left, box.top, box.right, box.top + w}, p, mode);
    fill_rect_device({box.left, box.bottom - w, box.right, box.bottom}, p, mode);
    fill_rect_device({box.left, box.top + w, box.left + w, box.bottom - w}, p, mode);
    fill_rect_device({box.right - w, box.top + w, box.right, box.bottom - w}, p, mode);
    if (brush.is_visible())
        fill_rect_device({box.left + w, box.top + w, box.right - w, box.bottom - w}, brush.color(),
                         mode);
}

// Rings and fills of ellipses row by row. For each row the outer span [ol, or] is split
// into the pen's part and the brush's part inside it. A pixel is the brush's when it lies
// inside the inner ellipse (the bounds shrunk by the pen width) and every pixel within the
// pen width of it (offsets dx^2 + dy^2 <= w^2) lies in the outer ellipse. The second rule
// matters where a long ellipse turns sharply: there the outer span widens by more than the
// pen width from one row to the next, and the inner ellipse alone would let the brush
// touch the outside. For circles it never removes a pixel of the inner circle.
// `accept` filters single ring pixels (arcs); null takes all.
template <typename Accept>
static void ellipse_rows(const std::vector<Rect>& clips, Bitmap& bitmap, const EllipseRows& outer,
                         std::int64_t pen_width, const Color* pen, const Color* brush,
                         RasterMode mode, Accept accept, Rect& touched) {
    const EllipseRows inner{outer.l + pen_width, outer.t + pen_width, outer.r - pen_width,
                            outer.b - pen_width};
    const bool has_inner = pen && inner.valid();
    Rect bounds;
    for (const Rect& clip : clips) bounds = bounds.united(clip);
    const std::int64_t y_first = std::max<std::int64_t>(outer.t, bounds.top);
    const std::int64_t y_last = std::min<std::int64_t>(outer.b, bounds.bottom) - 1;

    // Left ends of the outer rows from w above the first drawn row to w below the last
    // (no_span for rows outside the ellipse), and how far the pen reaches sideways at each
    // row distance: the largest dx with dx^2 + dy^2 <= w^2.
    constexpr std::int64_t no_span = INT64_MAX / 2;
    std::vector<std::int64_t> left_ends, reach;
    const std::int64_t rows_first = y_first - pen_width;
    if (has_inner && y_first <= y_last) {
        for (std::int64_t y = rows_first; y <= y_last + pen_width; ++y) {
            std::int64_t first, last;
            left_ends.push_back(outer.span(y, first, last) ? first : no_span);
        }
        for (std::int64_t dy = 0; dy <= pen_width; ++dy) {
            std::int64_t dx = std::int64_t(std::sqrt(double(pen_width * pen_width - dy * dy)));
            while (dx * dx + dy * dy > pen_width * pen_width) --dx;
            while ((dx + 1) * (dx + 1) + dy * dy <= pen_width * pen_width) ++dx;
            reach.push_back(dx);
        }
    }

    // A span of the inside (the brush) or of the pen's ring (through the filter, if any).
    enum class Span { Inside, Ring };
    auto emit = [&](std::int64_t y, std::int64_t first, std::int64_t last, Color color, Span span) {
        for (const Rect& clip : clips) {
            if (y < clip.top || y >= clip.bottom) continue;
            std::int64_t a = std::max<std::int64_t>(first, clip.left);
            std::int64_t z = std::min<std::int64_t>(last, clip.right - 1);
            if (a > z) continue;
            std::uint32_t* row = bitmap.row(std::int32_t(y));
            if (span == Span::Ring && accept) {
                for (std::int64_t x = a; x <= z; ++x)
                    if ((*accept)(x, y)) row[x] = raster::apply(mode, row[x], color);
            } else {
                raster::fill_span(row + a, std::int32_t(z - a + 1), color, mode);
            }
            touched = touched.united(
                {std::int32_t(a), std::int32_t(y), std::int32_t(z + 1), std::int32_t(y + 1)});
        }
    };

    for (std::int64_t y = y_first; y <= y_last; ++y) {
        std::int64_t ol, orr;
        if (!outer.span(y, ol, orr)) continue;
        if (!pen) {
            if (brush) emit(y, ol, orr, *brush, Span::Inside);
            continue;
        }
        std::int64_t il, ir;
        if (has_inner && inner.span(y, il, ir)) {
            // Rows are symmetric about the centre, so the right end follows from the left.
            std::int64_t left = il;
            for (std::int64_t dy = -pen_width; dy <= pen_width; ++dy)
                left = std::max(left, left_ends[std::size_t(y + dy - rows_first)] +
                                          reach[std::size_t(dy < 0 ? -dy : dy)]);
            il = left;
            ir = std::min(ir, outer.l + outer.r - 1 - left);
        } else {
            il = 1, ir = 0;
        }
        if (il <= ir) {
            emit(y, ol, il - 1, *pen, Span::Ring);
            if (brush) emit(y, il, ir, *brush, Span::Inside);
            emit(y, ir + 1, orr, *pen, Span::Ring);
        } else {
            emit(y, ol, orr, *pen, Span::Ring);
        }
    }
}

struct NoFilter {
    bool operator()(std::int64_t, std::int64_t) const { return true; }
};

void DeviceContext::ellipse(Rect bounds) {
    if (!m_surface) return;
    const Rect logical = bounds.normalized();
    const EllipseRows outer{clamp_far(std::int64_t(logical.left) + m_origin.x),
                            clamp_far(std::int64_t(logical.top) + m_origin.y),
                            clamp_far(std::int64_t(logical.right) + m_origin.x),
                            clamp_far(std::int64_t(logical.bottom) + m_origin.y)};
    if (!outer.valid()) return;
    if (m_recorder) [[unlikely]]
        m_recorder->record_box(*this, StepKind::Ellipse, logical);
    const Color pen = m_pen->color(), brush = m_brush->color();
    Rect touched;
    const NoFilter* none = nullptr;
    ellipse_rows(clip_rects(), *m_surface, outer, m_pen->width(),
                 m_pen->is_visible() ? &pen : nullptr, m_brush->is_visible() ? &brush : nullptr,
                 m_raster_mode, none, touched);
    note_change(touched);
}

void DeviceContext::arc(Rect bounds, Point start, Point end) {
    if (!m_surface || !m_pen->is_visible()) return;
    const Rect logical = bounds.normalized();
    const EllipseRows outer{clamp_far(std::int64_t(logical.left) + m_origin.x),
                            clamp_far(std::int64_t(logical.top) + m_origin.y),
                            clamp_far(std::int64_t(logical.right) + m_origin.x),
                            clamp_far(std::int64_t(logical.bottom) + m_origin.y)};
    if (!outer.valid()) return;
    if (m_recorder) [[unlikely]]
        m_recorder->record_arc(*this, logical, start, end);
    // Angles anticlockwise on the screen (y grows downwards), from the centre, in doubled
    // coordinates so that pixel centres are whole numbers.
    const double cx = double(outer.l + outer.r), cy = double(outer.t + outer.b);
    auto angle_of = [&](double x2, double y2) { return std::atan2(cy - y2, x2 - cx); };
    const double from =
        angle_of(2.0 * (double(start.x) + m_origin.x), 2.0 * (double(start.y) + m_origin.y));
    const double to =
        angle_of(2.0 * (double(end.x) + m_origin.x), 2.0 * (double(end.y) + m_origin.y));
    constexpr double turn = 2 * std::numbers::pi;
    // The rays are the same when the points lie in one direction from the centre (exact in
    // doubled coordinates); equal points count as the same ray, also at the centre.
    auto ray = [&](Point p, std::int64_t& x2, std::int64_t& y2) {
        x2 = 2 * (std::int64_t(p.x) + m_origin.x) - (outer.l + outer.r);
        y2 = 2 * (std::int64_t(p.y) + m_origin.y) - (outer.t + outer.b);
    };
    std::int64_t sx, sy, ex, ey;
    ray(start, sx, sy);
    ray(end, ex, ey);
    const __int128 cross = __int128(sx) * ey - __int128(sy) * ex;
    const __int128 dot = __int128(sx) * ex + __int128(sy) * ey;
    const bool whole = start == end || (cross == 0 && dot > 0);
    const double sweep = std::fmod(to - from + 2 * turn, turn);
    struct ArcFilter {
        bool whole;
        double from, sweep, cx, cy;
        bool operator()(std::int64_t x, std::int64_t y) const {
            if (whole) return true;
            double a = std::atan2(cy - double(2 * y + 1), double(2 * x + 1) - cx);
            return std::fmod(a - from + 2 * turn, turn) <= sweep;
        }
    } filter{whole, from, sweep, cx, cy};
    const Color pen = m_pen->color();
    Rect touched;
    ellipse_rows(clip_rects(), *m_surface, outer, m_pen->width(), &pen, nullptr, m_raster_mode,
                 &filter, touched);
    note_change(touched);
}

void DeviceContext::polygon(std::span<const Point> points) {
    if (points.size() < 2 || !m_surface) return;
    if (m_recorder) [[unlikely]]
        m_recorder->record_points(*this, StepKind::Polygon, points);
    const std::uint32_t size = std::uint32_t(std::min<std::size_t>(points.size(), UINT32_MAX));
    fill_rings(points.first(size), std::span(&size, 1), FillRule::EvenOdd);
}

void DeviceContext::polygons(std::span<const Point> points,
                             std::span<const std::uint32_t> ring_sizes, FillRule rule) {
    if (!m_surface) return;
    // The rings that fit in the points; a ring of fewer than two points draws nothing.
    std::size_t used = 0, rings = 0;
    for (; rings < ring_sizes.size() && ring_sizes[rings] <= points.size() - used; ++rings)
        used += ring_sizes[rings];
    points = points.first(used);
    ring_sizes = ring_sizes.first(rings);
    if (m_recorder) [[unlikely]]
        m_recorder->record_rings(*this, points, ring_sizes, rule);
    fill_rings(points, ring_sizes, rule);
}

namespace {

// An edge of a polygon in device coordinates, for the rows top <= y < bottom it crosses.
struct ScanEdge {
    std::int64_t xi, yi, xj, yj;
    std::int64_t top, bottom;
    int winding; // +1 downwards, -1 upwards
};

struct Crossing {
    std::int64_t x;
    int winding;
    bool operator<(const Crossing& o) const { return x < o.x; }
};

} // namespace

void DeviceContext::fill_rings(std::span<const Point> points,
                               std::span<const std::uint32_t> ring_sizes, FillRule rule) {
    auto each_ring = [&](auto&& visit) {
        std::size_t start = 0;
        for (std::uint32_t size : ring_sizes) {
            if (size >= 2) visit(points.subspan(start, size));
            start += size;
        }
    };
    if (m_brush->is_visible()) {
        // On each row, sample at the pixel centres' height y + 1/2, sort the crossings of the
        // edges and fill between them by the rule; a pixel belongs when its centre lies in
        // [x_in, x_out). Edges enter and leave the rows they cross in order of their tops.
        std::vector<ScanEdge> edges;
        std::int64_t y_min = INT64_MAX, y_max = INT64_MIN;
        each_ring([&](std::span<const Point> ring) {
            if (ring.size() < 3) return;
            for (std::size_t k = 0; k < ring.size(); ++k) {
                const Point& p = ring[k];
                const Point& q = ring[(k + 1) % ring.size()];
                const std::int64_t xi = clamp_far(std::int64_t(p.x) + m_origin.x),
                                   yi = clamp_far(std::int64_t(p.y) + m_origin.y);
                const std::int64_t xj = clamp_far(std::int64_t(q.x) + m_origin.x),
                                   yj = clamp_far(std::int64_t(q.y) + m_origin.y);
                y_min = std::min(y_min, yi);
                y_max = std::max(y_max, yi);
                if (yi == yj) continue;
                edges.push_back(
                    {xi, yi, xj, yj, std::min(yi, yj), std::max(yi, yj), yj > yi ? 1 : -1});
            }
        });
        Rect bounds;
        for (const Rect& clip : clip_rects()) bounds = bounds.united(clip);
        y_min = std::max<std::int64_t>(y_min, bounds.top);
        y_max = std::min<std::int64_t>(y_max, std::int64_t(bounds.bottom));
        std::erase_if(edges,
                      [&](const ScanEdge& e) { return e.bottom <= y_min || e.top >= y_max; });
        std::sort(edges.begin(), edges.end(),
                  [](const ScanEdge& a, const ScanEdge& b) { return a.top < b.top; });
        std::vector<Crossing> crossings;
        std::vector<const ScanEdge*> active;
        std::size_t next_edge = 0;
        const Color color = m_brush->color();
        Rect touched;

        // Where the raster mode combines with what is there, the pixels the outline will
        // draw are left out of the fill, so that each pixel is combined once. They are found
        // by drawing the outline into a mask over the fill's box.
        std::unique_ptr<Bitmap> mask;
        Rect mask_box;
        if (m_pen->is_visible() && m_raster_mode != RasterMode::Copy &&
            m_raster_mode != RasterMode::NotCopy && y_min < y_max) {
            std::int64_t x_min = INT64_MAX, x_max = INT64_MIN;
            for (const Point& p : points) {
                x_min = std::min<std::int64_t>(x_min, clamp_far(std::int64_t(p.x) + m_origin.x));
                x_max = std::max<std::int64_t>(x_max, clamp_far(std::int64_t(p.x) + m_origin.x));
            }
            mask_box = Rect{
                std::int32_t(std::max<std::int64_t>(x_min, bounds.left)), std::int32_t(y_min),
                std::int32_t(std::min<std::int64_t>(x_max + 1, bounds.right)), std::int32_t(y_max)};
            if (!mask_box.is_empty()) mask = Bitmap::create(mask_box.width(), mask_box.height());
            if (mask) {
                auto marker = DeviceContext::create_for_surface(
                    *mask, {m_origin.x - mask_box.left, m_origin.y - mask_box.top});
                auto pen = Pen::create(m_pen->style(), m_pen->width(), 1);
                if (marker && pen) {
                    marker->select(pen.get());
                    marker->set_background_mode(m_background_mode);
                    marker->set_background_color(1);
                    each_ring([&](std::span<const Point> ring) {
                        marker->move_to(ring[0]);
                        for (std::size_t k = 1; k < ring.size(); ++k) marker->line_to(ring[k]);
                        marker->line_to(ring[0]);
                    });
                    marker->select(&stock_black_pen());
                } else {
                    mask.reset();
                }
            }
        }

        auto fill_run = [&](std::int64_t y, std::int64_t from, std::int64_t to) {
            for (const Rect& clip : clip_rects()) {
                if (y < clip.top || y >= clip.bottom) continue;
                std::int64_t a = std::max<std::int64_t>(from, clip.left);
                std::int64_t z = std::min<std::int64_t>(to, clip.right);
                if (a >= z) continue;
                std::uint32_t* row = m_surface->row(std::int32_t(y));
                if (mask) {
                    const std::uint32_t* marks = mask->row(std::int32_t(y) - mask_box.top);
                    for (std::int64_t x = a; x < z; ++x)
                        if (!marks[x - mask_box.left])
                            row[x] = raster::apply(m_raster_mode, row[x], color);
                } else {
                    raster::fill_span(row + a, std::int32_t(z - a), color, m_raster_mode);
                }
                touched = touched.united(
                    {std::int32_t(a), std::int32_t(y), std::int32_t(z), std::int32_t(y + 1)});
            }
        };

        for (std::int64_t y = y_min; y < y_max; ++y) {
            while (next_edge < edges.size() && edges[next_edge].top <= y)
                active.push_back(&edges[next_edge++]);
            std::erase_if(active, [&](const ScanEdge* e) { return e->bottom <= y; });
            crossings.clear();
            for (const ScanEdge* e : active) {
                // First pixel whose centre is at or right of the crossing:
                // ceil(x - 1/2) with x = xi + (y + 1/2 - yi) (xj - xi) / (yj - yi).
                std::int64_t den = 2 * (e->yj - e->yi);
                std::int64_t num = 2 * e->xi * (e->yj - e->yi) +
                                   (2 * y + 1 - 2 * e->yi) * (e->xj - e->xi) - (e->yj - e->yi);
                if (den < 0) {
                    den = -den;
                    num = -num;
                }
                crossings.push_back({ceil_div(num, den), e->winding});
            }
            std::sort(crossings.begin(), crossings.end());
            if (rule == FillRule::EvenOdd) {
                for (std::size_t k = 0; k + 1 < crossings.size(); k += 2)
                    fill_run(y, crossings[k].x, crossings[k + 1].x);
                continue;
            }
            int winding = 0;
            std::int64_t from = 0;
            for (const Crossing& c : crossings) {
                const int before = winding;
                winding += c.winding;
                if (before == 0 && winding != 0) from = c.x;
                if (before != 0 && winding == 0) fill_run(y, from, c.x);
            }
        }
        note_change(touched);
    }
    each_ring([&](std::span<const Point> ring) { draw_path(ring, Closure::Closed); });
}

Color DeviceContext::set_pixel(Point point, Color color) {
    if (!m_surface) return invalid_color;
    if (m_recorder) [[unlikely]]
        m_recorder->record_pixel(*this, point, color & color_mask);
    const std::int64_t x = std::int64_t(point.x) + m_origin.x,
                       y = std::int64_t(point.y) + m_origin.y;
    for (const Rect& clip : clip_rects()) {
        if (x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom) {
            m_surface->row(std::int32_t(y))[x] = color & color_mask;
            note_change(
                {std::int32_t(x), std::int32_t(y), std::int32_t(x + 1), std::int32_t(y + 1)});
            return color & color_mask;
        }
    }
    return invalid_color;
}

Color DeviceContext::pixel(Point point) const {
    if (!m_surface) return invalid_color;
    const std::int64_t x = std::int64_t(point.x) + m_origin.x,
                       y = std::int64_t(point.y) + m_origin.y;
    for (const Rect& clip : clip_rects())
        if (x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom)
            return m_surface->row(std::int32_t(y))[x];
    return invalid_color;
}

} // namespace fenwin
