#pragma once

// A device context draws into a bitmap: its own selected bitmap (memory device context) or
// an external surface such as a top-level window's framebuffer (surface device context),
// at a device origin and clipped to a device clip region.
//
// Coordinates: callers give logical coordinates; device = logical + origin. Every primitive
// draws only inside clip = device clip region (device coordinates) intersected with the
// bitmap, and coordinates anywhere in the 32-bit range are clipped, never wrapped.
//
// Pixel rules:
// - line_to draws from the current position to the point, leaving the point out; each
//   pixel is set once, so that one pass in xor mode shows exactly the line. Clipping never
//   changes which pixels a line sets inside the clip.
// - rectangle and ellipse cover left <= x < right, top <= y < bottom (right and bottom left
//   out); the outline is drawn with the pen inside those bounds, the rest with the brush,
//   each pixel once. With a null pen the brush covers the whole bounds. Ellipse and arc
//   outlines are solid whatever the pen style. A pixel belongs to an ellipse when its
//   centre lies inside or on it. Brush pixels lie inside the inner ellipse (the bounds
//   shrunk by the pen width w), and every pixel within distance w of one lies inside the
//   ellipse, so that the outline is closed.
// - polygon fills by the alternate (even-odd) rule, the pixels whose centres lie inside
//   (left and top edges in, right and bottom out); then the pen draws the closed outline.
//   In the modes that combine with the picture (mask, merge, xor) the fill leaves out the
//   outline's pixels, so that every pixel is combined once.
// - Ellipses and polygons beyond +-2^24 are pulled in to that range (nothing of them could
//   show); every other coordinate is used as given.
// - Text ignores the raster mode: it is blended anti-aliased in the text colour.

#include <fenwin/bitmap.h>
#include <fenwin/color.h>
#include <fenwin/font.h>
#include <fenwin/gdi_objects.h>
#include <fenwin/geometry.h>
#include <fenwin/region.h>

#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#pragma GCC visibility push(default)
namespace fenwin {

// Binary raster modes of pens, brushes and fills: the new pixel from the pen colour P and
// the present pixel D.
enum class RasterMode : std::uint8_t {
    Copy,    // P
    NotCopy, // ~P
    Mask,    // D & P
    Merge,   // D | P
    Xor,     // D ^ P
};

// Raster operations of block transfers: the new pixel from the source S and destination D.
enum class BlitOp : std::uint8_t {
    Copy,    // S
    NotCopy, // ~S
    And,     // D & S
    Paint,   // D | S
    Invert,  // D ^ S
};

enum class BackgroundMode : std::uint8_t { Transparent, Opaque };

// Which points a set of closed rings covers: those the rings wind around (non-zero), or
// those inside an odd number of their crossings (even-odd, the polygon's alternate rule).
enum class FillRule : std::uint8_t { NonZero, EvenOdd };
// Whether a path of lines goes back to its first point.
enum class Closure : std::uint8_t { Open, Closed };

class Recorder; // fenwin/recording.h

class DeviceContext {
public:
    // A memory device context with a 1 x 1 stock bitmap selected; select a bitmap to draw.
    static std::unique_ptr<DeviceContext> create_memory();
    // A device context on `surface`, which must outlive it (or be replaced with
    // set_surface first). Logical (0, 0) is device `origin`. The clip is the whole surface
    // until set_device_clip.
    static std::unique_ptr<DeviceContext> create_for_surface(Bitmap& surface, Point origin);

    ~DeviceContext();
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    bool is_memory() const { return m_memory; }
    // The bitmap drawn into (never null for a memory context; may be null for a surface
    // context whose surface was taken away, which then draws nothing).
    Bitmap* surface() const { return m_surface; }
    Point origin() const { return m_origin; }

