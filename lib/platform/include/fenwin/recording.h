#pragma once

// A recording of what is drawn through a device context, kept so that the picture can be
// drawn again as vectors (SVG, PDF) or anti-aliased (vector_output.h).
//
// A Recorder attached to a device context (DeviceContext::set_recorder) keeps every
// primitive drawn through it with the state it was drawn in: pen, brush, font, colours,
// raster mode, pattern phase and clip. Coordinates are the context's logical ones, so
// that the picture is the rectangle from logical (0, 0). A context without a recorder pays
// one test of a null pointer per primitive.
//
// What stays in a recording:
// - everything since the picture was last covered whole by an opaque fill: such a fill
//   hides what came before, so it is dropped (this keeps a redrawn graph from growing);
// - a combining step (mask, merge or xor pen and brush modes; and, paint and invert block
//   transfers) that an identical xor step undoes is dropped together with that step, when
//   only other xor steps lie between them (xor steps commute);
// - a text that goes on where the last one ended, in the same font and state, joins it,
//   so that a text drawn a character at a time is one run;
// - block transfers and scrolls that copy pixels keep the pixels they wrote, as an image;
// - solid lines that do not go on from one another, many in a row in one state (a mesh, a
//   contour map, a two-colour mesh), are packed into Polylines steps: each such step draws
//   exactly what its Polyline steps one after another would, each polyline in its own pen
//   colour (the rest of the state is the step's).
// A recording that would grow beyond max_bytes stops and says it is incomplete, until
// the next opaque step covers everything drawn.
//
// A device context restarts its recorder when its bitmap or surface changes.
//
// Real-valued geometry. The raster draws whole pixels, but a caller above it often knows
// where a point really lies (a projected data point before rounding). Such a caller records
// that geometry itself and draws the raster's pixels under a Pause, so that the recording
// keeps only the real form and vector output is as precise as the data:
//
//     recorder->record_segment(dc, {12.37, 40.81}, {13.02, 41.5}, dc.pattern_phase());
//     { Recorder::Pause pause(recorder); dc.move_to(...); dc.line_to(...); }
//
// Real coordinates are in the same units as the raster's: a whole number x names pixel x,
// whose centre the vector writers put at x + 0.5 of the picture (an x of 12.37 lies 0.37 of a
// pixel right of pixel 12's centre). record_segment and record_path take the points as given;
// an Offset shifts everything recorded while it lasts (a plot symbol or a text drawn at the
// rounded pixel of a real point).

#include <fenwin/color.h>
#include <fenwin/device_context.h>
#include <fenwin/font.h>
#include <fenwin/gdi_objects.h>
#include <fenwin/geometry.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#pragma GCC visibility push(default)

namespace fenwin {

// A point of the recording (see "Real-valued geometry" above).
struct PointF {
    double x = 0;
    double y = 0;
    friend constexpr bool operator==(PointF, PointF) = default;
};

enum class StepKind : std::uint8_t {
    Pixel,     // points[0] in `color`
    Line,      // points[0] to points[1] (the raster leaves the end out)
    Polyline,  // points
    Polygon,   // points, alternate fill with the brush, outline with the pen
    Rectangle, // box + offset
    Ellipse,   // box + offset
    Arc,       // box + offset, from the ray to points[0] anticlockwise to the ray to points[1]
    Text,      // text, cell at points[0]
    FillRect,  // box in `color` and the step's raster mode
    Region,    // rects with the brush colour
    Image,     // image at box (pixels as written); combining transfers keep no pixels
    Polylines, // packed: many polylines one after another, as that many Polyline steps
    Rings,     // points: closed rings, a point of NaN coordinates between two, filled
               // together with the brush by state.fill_rule, each outlined with the pen
};

// The state of the device context a step was drawn in.
struct StepState {
    PenStyle pen_style = PenStyle::Solid;
    std::int32_t pen_width = 1;
    Color pen_color = 0;
    bool brush_visible = true;
    Color brush_color = 0;
    RasterMode mode = RasterMode::Copy;
    BlitOp blit_op = BlitOp::Copy;
    BackgroundMode background_mode = BackgroundMode::Opaque;
    FillRule fill_rule = FillRule::EvenOdd; // Rings
    Color background_color = 0;
    Color text_color = 0;
    std::uint32_t pattern_phase = 0;
    friend bool operator==(const StepState&, const StepState&) = default;
};

// A text as the raster drew it: the face (file, index, em size, synthesised styles), and
// per character its glyph, its Unicode value and its advance in pixels.
struct TextRun {
    std::string family;
    std::string file;
    int face_index = 0;
    std::int32_t em = 0;
    bool bold = false;
    bool italic = false;
    bool synthetic_bold = false;
    bool synthetic_italic = false;
    std::int32_t escapement = 0; // 0, 900, 1800 or 2700
    std::int32_t ascent = 0;
    std::int32_t height = 0; // the cell
    std::vector<std::uint32_t> glyphs;
    std::vector<std::uint32_t> unicode;
    std::vector<std::int32_t> advances;
    std::int64_t advance = 0; // their sum
    std::int32_t width() const;
};

struct Image {
    Size size;
    std::vector<Color> pixels; // rows of size.width
};

// Polylines packed for dense drawings (a mesh or a contour map drawn a segment at a time):
// each coordinate is kept exactly, as a few bytes of difference from the one before where
// that difference is a whole number or a multiple of 1/256, else as the double itself; each
// polyline has a pen colour of its own (a byte where it changes). Read them with
// for_each_polyline below.
class PackedPolylines {
public:
    // At most this many bytes in one step: a long drawing becomes a run of such steps, so
    // that none grows by copying much.
    static constexpr std::size_t max_bytes = std::size_t(1) << 16;
    // At most this many pen colours in one step.
    static constexpr std::size_t max_colors = 15;

