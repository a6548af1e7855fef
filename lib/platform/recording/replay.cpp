// A recording drawn again as geometry. The raster's pixel rules become areas: a pixel
// (x, y) is the square [x, x + 1) x [y, y + 1), so one-pixel lines run through pixel
// centres, and fills, rectangles and ellipses cover their bounds from edge to edge.

#include "recording/canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <tuple>
#include <unordered_map>

namespace fenwin::output {

namespace {

constexpr double pi = std::numbers::pi;

// Geometry is kept within this distance of the picture: far-away coordinates (the raster
// takes any 32-bit value) would lose precision in the output's number formats.
constexpr double far_margin = 1 << 16;

struct Box {
    double l, t, r, b;
};

// The step's pixels lie within the far box around the picture.
bool inside_far(const Step& step, Size picture) {
    const Rect& b = step.kind == StepKind::Pixel ? step.bounds : step.box;
    return b.left >= -far_margin && b.top >= -far_margin && b.right <= picture.width + far_margin &&
           b.bottom <= picture.height + far_margin;
}

// Liang-Barsky: the part of the segment inside the box, if any.
bool clip_segment(const Box& box, double& x0, double& y0, double& x1, double& y1) {
    double t0 = 0, t1 = 1;
    const double dx = x1 - x0, dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - box.l, box.r - x0, y0 - box.t, box.b - y0};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0) {
            if (q[k] < 0) return false;
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    const double ax = x0 + t0 * dx, ay = y0 + t0 * dy;
    x1 = x0 + t1 * dx, y1 = y0 + t1 * dy;
    x0 = ax, y0 = ay;
    return true;
}

struct XY {
    double x, y;
};

bool inside(const Box& box, XY p) {
    return p.x >= box.l && p.x <= box.r && p.y >= box.t && p.y <= box.b;
}

// Sutherland-Hodgman against the box; the even-odd fill inside the box is unchanged.
std::vector<XY> clip_polygon(const Box& box, std::vector<XY> points) {
    for (int edge = 0; edge < 4 && !points.empty(); ++edge) {
        auto in = [&](XY p) {
            switch (edge) {
            case 0:
                return p.x >= box.l;
            case 1:
                return p.x <= box.r;
            case 2:
                return p.y >= box.t;
            default:
                return p.y <= box.b;
            }
        };
        auto cut = [&](XY a, XY b) {
            double t = 0;
            switch (edge) {
            case 0:
                t = (box.l - a.x) / (b.x - a.x);
                break;
            case 1:
                t = (box.r - a.x) / (b.x - a.x);
                break;
            case 2:
                t = (box.t - a.y) / (b.y - a.y);
                break;
            default:
                t = (box.b - a.y) / (b.y - a.y);
                break;
            }
            return XY{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
        };
        std::vector<XY> out;
        for (std::size_t k = 0; k < points.size(); ++k) {
            const XY a = points[k], b = points[(k + 1) % points.size()];
            if (in(b)) {
                if (!in(a)) out.push_back(cut(a, b));
                out.push_back(b);
            } else if (in(a)) {
                out.push_back(cut(a, b));
            }
        }
        points = std::move(out);
    }
    return points;
}

Color mode_color(RasterMode mode, Color color) {
    return mode == RasterMode::NotCopy ? ~color & color_mask : color & color_mask;
}

std::span<const double> dashes_of(PenStyle style) {
    static constexpr std::array<double, 2> dash{12, 4};
    static constexpr std::array<double, 2> dot{2, 2};
    static constexpr std::array<double, 4> dash_dot{10, 3, 2, 3};
    switch (style) {
    case PenStyle::Dash:
        return dash;
    case PenStyle::Dot:
        return dot;
    case PenStyle::DashDot:
        return dash_dot;
    default:
        return {};
    }
}

// Passes everything on, with the solid strokes of one colour and width that follow one
// another drawn as one path of many pieces: a contour map or a mesh drawn a segment at a time
// becomes a few paths instead of thousands. (Dashed strokes stay apart: each piece's dashes
// start where the raster started them.)
class BatchingCanvas final : public Canvas {
public:
    explicit BatchingCanvas(Canvas& canvas) : m_canvas(canvas) {}
    ~BatchingCanvas() override { flush(); }

    void set_clip(const std::vector<Rect>* clip) override {
        if (clip == m_clip) return;
        flush();
        m_clip = clip;
        m_canvas.set_clip(clip);
    }
    void fill(const Path& path, Color color, FillRule rule) override {
        flush();
        m_canvas.fill(path, color, rule);
    }
    void stroke(const Path& path, Color color, const StrokeStyle& style) override {
        if (!style.dashes.empty()) {
            flush();
            m_canvas.stroke(path, color, style);
            return;
        }
        if (!m_pending.empty() && (color != m_color || style.width != m_style.width ||
                                   style.square_caps != m_style.square_caps))
            flush();
        m_color = color;
        m_style = style;
        m_pending.append(path);
    }
    void text(const TextRun& run, double x, double y, Color color) override {
        flush();
        m_canvas.text(run, x, y, color);
    }
    void image(const Rect& box, const Image& image) override {
        flush();
        m_canvas.image(box, image);
    }
    void pixel_runs(std::span<const Rect> runs, Color color) override {
        flush();
        m_canvas.pixel_runs(runs, color);
    }
    void flush() {
        if (m_pending.empty()) return;
        m_canvas.stroke(m_pending, m_color, m_style);
        m_pending = {};
    }

private:
    Canvas& m_canvas;
    const std::vector<Rect>* m_clip = nullptr;
    Path m_pending;
    Color m_color = 0;
    StrokeStyle m_style;
};

class Replayer {
public:
    Replayer(Canvas& canvas, Size picture)
        : m_canvas(canvas), m_far{-far_margin, -far_margin, picture.width + far_margin,
                                  picture.height + far_margin} {}

    void draw(const Step& step) {
        m_canvas.set_clip(step.clip.get());
        switch (step.kind) {
        case StepKind::Pixel: {
            const PointF p = step.points[0];
            fill_box({p.x, p.y, p.x + 1, p.y + 1}, step.color);
            break;
        }
        case StepKind::Line:
        case StepKind::Polyline:
            lines(step.state, step.points, Closure::Open);
            break;
        case StepKind::Polylines:
            // Each polyline as the step of its own it stands for.
            for_each_polyline(step, [&](std::span<const PointF> points, Color color) {
                StepState state = step.state;
                state.pen_color = color;
                lines(state, points, Closure::Open);
            });
            break;
        case StepKind::Polygon:
            polygon(step);
            break;
        case StepKind::Rings:
            rings(step);
            break;
        case StepKind::Rectangle:
            rectangle(step);
            break;
        case StepKind::Ellipse:
            ellipse(step);
            break;
        case StepKind::Arc:
            arc(step);
            break;
        case StepKind::Text:
            text(step);
            break;
        case StepKind::FillRect:
            fill_rect(step.box, mode_color(step.state.mode, step.color));
            break;
        case StepKind::Region:
            for (const Rect& rect : step.rects)
                fill_rect(rect, mode_color(step.state.mode, step.state.brush_color));
            break;
        case StepKind::Image:
            if (step.image) m_canvas.image(step.box, *step.image);
            break;
        }
    }

private:
    void fill_rect(const Rect& rect, Color color) {
        fill_box({double(rect.left), double(rect.top), double(rect.right), double(rect.bottom)},
                 color);
    }
    void fill_box(const Box& box, Color color) {
        Path path;
        path.rectangle(std::max(box.l, m_far.l), std::max(box.t, m_far.t), std::min(box.r, m_far.r),
                       std::min(box.b, m_far.b));
        m_canvas.fill(path, color, FillRule::NonZero);
    }

    // Where the pen's square centres lie from a pixel's corner: widths of w pixels reach
    // (w - 1) / 2 to the left and w / 2 to the right of the pixel.
    static double pen_centre(std::int32_t width) {
        return 0.5 + ((width / 2) - (width - 1) / 2) * 0.5;
    }

    // The pen along the points (and back to the first when closed), with its dashes and,
    // in opaque background mode, the gaps in the background colour below them.
    void lines(const StepState& s, std::span<const PointF> points, Closure closure) {
        if (s.pen_style == PenStyle::Null || points.size() < 2) return;
        const double c = pen_centre(s.pen_width);
        Path path;
        bool far = false;
        for (const PointF& p : points) far = far || !inside(m_far, {p.x, p.y});
        if (!far) {
            path.move_to(points[0].x + c, points[0].y + c);
            for (std::size_t k = 1; k < points.size(); ++k)
                path.line_to(points[k].x + c, points[k].y + c);
            if (closure == Closure::Closed) path.close();
        } else {
            // Segment by segment, each cut to the far box.
            const std::size_t n = points.size();
            for (std::size_t k = 0; k + 1 < n + (closure == Closure::Closed ? 1 : 0); ++k) {
                const PointF a = points[k], b = points[(k + 1) % n];
                double x0 = a.x + c, y0 = a.y + c, x1 = b.x + c, y1 = b.y + c;
                if (!clip_segment(m_far, x0, y0, x1, y1)) continue;
                path.move_to(x0, y0);
                path.line_to(x1, y1);
            }
        }
        if (path.empty()) return;
        StrokeStyle style;
        style.width = s.pen_width;
        style.square_caps = s.pen_width > 1;
        if (s.pen_width == 1) style.dashes = dashes_of(s.pen_style);
        if (!style.dashes.empty() && s.background_mode == BackgroundMode::Opaque) {
            StrokeStyle gaps = style;
            gaps.dashes = {};
            m_canvas.stroke(path, mode_color(s.mode, s.background_color), gaps);
        }
        // Pixel k of the line takes pattern place phase + k and spans [k - 1/2, k + 1/2]
        // along it from the first pixel centre: dash ends fall on pixel edges.
        style.dash_offset = s.pattern_phase + 0.5;
        m_canvas.stroke(path, mode_color(s.mode, s.pen_color), style);
    }

    void polygon(const Step& step) {
        const StepState& s = step.state;
        if (s.brush_visible && step.points.size() >= 3) {
            std::vector<XY> points;
            points.reserve(step.points.size());
            for (const PointF& p : step.points) points.push_back({p.x, p.y});
            if (!std::all_of(points.begin(), points.end(), [&](XY p) { return inside(m_far, p); }))
                points = clip_polygon(m_far, std::move(points));
            if (points.size() >= 3) {
                Path path;
                path.move_to(points[0].x, points[0].y);
                for (std::size_t k = 1; k < points.size(); ++k)
                    path.line_to(points[k].x, points[k].y);
                path.close();
                m_canvas.fill(path, mode_color(s.mode, s.brush_color), FillRule::EvenOdd);
            }
        }
        lines(step.state, step.points, Closure::Closed);
    }

    // Each ring cut to the far box on its own keeps how often it winds round every point
    // inside the box, so both fill rules give the same inside it.
    void rings(const Step& step) {
        const StepState& s = step.state;
        std::vector<std::span<const PointF>> rings;
        for (std::size_t start = 0, k = 0; k <= step.points.size(); ++k)
            if (k == step.points.size() || std::isnan(step.points[k].x)) {
                if (k > start) rings.push_back(std::span(step.points).subspan(start, k - start));
                start = k + 1;
            }
        if (s.brush_visible) {
            Path path;
            std::vector<XY> points;
            for (std::span<const PointF> ring : rings) {
                if (ring.size() < 3) continue;
                points.clear();
                for (const PointF& p : ring) points.push_back({p.x, p.y});
                if (!std::all_of(points.begin(), points.end(),
                                 [&](XY p) { return inside(m_far, p); }))
                    points = clip_polygon(m_far, std::move(points));
                if (points.size() < 3) continue;
                path.move_to(points[0].x, points[0].y);
                for (std::size_t k = 1; k < points.size(); ++k)
                    path.line_to(points[k].x, points[k].y);
                path.close();
            }
            if (!path.empty()) m_canvas.fill(path, mode_color(s.mode, s.brush_color), s.fill_rule);
        }
        for (std::span<const PointF> ring : rings) lines(step.state, ring, Closure::Closed);
    }

    // A step's box where it really lies.
    static Box real_box(const Step& step) {
        const Rect& r = step.box;
        return {r.left + step.offset.x, r.top + step.offset.y, r.right + step.offset.x,
                r.bottom + step.offset.y};
    }
    // A box cut to the far box; what lies beyond it cannot show.
    Box far_box(const Box& box) const {
        return {std::max(box.l, m_far.l), std::max(box.t, m_far.t), std::min(box.r, m_far.r),
                std::min(box.b, m_far.b)};
    }

    void rectangle(const Step& step) {
        const StepState& s = step.state;
        const Box box = far_box(real_box(step));
        const Color pen = mode_color(s.mode, s.pen_color);
        const Color brush = mode_color(s.mode, s.brush_color);
        if (s.pen_style == PenStyle::Null) {
            if (s.brush_visible) fill_box(real_box(step), brush);
            return;
        }
        const double w = s.pen_width;
        if (s.pen_width == 1 && s.pen_style != PenStyle::Solid && step.box.width() > 1 &&
            step.box.height() > 1) {
            // A styled outline: four lines along the edge pixels.
            if (s.brush_visible) {
                Path inner;
                inner.rectangle(box.l + 1, box.t + 1, box.r - 1, box.b - 1);
                m_canvas.fill(inner, brush, FillRule::NonZero);
            }
            const Box r = real_box(step);
            const PointF corners[] = {
                {r.l, r.t}, {r.r - 1, r.t}, {r.r - 1, r.b - 1}, {r.l, r.b - 1}};
            lines(step.state, corners, Closure::Closed);
            return;
        }
        Path outline;
        outline.rectangle(box.l, box.t, box.r, box.b);
        if (box.r - box.l <= 2 * w || box.b - box.t <= 2 * w || (s.brush_visible && pen == brush)) {
            m_canvas.fill(outline, pen, FillRule::NonZero);
            return;
        }
        Path inner;
        inner.rectangle(box.l + w, box.t + w, box.r - w, box.b - w);
        if (s.brush_visible) m_canvas.fill(inner, brush, FillRule::NonZero);
        outline.rectangle(box.l + w, box.t + w, box.r - w, box.b - w);
        m_canvas.fill(outline, pen, FillRule::EvenOdd);
    }

    struct Oval {
        double cx, cy, rx, ry;
    };
    Oval oval_of(const Step& step) const {
        const Box box = real_box(step);
        // Far beyond the picture an ellipse is pulled in, as the raster does.
        auto pull = [&](double v) { return std::clamp(v, -64 * far_margin, 64 * far_margin); };
        const double l = pull(box.l), r = pull(box.r), t = pull(box.t), b = pull(box.b);
        return {(l + r) / 2, (t + b) / 2, (r - l) / 2, (b - t) / 2};
    }

    void ellipse(const Step& step) {
        const StepState& s = step.state;
        const Oval o = oval_of(step);
        Path outer;
        outer.ellipse(o.cx, o.cy, o.rx, o.ry);
        const Color pen = mode_color(s.mode, s.pen_color);
        const Color brush = mode_color(s.mode, s.brush_color);
        if (s.pen_style == PenStyle::Null) {
            if (s.brush_visible) m_canvas.fill(outer, brush, FillRule::NonZero);
            return;
        }
        const double w = s.pen_width;
        // An outline in the colour of the fill is the fill's edge: one shape.
        if (o.rx <= w || o.ry <= w || (s.brush_visible && pen == brush)) {
            m_canvas.fill(outer, pen, FillRule::NonZero);
            return;
        }
        Path inner;
        inner.ellipse(o.cx, o.cy, o.rx - w, o.ry - w);
        if (s.brush_visible) m_canvas.fill(inner, brush, FillRule::NonZero);
        outer.ellipse(o.cx, o.cy, o.rx - w, o.ry - w);
        m_canvas.fill(outer, pen, FillRule::EvenOdd);
    }

    void arc(const Step& step) {
        const StepState& s = step.state;
        if (s.pen_style == PenStyle::Null) return;
        const Oval o = oval_of(step);
        if (o.rx <= 0 || o.ry <= 0) return;
        // Ray directions from the centre (screen y down); the same ray is the whole outline.
        const double sx = step.points[0].x - o.cx, sy = step.points[0].y - o.cy;
        const double ex = step.points[1].x - o.cx, ey = step.points[1].y - o.cy;
        const bool whole =
            step.points[0] == step.points[1] || (sx * ey - sy * ex == 0 && sx * ex + sy * ey > 0);
        // Parameter angles, anticlockwise on the screen: y is turned up.
        const double from = std::atan2(-sy / o.ry, sx / o.rx);
        const double to = std::atan2(-ey / o.ry, ex / o.rx);
        double sweep = whole ? 2 * pi : std::fmod(to - from + 4 * pi, 2 * pi);
        if (sweep <= 0) sweep = 2 * pi;
        const double w = s.pen_width;
        Path path;
        path.elliptic_arc(o.cx, o.cy, std::max(o.rx - w / 2, w / 4), std::max(o.ry - w / 2, w / 4),
                          from, sweep);
        StrokeStyle style;
        style.width = w;
        m_canvas.stroke(path, mode_color(s.mode, s.pen_color), style);
    }

    void text(const Step& step) {
        const StepState& s = step.state;
        const TextRun& run = *step.text;
        const double x = step.points[0].x, y = step.points[0].y;
        if (s.background_mode == BackgroundMode::Opaque) {
            const double u = run.width(), v = run.height;
            Path cell;
            switch (run.escapement) {
            case 900:
                cell.rectangle(x, y - u, x + v, y);
                break;
            case 1800:
                cell.rectangle(x - u, y - v, x, y);
                break;
            case 2700:
                cell.rectangle(x - v, y, x, y + u);
                break;
            default:
                cell.rectangle(x, y, x + u, y + v);
                break;
            }
            m_canvas.fill(cell, s.background_color, FillRule::NonZero);
        }
        m_canvas.text(run, x, y, s.text_color);
    }

    Canvas& m_canvas;
    Box m_far;
};

} // namespace

void Path::rectangle(double l, double t, double r, double b) {
    move_to(l, t);
    line_to(r, t);
    line_to(r, b);
    line_to(l, b);
    close();
}

void Path::ellipse(double cx, double cy, double rx, double ry) {
    elliptic_arc(cx, cy, rx, ry, 0, 2 * pi);
    close();
}

void Path::elliptic_arc(double cx, double cy, double rx, double ry, double from, double sweep) {
    // Cubic pieces of at most a quarter turn: control arms of 4/3 tan(d / 4).
    const int pieces = std::max(1, int(std::ceil(std::abs(sweep) / (pi / 2) - 1e-9)));
    const double d = sweep / pieces;
    const double k = 4.0 / 3.0 * std::tan(d / 4);
    // Screen y runs down: a point at angle a is (cx + rx cos a, cy - ry sin a).
    auto at = [&](double a, double& x, double& y) {
        x = cx + rx * std::cos(a);
        y = cy - ry * std::sin(a);
    };
    double x, y;
    at(from, x, y);
    move_to(x, y);
    for (int i = 0; i < pieces; ++i) {
        const double a0 = from + i * d, a1 = a0 + d;
        double x3, y3;
        at(a1, x3, y3);
        const double x1 = cx + rx * (std::cos(a0) - k * std::sin(a0));
        const double y1 = cy - ry * (std::sin(a0) + k * std::cos(a0));
        const double x2 = cx + rx * (std::cos(a1) + k * std::sin(a1));
        const double y2 = cy - ry * (std::sin(a1) - k * std::cos(a1));
        curve_to(x1, y1, x2, y2, x3, y3);
    }
}

namespace {

// Fills this small or smaller are taken as pixels when runs of them are merged.
constexpr std::int64_t small_fill = 1024;
// A merged run holds at most this many pixels (its map of final colours stays small).
constexpr std::size_t merged_pixels = std::size_t(1) << 22;

// A step that sets whole pixels to a colour of its own: a pixel, a small opaque fill.
bool sets_pixels(const Step& step) {
    switch (step.kind) {
    case StepKind::Pixel:
        return step.points[0].x == std::floor(step.points[0].x) &&
               step.points[0].y == std::floor(step.points[0].y);
    case StepKind::FillRect:
        return (step.state.mode == RasterMode::Copy || step.state.mode == RasterMode::NotCopy) &&
               std::int64_t(step.box.width()) * step.box.height() <= small_fill;
    default:
        return false;
    }
}

// What a run of pixel steps under one clip leaves (the last colour set at each pixel, as
// the raster leaves it), drawn as one shape per colour: each row's runs of a colour a line
// of the pixel's height. A picture of scattered pixels costs a few characters per pixel
// instead of a square per step.
void draw_pixels(Canvas& canvas, std::span<const Step> steps) {
    std::unordered_map<std::uint64_t, Color> last;
    auto key = [](std::int64_t x, std::int64_t y) {
        return std::uint64_t(std::uint32_t(y)) << 32 | std::uint32_t(x);
    };
    for (const Step& step : steps) {
        if (step.kind == StepKind::Pixel) {
            last[key(std::int64_t(step.points[0].x), std::int64_t(step.points[0].y))] =
                step.color & color_mask;
            continue;
        }
        const Color color = mode_color(step.state.mode, step.color);
        for (std::int32_t y = step.box.top; y < step.box.bottom; ++y)
            for (std::int32_t x = step.box.left; x < step.box.right; ++x) last[key(x, y)] = color;
    }
    struct Pixel {
        Color color;
        std::int32_t y, x;
        bool operator<(const Pixel& other) const {
            return std::tie(color, y, x) < std::tie(other.color, other.y, other.x);
        }
    };
    std::vector<Pixel> pixels;
    pixels.reserve(last.size());
    for (const auto& [at, color] : last)
        pixels.push_back(
            {color, std::int32_t(std::uint32_t(at >> 32)), std::int32_t(std::uint32_t(at))});
    std::sort(pixels.begin(), pixels.end());
    std::vector<Rect> runs;
    for (std::size_t i = 0; i < pixels.size();) {
        runs.clear();
        const Color color = pixels[i].color;
        for (; i < pixels.size() && pixels[i].color == color;) {
            std::size_t j = i + 1;
            while (j < pixels.size() && pixels[j].color == color && pixels[j].y == pixels[i].y &&
                   pixels[j].x == pixels[j - 1].x + 1)
                ++j;
            runs.push_back({pixels[i].x, pixels[i].y, pixels[j - 1].x + 1, pixels[i].y + 1});
            i = j;
        }
        canvas.pixel_runs(runs, color);
    }
}

} // namespace

void Canvas::pixel_runs(std::span<const Rect> runs, Color color) {
    Path path;
    for (const Rect& run : runs) {
        path.move_to(run.left, run.top + 0.5);
        path.line_to(run.right, run.top + 0.5);
    }
    stroke(path, color, StrokeStyle{});
}

void replay(const Recorder& recording, Canvas& target, Size picture) {
    BatchingCanvas canvas(target);
    Replayer replayer(canvas, picture);
    const std::vector<Step>& steps = recording.steps();
    for (std::size_t i = 0; i < steps.size();) {
        // Runs of pixels under one clip, beyond the far box never (their map stays sane).
        std::size_t j = i, pixels = 0;
        while (j < steps.size() && sets_pixels(steps[j]) && steps[j].clip == steps[i].clip &&
               pixels < merged_pixels && inside_far(steps[j], picture)) {
            pixels += steps[j].kind == StepKind::Pixel
                          ? 1
                          : std::size_t(steps[j].box.width()) * std::size_t(steps[j].box.height());
            ++j;
        }
        if (j - i >= 2) {
            canvas.set_clip(steps[i].clip.get());
            draw_pixels(canvas, std::span(steps).subspan(i, j - i));
            i = j;
            continue;
        }
        if (!steps[i].combining()) replayer.draw(steps[i]);
        ++i;
    }
}

} // namespace fenwin::output