    // Surface contexts only: a new surface and origin (a resized framebuffer, a moved
    // window). Keeps the device clip.
    void set_surface(Bitmap* surface, Point origin);
    void set_origin(Point origin) { m_origin = origin; }
    // Clip in device coordinates; drawing goes to clip intersected with the surface.
    void set_device_clip(const Region& clip);
    void clear_device_clip();
    const std::optional<Region>& device_clip() const { return m_device_clip; }
    // The pixels drawing may touch now, in device coordinates.
    Region effective_clip() const;
    // Changes whenever the effective clip may have changed.
    std::uint64_t clip_serial() const { return m_clip_serial; }

    // Selecting returns the object displaced (of the same kind), or null when the object
    // cannot be selected: null, a region, a bitmap in a surface context, or a bitmap that
    // is already selected in another device context.
    GdiObject* select(GdiObject* object);
    Pen& pen() const { return *m_pen; }
    Brush& brush() const { return *m_brush; }
    Font& font() const { return *m_font; }

    RasterMode raster_mode() const { return m_raster_mode; }
    RasterMode set_raster_mode(RasterMode mode);
    Color background_color() const { return m_background_color; }
    Color set_background_color(Color color);
    BackgroundMode background_mode() const { return m_background_mode; }
    BackgroundMode set_background_mode(BackgroundMode mode);
    Color text_color() const { return m_text_color; }
    Color set_text_color(Color color);

    // A recorder keeps what is drawn from now on (fenwin/recording.h); null detaches it.
    // It must outlive its attachment. Attaching, a new bitmap or a new surface restarts
    // it: what is there already is not in it.
    void set_recorder(Recorder* recorder);
    Recorder* recorder() const { return m_recorder; }
    // Where in its dash pattern the next line of a styled pen starts.
    std::uint32_t pattern_phase() const { return m_pattern_phase; }

    Point current_position() const { return m_position; }
    // Returns the previous position.
    Point move_to(Point point);
    void line_to(Point point);
    void polyline(std::span<const Point> points);
    void polygon(std::span<const Point> points);
    // Closed rings, one after another in `points` (ring_sizes[k] points each), filled
    // together with the brush by `rule` (the polygon's pixel rule: centres inside), then each
    // outlined with the pen: one shape with holes, or many shapes of one colour. Rings that
    // do not fit in the points are left out.
    void polygons(std::span<const Point> points, std::span<const std::uint32_t> ring_sizes,
                  FillRule rule);
    void rectangle(Rect bounds);
    void ellipse(Rect bounds);
    // The part of the outline of the ellipse in `bounds` from the ray towards `start`
    // anticlockwise to the ray towards `end`; the whole outline when the rays are the same.
    void arc(Rect bounds, Point start, Point end);

    // Pixels ignore the raster mode. set_pixel returns the colour set, or invalid_color
    // outside the clip; pixel() gives invalid_color outside the clip.
    Color set_pixel(Point point, Color color);
    Color pixel(Point point) const;

    // Fill with a colour in a raster mode, ignoring pen and brush.
    void fill_rect(Rect rect, Color color, RasterMode mode);
    // A region (logical coordinates) with the selected brush / a given brush, in the raster mode.
    void paint_region(const Region& region);
    void fill_region(const Region& region, const Brush& brush);

    // Copies `size` pixels from `source` at `source_point` to `destination` here. Both ends
    // clip: a pixel is written only when its destination is inside this clip and its source
    // inside the source bitmap. Source and destination may be the same context.
    void bit_blt(Point destination, Size size, const DeviceContext& source, Point source_point,
                 BlitOp op);

    // Moves the pixels of `scroll` (logical) by dx, dy, clipped to `scroll` intersected with
    // `clip` when given. Returns the part of that rectangle that received no pixels (in
    // logical coordinates): the strip the move uncovered and whatever could not be copied
    // because its source lies outside the drawable clip.
    Region scroll(std::int32_t dx, std::int32_t dy, Rect scroll,
                  std::optional<Rect> clip = std::nullopt);