    // A new polyline from `from` to `to` in `color`, or the last one going on to `to`.
    void start(PointF from, PointF to, Color color);
    void extend(PointF to);
    // Whether a new polyline in `color` still goes in.
    bool takes(Color color) const {
        return m_bytes.size() + 2 * max_point_bytes + 2 <= max_bytes &&
               (std::find(m_colors.begin(), m_colors.end(), color) != m_colors.end() ||
                m_colors.size() < max_colors);
    }
    Color color() const { return m_color; } // of the last polyline
    bool empty() const { return m_count == 0; }
    std::size_t count() const { return m_count; } // polylines
    PointF last() const { return m_last; }
    std::size_t bytes() const { return m_bytes.capacity(); }

    // Reads the polylines in order, one at a time into `points`.
    class Reader {
    public:
        explicit Reader(const PackedPolylines& packed) : m_packed(packed) {}
        bool next(std::vector<PointF>& points);
        Color color() const { return m_color; } // of the polyline last read

    private:
        const PackedPolylines& m_packed;
        std::size_t m_at = 0;
        PointF m_previous;
        Color m_color = 0;
    };

private:
    static constexpr std::size_t max_point_bytes = 2 * (10 + 8);
    void make_room(std::size_t n);
    // A point that starts a polyline or extends the last one.
    enum class Stroke { Start, Extend };
    void put(PointF p, Stroke stroke);
    void put_coordinate(double v, double previous, unsigned flags, unsigned flag_bits);
    std::vector<std::uint8_t> m_bytes;
    std::vector<Color> m_colors; // the palette the colour changes name
    Color m_color = 0;
    PointF m_last;
    std::size_t m_count = 0;
};

struct Step {
    StepKind kind = StepKind::Pixel;
    StepState state;
    // The clip in logical coordinates, shared by the steps drawn under the same clip.
    std::shared_ptr<const std::vector<Rect>> clip;
    Rect box;
    // Where the box really lies beyond its whole pixels (Rectangle, Ellipse, Arc).
    PointF offset;
    Color color = 0;
    std::vector<PointF> points;
    std::vector<Rect> rects;
    std::shared_ptr<TextRun> text;
    std::shared_ptr<const Image> image;
    std::shared_ptr<const PackedPolylines> packed; // Polylines
    std::uint64_t source_hash = 0;                 // combining transfers: the source pixels
    // A conservative bound of the pixels the step may change, in logical coordinates.
    Rect bounds;

    // The step combines with the picture below it (it has no meaning as a vector).
    bool combining() const;
    // The step sets every pixel of `covered` to a colour of its own.
    bool covers(Rect& covered) const;
};

// Every polyline of a Line, Polyline or Polylines step, in drawing order, with its pen
// colour: f(span of PointF, Color).
template <typename F>
void for_each_polyline(const Step& step, F&& f) {
    if (step.kind == StepKind::Line || step.kind == StepKind::Polyline) {
        f(std::span<const PointF>(step.points), step.state.pen_color);
    } else if (step.kind == StepKind::Polylines && step.packed) {
        PackedPolylines::Reader reader(*step.packed);
        std::vector<PointF> points;
        while (reader.next(points)) f(std::span<const PointF>(points), reader.color());
    }
}

// Whether solid disjoint segments that follow one another in one state are packed into
// Polylines steps (the default), or each kept as a step of its own (to compare the two).
enum class Packing : std::uint8_t { Dense, Off };

class Recorder {
public:
    static constexpr std::size_t max_bytes = std::size_t(256) << 20;

    const std::vector<Step>& steps() const { return m_steps; }
    // False when the recording does not hold the whole picture: it grew past max_bytes, or
    // began on a picture that was already there (restart), and no opaque step has covered
    // everything since.
    bool complete() const { return !m_incomplete; }
    // A combining step whose pixels no later opaque step covers.
    bool has_visible_combining() const;
    // The picture, when it is only part of what the device context reaches: an opaque step
    // that covers the picture hides everything before it.
    void set_area(Rect area) { m_area = area; }
    // Forgets everything: what `dc` shows now is not known, until an opaque step covers it.
    void restart(const DeviceContext& dc);
    std::size_t bytes() const { return m_bytes; }
    // Counts every step offered and every restart: the same count, the same picture (a
    // picture drawn again from the recording may be kept while this stays).
    std::uint64_t changes() const { return m_changes; }
    void set_packing(Packing packing) { m_packing = packing; }

