// The recorder: what a device context draws, kept as steps with their state.

#include "raster/font_face.h"

#include <fenwin/recording.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

namespace fenwin {

namespace {

// Bounds are worked out in 64 bits and then held within 2^30 either side of zero, so extreme
// coordinates saturate instead of wrapping round.
constexpr std::int64_t bound_limit = std::int64_t(1) << 30;

Rect bound_rect(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b) {
    auto clamp = [](std::int64_t v) {
        return std::int32_t(std::clamp(v, -bound_limit, bound_limit));
    };
    return {clamp(l), clamp(t), clamp(r), clamp(b)};
}

// The points' bounds grown by `margin` on every side (whole pixels around real points).
Rect points_bounds(std::span<const PointF> points, std::int64_t margin) {
    if (points.empty()) return {};
    double l = points[0].x, t = points[0].y, r = l, b = t;
    for (const PointF& p : points) {
        l = std::min(l, p.x), r = std::max(r, p.x);
        t = std::min(t, p.y), b = std::max(b, p.y);
    }
    // Clamped before the conversion: a real point may lie anywhere (NaN gives the limit).
    auto whole = [](double v) {
        return std::int64_t(std::clamp(v, -double(bound_limit), double(bound_limit)));
    };
    return bound_rect(whole(std::floor(l)) - margin, whole(std::floor(t)) - margin,
                      whole(std::ceil(r)) + margin + 1, whole(std::ceil(b)) + margin + 1);
}

// points_bounds of a segment; whole-pixel ends (the raster's and the meshes') without the
// rounding calls.
Rect segment_bounds(PointF from, PointF to, std::int64_t margin) {
    auto whole = [](double v) {
        return v > -double(bound_limit) && v < double(bound_limit) && double(std::int64_t(v)) == v;
    };
    if (!(whole(from.x) && whole(from.y) && whole(to.x) && whole(to.y))) {
        const PointF ends[] = {from, to};
        return points_bounds(ends, margin);
    }
    const auto x0 = std::int64_t(from.x), y0 = std::int64_t(from.y);
    const auto x1 = std::int64_t(to.x), y1 = std::int64_t(to.y);
    return bound_rect(std::min(x0, x1) - margin, std::min(y0, y1) - margin,
                      std::max(x0, x1) + margin + 1, std::max(y0, y1) + margin + 1);
}

bool finite(PointF p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

PointF real(Point p) {
    return {double(p.x), double(p.y)};
}

// Image steps keep their operation in blit_op and the other kinds in mode, so the kind decides
// which of the two is looked at.
bool is_xor_like(const Step& step) {
    return step.kind == StepKind::Image ? step.state.blit_op == BlitOp::Invert
                                        : step.state.mode == RasterMode::Xor;
}

bool same_drawing(const Step& a, const Step& b) {
    if (a.kind != b.kind || !(a.state == b.state) || a.box != b.box || a.offset != b.offset ||
        a.color != b.color || a.points != b.points || a.rects != b.rects || a.packed != b.packed ||
        a.source_hash != b.source_hash)
        return false;
    if (a.clip != b.clip && (!a.clip || !b.clip || *a.clip != *b.clip)) return false;
    return a.kind != StepKind::Text; // text never combines
}

std::size_t step_bytes(const Step& step) {
    std::size_t bytes =
        sizeof(Step) + step.points.size() * sizeof(PointF) + step.rects.size() * sizeof(Rect);
    if (step.image) bytes += step.image->pixels.size() * sizeof(Color);
    if (step.packed) bytes += step.packed->bytes();
    if (step.text) bytes += sizeof(TextRun) + step.text->glyphs.size() * 12;
    return bytes;
}

bool opaque_mode(RasterMode mode) {
    return mode == RasterMode::Copy || mode == RasterMode::NotCopy;
}

void put_varint(std::vector<std::uint8_t>& out, std::uint64_t v) {
    while (v >= 0x80) {
        out.push_back(std::uint8_t(v | 0x80));
        v >>= 7;
    }
    out.push_back(std::uint8_t(v));
}

std::uint64_t get_varint(const std::vector<std::uint8_t>& in, std::size_t& at) {
    std::uint64_t v = 0;
    for (int shift = 0; at < in.size() && shift < 64; shift += 7) {
        const std::uint8_t byte = in[at++];
        v |= std::uint64_t(byte & 0x7F) << shift;
        if (!(byte & 0x80)) break;
    }
    return v;
}

std::uint64_t zigzag(std::int64_t n) {
    return (std::uint64_t(n) << 1) ^ std::uint64_t(n >> 63);
}

std::int64_t unzigzag(std::uint64_t u) {
    return std::int64_t(u >> 1) ^ -std::int64_t(u & 1);
}

// A coordinate is its difference from the one before: a whole number, a whole number of
// 1/256, or else the coordinate itself. A point whose two differences are whole numbers
// from -2 to 2 (most points of a dense mesh) is one byte of the short form instead. Each
// form is used only where reading it back gives the very same bits.
enum : unsigned { form_whole = 0, form_fine = 1, form_raw = 2, form_short = 3 };
constexpr int short_reach = 2;
constexpr int short_side = 2 * short_reach + 1;
constexpr double fine = 256;
constexpr double whole_limit = 0x1p40;

double from_whole(double previous, std::int64_t d) {
    return previous + double(d);
}
double from_fine(double previous, std::int64_t q) {
    return previous + double(q) / fine;
}

bool same_bits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

} // namespace

void PackedPolylines::put_coordinate(double v, double previous, unsigned flags,
                                     unsigned flag_bits) {
    auto code = [&](std::uint64_t payload, unsigned form) {
        put_varint(m_bytes, payload << (2 + flag_bits) | flags << 2 | form);
    };
    const double d = v - previous;
    if (d > -whole_limit && d < whole_limit && d == double(std::int64_t(d)) &&
        same_bits(from_whole(previous, std::int64_t(d)), v))
        return code(zigzag(std::int64_t(d)), form_whole);
    const double q = d * fine;
    if (q > -whole_limit && q < whole_limit && q == double(std::int64_t(q)) &&
        same_bits(from_fine(previous, std::int64_t(q)), v))
        return code(zigzag(std::int64_t(q)), form_fine);
    code(0, form_raw);
    std::uint8_t raw[8];
    std::memcpy(raw, &v, sizeof raw);
    m_bytes.insert(m_bytes.end(), raw, raw + sizeof raw);
}

void PackedPolylines::make_room(std::size_t n) {
    // Room grows by doubling up to max_bytes, so that a full step wastes nothing; a polyline
    // that goes on past it (a long level line) keeps doubling, else every point would copy
    // the whole step.
    if (m_bytes.capacity() - m_bytes.size() < n) {
        const std::size_t doubled = std::max<std::size_t>(2 * m_bytes.capacity(), 64);
        m_bytes.reserve(std::max(m_bytes.size() + n, m_bytes.capacity() < max_bytes
                                                         ? std::min(doubled, max_bytes)
                                                         : doubled));
    }
}

void PackedPolylines::put(PointF p, Stroke stroke) {
    const bool first = stroke == Stroke::Start;
    make_room(max_point_bytes);
    const double dx = p.x - m_last.x, dy = p.y - m_last.y;
    // (Whole numbers tested by conversion: no rounding calls on the way of every point.)
    const bool near =
        dx >= -short_reach && dx <= short_reach && dy >= -short_reach && dy <= short_reach;
    if (near && dx == double(int(dx)) && dy == double(int(dy)) &&
        same_bits(from_whole(m_last.x, int(dx)), p.x) &&
        same_bits(from_whole(m_last.y, int(dy)), p.y)) {
        const auto pair = unsigned((int(dx) + short_reach) * short_side + int(dy) + short_reach);
        m_bytes.push_back(std::uint8_t(pair << 3 | (first ? 1u : 0u) << 2 | form_short));
    } else {
        put_coordinate(p.x, m_last.x, first ? 1 : 0, 1);
        put_coordinate(p.y, m_last.y, 0, 0);
    }
    m_last = p;
}

void PackedPolylines::start(PointF from, PointF to, Color color) {
    // The first polyline names its colour, and each that changes it: the raw form's code
    // with the colour's place in the palette (one byte), which no point uses.
    if (m_count == 0 || color != m_color) {
        auto known = std::find(m_colors.begin(), m_colors.end(), color);
        if (known == m_colors.end()) known = m_colors.insert(known, color);
        const auto place = unsigned(known - m_colors.begin()) + 1;
        make_room(1);
        m_bytes.push_back(std::uint8_t(place << 3 | form_raw));
        m_color = color;
    }
    put(from, Stroke::Start);
    put(to, Stroke::Extend);
    ++m_count;
}

void PackedPolylines::extend(PointF to) {
    put(to, Stroke::Extend);
}

bool PackedPolylines::Reader::next(std::vector<PointF>& points) {
    points.clear();
    const std::vector<std::uint8_t>& in = m_packed.m_bytes;
    auto coordinate = [&](double previous, unsigned flag_bits, bool* first) {
        const std::uint64_t code = get_varint(in, m_at);
        if (first) *first = (code >> 2) & 1;
        const std::uint64_t payload = code >> (2 + flag_bits);
        switch (code & 3) {
        case form_whole:
            return from_whole(previous, unzigzag(payload));
        case form_fine:
            return from_fine(previous, unzigzag(payload));
        default: {
            double v = 0;
            if (m_at + sizeof v <= in.size()) std::memcpy(&v, in.data() + m_at, sizeof v);
            m_at += sizeof v;
            return v;
        }
        }
    };
    while (m_at < in.size()) {
        const std::uint8_t byte = in[m_at];
        const bool color_change = (byte & 3) == form_raw && byte >> 3 != 0;
        // The first byte of a point's x holds its flag: a new polyline begins there, or at a
        // change of colour before it.
        if (!points.empty() && (color_change || (byte >> 2) & 1)) break;
        if (color_change) {
            const std::size_t place = std::size_t(byte >> 3) - 1;
            if (place < m_packed.m_colors.size()) m_color = m_packed.m_colors[place];
            ++m_at;
            continue;
        }
        if ((in[m_at] & 3) == form_short) {
            const int pair = in[m_at++] >> 3;
            m_previous = {from_whole(m_previous.x, pair / short_side - short_reach),
                          from_whole(m_previous.y, pair % short_side - short_reach)};
            points.push_back(m_previous);
            continue;
        }
        bool first = false;
        const double x = coordinate(m_previous.x, 1, &first);
        const double y = coordinate(m_previous.y, 0, nullptr);
        m_previous = {x, y};
        points.push_back(m_previous);
    }
    return !points.empty();
}

std::int32_t TextRun::width() const {
    // The pen's travel as a coordinate distance; a negative total counts as 0.
    return std::int32_t(std::clamp<std::int64_t>(advance, 0, bound_limit));
}

// Tells whether the result depends on what was already there. Pixels and text are taken as plain
// painting whatever the raster mode.
bool Step::combining() const {
    switch (kind) {
    case StepKind::Pixel:
    case StepKind::Text:
        return false;
    case StepKind::Image:
        return state.blit_op != BlitOp::Copy && state.blit_op != BlitOp::NotCopy;
    default:
        return !opaque_mode(state.mode);
    }
}

// Reports a rectangle that the step surely paints over completely. The answer may be too cautious
// but must not be too generous, because add and has_visible_combining discard or ignore what lies
// under it. The covered argument means something only when the result is true.
bool Step::covers(Rect& covered) const {
    switch (kind) {
    case StepKind::FillRect:
        if (!opaque_mode(state.mode)) return false;
        covered = box;
        break;
    case StepKind::Region:
        // The bounds of several rectangles could contain gaps, so only a region of a single one
        // counts.
        if (!opaque_mode(state.mode) || rects.size() != 1) return false;
        covered = rects[0];
        break;
    // A dashed outline may leave gaps at the edge, so the pen has to be solid or absent and the
    // inside has to be painted.
    case StepKind::Rectangle:
        if (!opaque_mode(state.mode) || !state.brush_visible ||
            (state.pen_style != PenStyle::Solid && state.pen_style != PenStyle::Null))
            return false;
        covered = box;
        break;
    case StepKind::Image:
        if (combining()) return false;
        covered = box;
        break;
    default:
        return false;
    }
    // A clip of several rectangles could leave holes as well. With a box of (0, 0, 100, 100) and
    // the one clip (50, 0, 200, 100), the covered part is (50, 0, 100, 100).
    if (!clip || clip->size() != 1) return false;
    covered = covered.intersected(clip->front());
    return !covered.is_empty();
}

namespace {

bool contains(const Rect& outer, const Rect& inner) {
    // An empty rectangle lies within any other, so a step that shows nowhere counts as hidden.
    return inner.is_empty() || (inner.left >= outer.left && inner.top >= outer.top &&
                                inner.right <= outer.right && inner.bottom <= outer.bottom);
}

Rect clip_bounds(const Step& step) {
    Rect bounds;
    if (step.clip)
        for (const Rect& rect : *step.clip) bounds = bounds.united(rect);
    return bounds;
}

Rect visible_bounds(const Step& step) {
    // The clip enters by its bounds, so the answer can be larger than what really shows. That errs
    // towards keeping steps.
    Rect visible = step.bounds.intersected(clip_bounds(step));
    return visible.is_empty() ? Rect{} : visible;
}

} // namespace

// Looks for a combining step that still shows, which replay would leave out. Steps are drawn in
// order, so only later ones can hide it, and one of them has to do so alone: two fills that each
// hide half are not added together. The first such step found ends the search.
bool Recorder::has_visible_combining() const {
    for (std::size_t i = 0; i < m_steps.size(); ++i) {
        if (!m_steps[i].combining()) continue;
        const Rect visible = visible_bounds(m_steps[i]);
        if (visible.is_empty()) continue;
        bool hidden = false;
        for (std::size_t j = i + 1; j < m_steps.size() && !hidden; ++j) {
            Rect covered;
            hidden = m_steps[j].covers(covered) && contains(covered, visible);
        }
        if (!hidden) return true;
    }
    return false;
}

void Recorder::restart(const DeviceContext& dc) {
    ++m_changes;
    m_steps.clear();
    m_steps.shrink_to_fit();
    m_bytes = 0;
    m_incomplete = true;
    // What is there may be anywhere drawing can reach. Restarting never fails (device
    // contexts restart while they switch bitmaps): without memory for the clip, anywhere.
    try {
        m_bounds = dc.effective_clip().bounds().translated(-dc.origin().x, -dc.origin().y);
    } catch (const std::bad_alloc&) {
        m_bounds = {-(1 << 24), -(1 << 24), 1 << 24, 1 << 24};
    }
    m_clip.reset();
    m_clip_dc = nullptr;
}

StepState Recorder::state_of(const DeviceContext& dc) const {
    StepState state;
    const Pen& pen = dc.pen();
    const Brush& brush = dc.brush();
    state.pen_style = pen.style();
    state.pen_width = std::max(1, pen.width());
    state.pen_color = pen.color() & color_mask;
    state.brush_visible = brush.is_visible();
    state.brush_color = brush.is_visible() ? brush.color() & color_mask : 0;
    state.mode = dc.raster_mode();
    state.background_mode = dc.background_mode();
    state.background_color = dc.background_color();
    state.text_color = dc.text_color();
    return state;
}

void Recorder::refresh_clip(const DeviceContext& dc) {
    // The clip changes seldom: one copy is shared until it does.
    if (!m_clip || m_clip_dc != &dc || m_clip_serial != dc.clip_serial() ||
        m_clip_origin != dc.origin()) {
        std::vector<Rect> rects = dc.effective_clip().rects();
        for (Rect& rect : rects) rect = rect.translated(-dc.origin().x, -dc.origin().y);
        if (!m_clip || *m_clip != rects) {
            m_clip = std::make_shared<const std::vector<Rect>>(std::move(rects));
            m_clip_bounds = {};
            for (const Rect& rect : *m_clip) m_clip_bounds = m_clip_bounds.united(rect);
        }
        m_clip_dc = &dc;
        m_clip_serial = dc.clip_serial();
        m_clip_origin = dc.origin();
    }
}

Step Recorder::begin(const DeviceContext& dc, StepKind kind) {
    ++m_changes;
    Step step;
    step.kind = kind;
    step.state = state_of(dc);
    step.offset = m_offset;
    refresh_clip(dc);
    step.clip = m_clip;
    return step;
}

// Drawing the same thing twice with exclusive-or restores what was there, so the new step removes
// its twin instead of being added. After a fill, A and B, a second A leaves the fill and B.
bool Recorder::cancels(const Step& step) {
    if (!is_xor_like(step) || !step.combining()) return false;
    constexpr std::size_t look_back = 64;
    // Limits the search to the newest 64 steps. With 100 steps stop is 36, and k runs from 99 down
    // to 36.
    const std::size_t stop = m_steps.size() > look_back ? m_steps.size() - look_back : 0;
    for (std::size_t k = m_steps.size(); k-- > stop;) {
        const Step& earlier = m_steps[k];
        // Exclusive-or steps can change places with each other but not with other drawing, so the
        // search ends at the first step of another sort.
        if (!is_xor_like(earlier) || !earlier.combining()) return false;
        if (same_drawing(earlier, step)) {
            // The subtraction is capped because the count is unsigned and would wrap below zero.
            m_bytes -= std::min(m_bytes, step_bytes(earlier));
            m_steps.erase(m_steps.begin() + std::ptrdiff_t(k));
            return true;
        }
    }
    return false;
}

// The way into the list for each new step; only record_line and record_text may instead lengthen
// the last one. The order is to cancel a twin, start afresh if everything is hidden, grow the
// bounds, drop steps under a copied image and check the memory limit last. While the recording is
// incomplete the list stays empty.
void Recorder::add(Step&& step) {
    if (!m_incomplete && cancels(step)) return;
    Rect covered;
    const Rect visible = visible_bounds(step);
    // What an opaque step covers whole is hidden for good; this also ends an overflow.
    const Rect relevant = m_area ? m_bounds.intersected(*m_area) : m_bounds;
    // With bounds of (0, 0, 200, 100) and an area of (0, 0, 100, 100), a fill of the area alone is
    // enough to start afresh. The bounds then begin again with this step.
    if (step.covers(covered) && contains(covered, relevant.is_empty() ? Rect{} : relevant)) {
        m_steps.clear();
        m_bounds = {};
        m_bytes = 0;
        m_incomplete = false;
    }
    // The bounds grow even while the recording is incomplete. A step that is not kept has still
    // changed the surface, and a later opaque step must cover it too before the recording can
    // count as complete.
    m_bounds = m_bounds.united(visible);
    if (m_incomplete) return;
    // A copied image hides the steps wholly under it (a scroll, step after step, would
    // otherwise keep every picture it made).
    if (step.kind == StepKind::Image && step.covers(covered))
        std::erase_if(m_steps, [&](const Step& earlier) {
            if (!contains(covered, visible_bounds(earlier))) return false;
            m_bytes -= std::min(m_bytes, step_bytes(earlier));
            return true;
        });
    const std::size_t bytes = step_bytes(step);
    // Past the limit the steps are given up and their memory returned, but m_bounds stays: it says
    // how much must be painted over before recording can resume.
    if (m_bytes + bytes > max_bytes) {
        m_incomplete = true;
        m_steps.clear();
        m_steps.shrink_to_fit();
        m_bytes = 0;
        return;
    }
    m_bytes += bytes;
    m_steps.push_back(std::move(step));
}

void Recorder::record_line(const DeviceContext& dc, Point from, Point to, std::uint32_t phase) {
    if (m_paused || !dc.pen().is_visible() || from == to) return;
    add_segment(dc, shifted(from), shifted(to), phase, Join::SolidOnly);
}

void Recorder::record_segment(const DeviceContext& dc, PointF from, PointF to,
                              std::uint32_t phase) {
    if (m_paused || !dc.pen().is_visible() || !finite(from) || !finite(to)) return;
    from = {from.x + m_offset.x, from.y + m_offset.y};
    to = {to.x + m_offset.x, to.y + m_offset.y};
    if (from == to) {
        // Nothing to add to a path that ends here; alone, the raster's one pixel.
        if (!m_incomplete && !m_steps.empty()) {
            const Step& last = m_steps.back();
            if (((last.kind == StepKind::Line || last.kind == StepKind::Polyline) &&
                 last.points.back() == from) ||
                (last.kind == StepKind::Polylines && last.packed->last() == from))
                return;
        }
        to.x += 1;
    }
    add_segment(dc, from, to, phase, Join::AnyPen);
}

void Recorder::add_segment(const DeviceContext& dc, PointF from, PointF to, std::uint32_t phase,
                           Join join) {
    ++m_changes;
    refresh_clip(dc);
    const std::int32_t pen_width = std::max(1, dc.pen().width());
    const Rect bounds = segment_bounds(from, to, pen_width);
    // An incomplete recording keeps no line until an opaque step covers everything; it only
    // learns where drawing went (as add does for a line).
    if (m_incomplete) {
        m_bounds = m_bounds.united(visible(bounds));
        return;
    }
    StepState state = state_of(dc);
    state.pattern_phase = phase;
    // A line that goes on from where the last one ended, in the same state, makes the two
    // one path (a curve drawn a segment at a time is one polyline). From the raster, styled
    // pens keep their segments, whose dashes start where the raster started them; real
    // segments join whatever the pen, so that dashes run on along the path.
    if (!m_incomplete && !m_steps.empty() && opaque_mode(state.mode) &&
        (join == Join::AnyPen || state.pen_style == PenStyle::Solid)) {
        Step& last = m_steps.back();
        StepState joined = state;
        if (join == Join::AnyPen) joined.pattern_phase = last.state.pattern_phase;
        const bool path = last.kind == StepKind::Line || last.kind == StepKind::Polyline;
        // A packed step's last polyline goes on as its own step would: in its colour, and
        // from the raster with the phase it began with.
        const bool packed_path = last.kind == StepKind::Polylines && packable(last, state) &&
                                 last.packed->color() == state.pen_color &&
                                 (join == Join::AnyPen || m_last_phase == state.pattern_phase);
        if (((path && last.clip == m_clip && last.state == joined) || packed_path) &&
            m_bytes + (path ? sizeof(PointF) : max_point_room) <= max_bytes &&
            ((path && last.points.back() == from) ||
             (packed_path && last.packed->last() == from))) {
            if (path) {
                last.kind = StepKind::Polyline;
                last.points.push_back(to);
                m_bytes += sizeof(PointF);
            } else {
                // The recorder made it: writing to it is sound.
                auto& packed = const_cast<PackedPolylines&>(*last.packed);
                const std::size_t before = packed.bytes();
                packed.extend(to);
                m_bytes += packed.bytes() - before;
            }
            last.bounds = last.bounds.united(bounds);
            m_bounds = m_bounds.united(visible(bounds));
            return;
        }
    }
    if (pack_segment(state, from, to, bounds)) return;
    Step step;
    step.kind = StepKind::Line;
    step.state = state;
    step.offset = m_offset;
    step.clip = m_clip;
    step.points = {from, to};
    step.bounds = bounds;
    add(std::move(step));
}

bool Recorder::packable(const Step& step, const StepState& state) const {
    // What a solid line's replay does not read: the pattern, the brush and the text colour
    // (a program that sets the brush with the pen would part every colour's lines); the
    // pen colour each polyline has of its own.
    StepState a = step.state;
    a.pattern_phase = state.pattern_phase;
    a.pen_color = state.pen_color;
    a.brush_visible = state.brush_visible;
    a.brush_color = state.brush_color;
    a.text_color = state.text_color;
    return step.clip == m_clip && a == state;
}

bool Recorder::pack_segment(const StepState& state, PointF from, PointF to, const Rect& bounds) {
    if (m_packing == Packing::Off || m_incomplete || m_steps.empty() || !opaque_mode(state.mode) ||
        state.pen_style != PenStyle::Solid || m_bytes + max_point_room > max_bytes)
        return false;
    Step& last = m_steps.back();
    if (last.kind == StepKind::Polylines && packable(last, state) &&
        last.packed->takes(state.pen_color)) {
        auto& packed = const_cast<PackedPolylines&>(*last.packed);
        const std::size_t before = packed.bytes();
        packed.start(from, to, state.pen_color);
        m_last_phase = state.pattern_phase;
        m_bytes += packed.bytes() - before;
        last.bounds = last.bounds.united(bounds);
        m_bounds = m_bounds.united(visible(bounds));
        return true;
    }
    // A full packed step is followed by another; else the lines of this state that came
    // before, when there are enough of them, go into the new one.
    std::size_t first = m_steps.size();
    if (!(last.kind == StepKind::Polylines && packable(last, state))) {
        if (m_steps.size() < pack_after - 1) return false;
        first = m_steps.size() - (pack_after - 1);
        for (std::size_t k = first; k < m_steps.size(); ++k) {
            const Step& earlier = m_steps[k];
            if ((earlier.kind != StepKind::Line && earlier.kind != StepKind::Polyline) ||
                !packable(earlier, state))
                return false;
        }
    }
    auto packed = std::make_shared<PackedPolylines>();
    Step step;
    step.kind = StepKind::Polylines;
    // Its pen colour is that of its first polyline.
    step.state = first < m_steps.size() ? m_steps[first].state : state;
    step.offset = m_offset;
    step.clip = m_clip;
    step.bounds = bounds;
    for (std::size_t k = first; k < m_steps.size(); ++k) {
        const Step& earlier = m_steps[k];
        packed->start(earlier.points[0], earlier.points[1], earlier.state.pen_color);
        for (std::size_t p = 2; p < earlier.points.size(); ++p) packed->extend(earlier.points[p]);
        step.bounds = step.bounds.united(earlier.bounds);
        m_bytes -= std::min(m_bytes, step_bytes(earlier));
    }
    m_steps.erase(m_steps.begin() + std::ptrdiff_t(first), m_steps.end());
    packed->start(from, to, state.pen_color);
    m_last_phase = state.pattern_phase;
    step.packed = std::move(packed);
    add(std::move(step));
    return true;
}

void Recorder::record_points(const DeviceContext& dc, StepKind kind,
                             std::span<const Point> points) {
    if (m_paused) return;
    std::vector<PointF> reals;
    reals.reserve(points.size());
    for (const Point& p : points) reals.push_back(real(p));
    record_path(dc, kind, reals);
}

void Recorder::record_path(const DeviceContext& dc, StepKind kind, std::span<const PointF> points) {
    if (m_paused || points.empty()) return;
    if (kind != StepKind::Polygon) kind = StepKind::Polyline;
    const bool fill = kind == StepKind::Polygon && dc.brush().is_visible() && points.size() >= 3;
    if (!dc.pen().is_visible() && !fill) return;
    Step step = begin(dc, kind);
    step.points.reserve(points.size());
    // A point with no place (NaN, infinite) is left out, as the raster leaves it out.
    for (const PointF& p : points)
        if (finite(p)) step.points.push_back({p.x + m_offset.x, p.y + m_offset.y});
    if (step.points.empty()) return;
    step.bounds = points_bounds(step.points, step.state.pen_width);
    add(std::move(step));
}

void Recorder::record_rings(const DeviceContext& dc, std::span<const PointF> points,
                            std::span<const std::uint32_t> ring_sizes, FillRule rule) {
    if (m_paused || (!dc.pen().is_visible() && !dc.brush().is_visible())) return;
    Step step = begin(dc, StepKind::Rings);
    step.state.fill_rule = rule;
    constexpr double gap = std::numeric_limits<double>::quiet_NaN();
    std::size_t start = 0, kept = 0;
    for (std::uint32_t size : ring_sizes) {
        if (size > points.size() - start) break;
        const std::size_t before = step.points.size();
        if (before) step.points.push_back({gap, gap});
        // A point with no place (NaN, infinite) is left out, as the raster leaves it out.
        for (const PointF& p : points.subspan(start, size))
            if (finite(p)) step.points.push_back({p.x + m_offset.x, p.y + m_offset.y});
        start += size;
        if (step.points.size() - before < (before ? 3u : 2u)) {
            step.points.resize(before); // a ring of fewer than two points draws nothing
            continue;
        }
        const Rect ring = points_bounds(std::span(step.points).subspan(before + (before ? 1 : 0)),
                                        step.state.pen_width);
        step.bounds = kept++ ? step.bounds.united(ring) : ring;
    }
    if (!kept) return;
    add(std::move(step));
}

void Recorder::record_rings(const DeviceContext& dc, std::span<const Point> points,
                            std::span<const std::uint32_t> ring_sizes, FillRule rule) {
    if (m_paused) return;
    std::vector<PointF> reals;
    reals.reserve(points.size());
    for (const Point& p : points) reals.push_back(real(p));
    record_rings(dc, reals, ring_sizes, rule);
}

void Recorder::record_box(const DeviceContext& dc, StepKind kind, Rect box) {
    if (m_paused) return;
    if (!dc.pen().is_visible() && !dc.brush().is_visible()) return;
    Step step = begin(dc, kind);
    step.box = box;
    step.bounds = box;
    add(std::move(step));
}

void Recorder::record_arc(const DeviceContext& dc, Rect box, Point start, Point end) {
    if (m_paused) return;
    Step step = begin(dc, StepKind::Arc);
    step.box = box;
    step.points = {shifted(start), shifted(end)};
    step.bounds = box;
    add(std::move(step));
}

void Recorder::record_pixel(const DeviceContext& dc, Point point, Color color) {
    if (m_paused) return;
    Step step = begin(dc, StepKind::Pixel);
    step.points = {shifted(point)};
    step.color = color;
    step.bounds = points_bounds(step.points, 0);
    add(std::move(step));
}

void Recorder::record_fill(const DeviceContext& dc, Rect rect, Color color, RasterMode mode) {
    if (m_paused || rect.is_empty()) return;
    Step step = begin(dc, StepKind::FillRect);
    step.state.mode = mode;
    step.box = rect;
    step.color = color;
    step.bounds = rect;
    add(std::move(step));
}

void Recorder::record_region(const DeviceContext& dc, const Region& region, const Brush& brush) {
    if (m_paused) return;
    Step step = begin(dc, StepKind::Region);
    step.state.brush_visible = true;
    step.state.brush_color = brush.color() & color_mask;
    step.rects = region.rects();
    step.bounds = region.bounds();
    add(std::move(step));
}

namespace {

// The turned cell of a text, grown by an em for ink beyond it (overhangs, slanted glyphs).
Rect text_bounds(PointF point, std::int64_t u, std::int64_t v, std::int32_t escapement,
                 std::int32_t em) {
    const std::int64_t x = std::int64_t(std::floor(std::clamp(point.x, -1e9, 1e9)));
    const std::int64_t y = std::int64_t(std::floor(std::clamp(point.y, -1e9, 1e9)));
    const bool whole = x == point.x && y == point.y;
    const std::int64_t m = em + (whole ? 1 : 2);
    switch (escapement) {
    case 900:
        return bound_rect(x - m, y - u - m, x + v + m, y + m);
    case 1800:
        return bound_rect(x - u - m, y - v - m, x + m, y + m);
    case 2700:
        return bound_rect(x - v - m, y - m, x + m, y + u + m);
    default:
        return bound_rect(x - m, y - m, x + u + m, y + v + m);
    }
}

// Where a run's pen ends, along its direction.
PointF text_end(PointF start, std::int64_t u, std::int32_t escapement) {
    const double d = double(u);
    if (escapement == 900) return {start.x, start.y - d};
    if (escapement == 1800) return {start.x - d, start.y};
    if (escapement == 2700) return {start.x, start.y + d};
    return {start.x + d, start.y};
}

// The same place, up to the rounding of real offsets added to whole pixels.
bool same_place(PointF a, PointF b) {
    return std::abs(a.x - b.x) < 1e-6 && std::abs(a.y - b.y) < 1e-6;
}

// Compares all that record_text stores about the face except the family name. The limit of 600 for
// bold must stay the same in both places, or a run would not match its own font.
bool same_face(const TextRun& run, const Font& font, const FontFace& face) {
    return run.em == face.em() && run.face_index == face.face_index() &&
           run.escapement == font.escapement() && run.bold == (font.logical().weight >= 600) &&
           run.italic == font.logical().italic && run.synthetic_bold == face.synthetic_bold() &&
           run.synthetic_italic == face.synthetic_italic() && run.ascent == face.metrics().ascent &&
           run.height == face.metrics().height && run.file == face.file();
}

// All or nothing: a failed allocation (room for the characters, a glyph) leaves the run as
// it was, so that its glyph, character and advance lists stay of one length.
void append_characters(TextRun& run, const FontFace& face, std::string_view text) {
    const std::size_t kept = run.glyphs.size();
    const std::int64_t kept_advance = run.advance;
    try {
        // With room reserved for all three lists, the appends below need no memory, which leaves
        // looking up a glyph as the step that may fail.
        run.glyphs.reserve(kept + text.size());
        run.unicode.reserve(kept + text.size());
        run.advances.reserve(kept + text.size());
        for (char c : text) {
            // A plain char may be signed, so codes from 128 up would otherwise turn negative.
            const auto byte = static_cast<std::uint8_t>(c);
            const auto glyph = face.glyph(byte);
            run.glyphs.push_back(glyph->index);
            run.unicode.push_back(face.unicode_of(byte));
            run.advances.push_back(glyph->advance);
            run.advance += glyph->advance;
        }
    } catch (...) {
        // Cutting the lists back needs no memory, so the repair cannot fail in turn.
        run.glyphs.resize(kept);
        run.unicode.resize(kept);
        run.advances.resize(kept);
        run.advance = kept_advance;
        throw;
    }
}

} // namespace

void Recorder::record_text(const DeviceContext& dc, Point point, std::string_view text) {
    const Font& font = dc.font();
    if (m_paused) return;
    const FontFace& face = font.face();
    Step step = begin(dc, StepKind::Text);
    step.points = {shifted(point)};
    // A text that goes on where the last one ended joins it (transparent only: an opaque
    // cell would cover the last run's overhang).
    if (!m_steps.empty() && !m_incomplete && step.state.background_mode != BackgroundMode::Opaque) {
        Step& last = m_steps.back();
        if (last.kind == StepKind::Text && last.state == step.state && last.clip == step.clip &&
            same_face(*last.text, font, face) &&
            same_place(text_end(last.points[0], last.text->width(), last.text->escapement),
                       step.points[0])) {
            TextRun& run = *last.text;
            const std::int64_t before = run.advance;
            append_characters(run, face, text);
            const std::int64_t added = run.advance - before;
            last.bounds = last.bounds.united(
                text_bounds(step.points[0], added, run.height, run.escapement, run.em));
            m_bounds = m_bounds.united(visible_bounds(last));
            m_bytes += text.size() * 12;
            return;
        }
    }
    auto run = std::make_shared<TextRun>();
    run->family = face.family();
    run->file = face.file();
    run->face_index = face.face_index();
    run->em = face.em();
    run->bold = font.logical().weight >= 600;
    run->italic = font.logical().italic;
    run->synthetic_bold = face.synthetic_bold();
    run->synthetic_italic = face.synthetic_italic();
    run->escapement = font.escapement();
    run->ascent = face.metrics().ascent;
    run->height = face.metrics().height;
    append_characters(*run, face, text);
    step.bounds = text_bounds(step.points[0], run->width(), run->height, run->escapement, run->em);
    step.text = std::move(run);
    add(std::move(step));
}

void Recorder::record_transfer(const DeviceContext& dc, std::span<const Rect> written, BlitOp op,
                               std::uint64_t source_hash) {
    if (m_paused || written.empty()) return;
    Step step = begin(dc, StepKind::Image);
    step.state.blit_op = op;
    step.source_hash = source_hash;
    Rect device;
    for (const Rect& piece : written) device = device.united(piece);
    const Point origin = dc.origin();
    auto clip = std::make_shared<std::vector<Rect>>();
    for (const Rect& piece : written) clip->push_back(piece.translated(-origin.x, -origin.y));
    step.clip = std::move(clip);
    step.box = device.translated(-origin.x, -origin.y);
    step.bounds = step.box;
    if (!step.combining() && dc.surface()) {
        auto image = std::make_shared<Image>();
        image->size = {device.width(), device.height()};
        image->pixels.resize(std::size_t(device.width()) * std::size_t(device.height()));
        for (std::int32_t y = device.top; y < device.bottom; ++y)
            std::copy_n(dc.surface()->row(y) + device.left, device.width(),
                        image->pixels.data() +
                            std::size_t(y - device.top) * std::size_t(device.width()));
        step.image = std::move(image);
    }
    add(std::move(step));
}

} // namespace fenwin
