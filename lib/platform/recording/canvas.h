#pragma once

// What a recording is drawn again onto: paths, text runs and images in picture
// coordinates (pixel edges at whole numbers), with a clip of rectangles. One canvas per
// output kind: cairo (PDF, anti-aliased PNG) and the SVG writer.

#include "system/file_save.h"

#include <fenwin/bitmap.h>
#include <fenwin/color.h>
#include <fenwin/geometry.h>
#include <fenwin/recording.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace fenwin::output {

// Appends a code point as UTF-8; a code point UTF-8 cannot hold (0, a surrogate, beyond
// U+10FFFF) becomes U+FFFD.
inline void append_utf8(std::string& out, std::uint32_t c) {
    if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) c = 0xFFFD;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

struct PathOp {
    enum class Kind : std::uint8_t { Move, Line, Curve, Close };
    Kind kind;
    double x[3];
    double y[3];
};

class Path {
public:
    void move_to(double x, double y) { m_ops.push_back({PathOp::Kind::Move, {x}, {y}}); }
    void line_to(double x, double y) { m_ops.push_back({PathOp::Kind::Line, {x}, {y}}); }
    void curve_to(double x1, double y1, double x2, double y2, double x3, double y3) {
        m_ops.push_back({PathOp::Kind::Curve, {x1, x2, x3}, {y1, y2, y3}});
    }
    void close() { m_ops.push_back({PathOp::Kind::Close, {}, {}}); }
    void rectangle(double l, double t, double r, double b);
    // The ellipse in (cx, cy) with radii rx, ry, as a closed path.
    void ellipse(double cx, double cy, double rx, double ry);
    // Part of that ellipse from parameter angle `from` for `sweep` radians; positive sweeps
    // run anticlockwise on the screen (y down). Starts a new piece with a move.
    void elliptic_arc(double cx, double cy, double rx, double ry, double from, double sweep);
    void append(const Path& other) {
        m_ops.insert(m_ops.end(), other.m_ops.begin(), other.m_ops.end());
    }
    const std::vector<PathOp>& ops() const { return m_ops; }
    bool empty() const { return m_ops.empty(); }

private:
    std::vector<PathOp> m_ops;
};

struct StrokeStyle {
    double width = 1;
    std::span<const double> dashes; // empty: solid
    double dash_offset = 0;
    bool square_caps = false;
};

// A closed path covers the points of its fill rule (fenwin::FillRule, device_context.h).

class Canvas {
public:
    virtual ~Canvas() = default;
    // Null: no clip beyond the picture.
    virtual void set_clip(const std::vector<Rect>* clip) = 0;
    virtual void fill(const Path& path, Color color, FillRule rule) = 0;
    virtual void stroke(const Path& path, Color color, const StrokeStyle& style) = 0;
    // A text with the top left of its cell at (x, y), turned by the run's escapement.
    virtual void text(const TextRun& run, double x, double y, Color color) = 0;
    virtual void image(const Rect& box, const Image& image) = 0;
    // Whole pixels of one colour, as runs of one row each: by default one path of lines a
    // pixel wide along the rows (a few characters a run in SVG).
    virtual void pixel_runs(std::span<const Rect> runs, Color color);
};

// Draws the recording's steps (combining ones are left out).
void replay(const Recorder& recording, Canvas& canvas, Size picture);

} // namespace fenwin::output

namespace fenwin::output {

// What one output file shows: the recording's steps, or the exact pixels instead.
struct PictureContent {
    const Recorder* recording = nullptr; // null: the pixels
    const Image* pixels = nullptr;
    Size size;    // the picture, in pixels
    double scale; // output units per picture pixel
};

// Each writes `path` whole (every write, flush and close checked) and says how it went.
files::Saved write_pdf(const PictureContent& content, const std::string& path);
files::Saved write_antialiased_png(const PictureContent& content, const std::string& path);
files::Saved write_svg(const PictureContent& content, const std::string& path);
// The anti-aliased picture into `out` (its size: the content's, times the scale, rounded).
bool draw_antialiased(const PictureContent& content, Bitmap& out);
// A PNG of an image, for embedding (empty when it cannot be made).
std::string encode_png(const Image& image);

} // namespace fenwin::output