    TextMetrics text_metrics() const;
    Size text_extent(std::string_view text) const;
    AbcWidths abc_widths(std::uint8_t character) const;
    std::int32_t char_width(std::uint8_t character) const;
    // Draws the text with the top left of its cell at `point` (for escapement 0; the cell
    // turns about `point` with the escapement). In opaque mode the cell is filled with the
    // background colour first.
    void text_out(Point point, std::string_view text);

    // Stock objects a new device context starts with.
    static Pen& stock_black_pen();
    static Pen& stock_null_pen();
    static Brush& stock_white_brush();
    static Brush& stock_null_brush();
    static Font& stock_font();
    static Bitmap& stock_bitmap();

private:
    // Hidden: fenwin's own, though the class is exported.
    enum class Kind { Surface, Memory };
    [[gnu::visibility("hidden")]] DeviceContext(Kind kind, Bitmap* surface, Point origin);
    // The clip as disjoint device rectangles inside the surface, kept until the surface or
    // the device clip changes.
    [[gnu::visibility("hidden")]] const std::vector<Rect>& clip_rects() const;
    void invalidate_clip() {
        m_clip_valid = false;
        ++m_clip_serial;
    }
    [[gnu::visibility("hidden")]] void draw_line(Point from, Point to);
    // Lines through the points (and back to the first when closed), the pattern starting
    // afresh; the current position stays.
    [[gnu::visibility("hidden")]] void draw_path(std::span<const Point> points, Closure closure);
    [[gnu::visibility("hidden")]] void fill_rings(std::span<const Point> points,
                                                  std::span<const std::uint32_t> ring_sizes,
                                                  FillRule rule);
    [[gnu::visibility("hidden")]] void fill_rect_device(const Rect& rect, Color color,
                                                        RasterMode mode);
    [[gnu::visibility("hidden")]] void note_change(const Rect& device_rect);

    bool m_memory;
    Bitmap* m_surface;
    Point m_origin;
    std::optional<Region> m_device_clip;
    Pen* m_pen;
    Brush* m_brush;
    Font* m_font;
    Bitmap* m_bitmap; // the selected bitmap of a memory context
    RasterMode m_raster_mode = RasterMode::Copy;
    Color m_background_color = rgb(255, 255, 255);
    BackgroundMode m_background_mode = BackgroundMode::Opaque;
    Color m_text_color = rgb(0, 0, 0);
    Point m_position;
    std::uint32_t m_pattern_phase = 0;
    Recorder* m_recorder = nullptr;
    mutable std::vector<Rect> m_clip_rects;
    mutable bool m_clip_valid = false;
    std::uint64_t m_clip_serial = 0;
};

// Puts back, when it goes, the pen, brush, font, raster mode, colours, background mode and
// position a device context had when it came. The objects selected meanwhile are
// displaced (not deleted), so they may be deleted after the saver.
class DeviceContextSaver {
public:
    explicit DeviceContextSaver(DeviceContext& dc)
        : m_dc(dc), m_pen(&dc.pen()), m_brush(&dc.brush()), m_font(&dc.font()),
          m_mode(dc.raster_mode()), m_background(dc.background_color()),
          m_background_mode(dc.background_mode()), m_text(dc.text_color()),
          m_position(dc.current_position()) {}
    ~DeviceContextSaver() {
        m_dc.select(m_pen);
        m_dc.select(m_brush);
        m_dc.select(m_font);
        m_dc.set_raster_mode(m_mode);
        m_dc.set_background_color(m_background);
        m_dc.set_background_mode(m_background_mode);
        m_dc.set_text_color(m_text);
        m_dc.move_to(m_position);
    }
    DeviceContextSaver(const DeviceContextSaver&) = delete;
    DeviceContextSaver& operator=(const DeviceContextSaver&) = delete;

private:
    DeviceContext& m_dc;
    Pen* m_pen;
    Brush* m_brush;
    Font* m_font;
    RasterMode m_mode;
    Color m_background;
    BackgroundMode m_background_mode;
    Color m_text;
    Point m_position;
};

} // namespace fenwin
#pragma GCC visibility pop