    // While a Pause lives, the recorder keeps nothing of what the device contexts draw
    // (their raster stands for geometry recorded in real form). Null does nothing.
    class Pause {
    public:
        explicit Pause(Recorder* recorder) : m_recorder(recorder) {
            if (m_recorder) ++m_recorder->m_paused;
        }
        ~Pause() {
            if (m_recorder) --m_recorder->m_paused;
        }
        Pause(const Pause&) = delete;
        Pause& operator=(const Pause&) = delete;

    private:
        Recorder* m_recorder;
    };
    // While an Offset lives, every step recorded is shifted by (dx, dy): the real position of
    // what the raster draws at a rounded pixel. Offsets do not add up: the inner one holds.
    class Offset {
    public:
        Offset(Recorder* recorder, PointF offset) : m_recorder(recorder) {
            if (!m_recorder) return;
            m_before = m_recorder->m_offset;
            m_recorder->m_offset = offset;
        }
        ~Offset() {
            if (m_recorder) m_recorder->m_offset = m_before;
        }
        Offset(const Offset&) = delete;
        Offset& operator=(const Offset&) = delete;

    private:
        Recorder* m_recorder;
        PointF m_before;
    };

    // Real-valued geometry in the state of `dc`. A segment from `from` to `to`, both ends
    // on the line and nothing beyond them, that goes on a polyline ending at `from`; `phase`
    // is where the pen's dashes start, as the raster's pattern_phase. A segment of no length
    // that goes on nothing is a dot of one pixel.
    void record_segment(const DeviceContext& dc, PointF from, PointF to, std::uint32_t phase);
    // Polyline or Polygon through the points.
    void record_path(const DeviceContext& dc, StepKind kind, std::span<const PointF> points);
    // Closed rings of ring_sizes[k] points each, one after another (DeviceContext::polygons).
    void record_rings(const DeviceContext& dc, std::span<const PointF> points,
                      std::span<const std::uint32_t> ring_sizes, FillRule rule);
    void record_rings(const DeviceContext& dc, std::span<const Point> points,
                      std::span<const std::uint32_t> ring_sizes, FillRule rule);

    // Called by DeviceContext before it draws (blit and scroll: after, with what they wrote).
    void record_line(const DeviceContext& dc, Point from, Point to, std::uint32_t phase);
    void record_points(const DeviceContext& dc, StepKind kind, std::span<const Point> points);
    void record_box(const DeviceContext& dc, StepKind kind, Rect box);
    void record_arc(const DeviceContext& dc, Rect box, Point start, Point end);
    void record_pixel(const DeviceContext& dc, Point point, Color color);
    void record_fill(const DeviceContext& dc, Rect rect, Color color, RasterMode mode);
    void record_region(const DeviceContext& dc, const Region& region, const Brush& brush);
    void record_text(const DeviceContext& dc, Point point, std::string_view text);
    // `written` in device coordinates: the pieces that received pixels.
    void record_transfer(const DeviceContext& dc, std::span<const Rect> written, BlitOp op,
                         std::uint64_t source_hash);

private:
    enum class Join : std::uint8_t { SolidOnly, AnyPen };
    // Disjoint segments of one state in a row, from this many on, are packed.
    static constexpr std::size_t pack_after = 16;
    // What one more point may add to a packed step, at most.
    static constexpr std::size_t max_point_room = 64;
    Rect visible(const Rect& bounds) const {
        const Rect v = bounds.intersected(m_clip_bounds);
        return v.is_empty() ? Rect{} : v;
    }
    StepState state_of(const DeviceContext& dc) const;
    void refresh_clip(const DeviceContext& dc);
    Step begin(const DeviceContext& dc, StepKind kind);
    bool packable(const Step& step, const StepState& state) const;
    bool pack_segment(const StepState& state, PointF from, PointF to, const Rect& bounds);
    void add_segment(const DeviceContext& dc, PointF from, PointF to, std::uint32_t phase,
                     Join join);
    PointF shifted(Point p) const { return {p.x + m_offset.x, p.y + m_offset.y}; }
    void add(Step&& step);
    bool cancels(const Step& step);

    std::vector<Step> m_steps;
    std::shared_ptr<const std::vector<Rect>> m_clip;
    Rect m_clip_bounds; // of m_clip
    Packing m_packing = Packing::Dense;
    std::uint32_t m_last_phase = 0;           // of the last polyline, while the last step is packed
    const DeviceContext* m_clip_dc = nullptr; // m_clip is its clip at this serial and origin
    std::uint64_t m_clip_serial = 0;
    Point m_clip_origin;
    Rect m_bounds; // of everything in m_steps, and of what was there at a restart
    std::optional<Rect> m_area;
    std::size_t m_bytes = 0;
    std::uint64_t m_changes = 0;
    bool m_incomplete = false;
    int m_paused = 0;
    PointF m_offset;
};

} // namespace fenwin

#pragma GCC visibility pop
