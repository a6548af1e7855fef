// The canvas on cairo: PDF pages (text stays text, in the raster's own font files) and
// anti-aliased images.

#include "png/png_file.h"
#include "recording/canvas.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <numbers>
#include <tuple>

namespace fenwin::output {

namespace {

// A Color holds red in its low byte, green in the next and blue in the third, so 0x0000FF becomes
// (1, 0, 0). Bits above 24 are ignored.
void set_color(cairo_t* cr, Color color) {
    cairo_set_source_rgb(cr, (color & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                         ((color >> 16) & 0xFF) / 255.0);
}

// Drops one reference. Cairo counts references, so a surface that a context or a source pattern
// still uses outlives its SurfacePtr.
struct SurfaceFree {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceFree>;

// An RGB image surface holding the image's pixels.
SurfacePtr image_surface(const Image& image) {
    SurfacePtr surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.size.width, image.size.height));
    // Cairo reports a failed creation through the status of the object it returns, not through a
    // null pointer, so the status is tested before the pixel data is touched.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (std::int32_t y = 0; y < image.size.height; ++y) {
        // The stride is in bytes and may exceed four times the width, so rows are found by byte
        // offset before the cast to 32-bit pixels.
        auto* row = reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
        const Color* from = image.pixels.data() + std::size_t(y) * std::size_t(image.size.width);
        for (std::int32_t x = 0; x < image.size.width; ++x) {
            const Color c = from[x];
            // RGB24 keeps red in bits 16 to 23 and blue in the low byte, the reverse of Color, so
            // the two change places: 0x112233 is stored as 0x332211. Green stays where it is.
            row[x] = (c & 0xFF) << 16 | (c & 0xFF00) | ((c >> 16) & 0xFF);
        }
    }
    // Cairo has to be told that the pixels changed behind its back, or it may go on using what it
    // had cached for the surface.
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

class CairoCanvas final : public Canvas {
public:
    explicit CairoCanvas(cairo_t* cr) : m_cr(cr) {
        // Close to the raster's light hinting, with the glyphs placed where it put them.
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_set_font_options(m_cr, options);
        cairo_font_options_destroy(options);
    }
    ~CairoCanvas() override {
        // Each entry of m_faces owns one reference, which is given back here. The context holds
        // its own reference to a face it still has selected.
        for (auto& [key, face] : m_faces) cairo_font_face_destroy(face);
    }

    void set_clip(const std::vector<Rect>* clip) override {
        // Clips are compared by address, so steps that share one clip list cost nothing here. The
        // list must not change while it is the current one, as a change would go unnoticed.
        if (clip == m_clip) return;
        m_clip = clip;
        // cairo_clip can only narrow the clip in force, so the old one has to be reset before a
        // wider or different one can apply.
        cairo_reset_clip(m_cr);
        if (!clip) return;
        cairo_new_path(m_cr);
        for (const Rect& rect : *clip)
            cairo_rectangle(m_cr, rect.left, rect.top, rect.width(), rect.height());
        // With an empty list the path is empty too, and clipping to it hides everything drawn
        // until the next change.
        cairo_clip(m_cr);
    }

    void fill(const Path& path, Color color, FillRule rule) override {
        trace(path);
        cairo_set_fill_rule(m_cr, rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD
                                                            : CAIRO_FILL_RULE_WINDING);
        set_color(m_cr, color);
        cairo_fill(m_cr);
    }

    void stroke(const Path& path, Color color, const StrokeStyle& style) override {
        trace(path);
        cairo_set_line_width(m_cr, style.width);
        cairo_set_line_cap(m_cr, style.square_caps ? CAIRO_LINE_CAP_SQUARE : CAIRO_LINE_CAP_BUTT);
        cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_MITER);
        // At a limit of 2 a mitre is kept for corners of 60 degrees and more, since 1 / sin(30) is
        // 2; sharper corners are cut off as bevels.
        cairo_set_miter_limit(m_cr, 2);
        // A count of zero turns dashing off, so a solid stroke also clears the dashes left by an
        // earlier one.
        cairo_set_dash(m_cr, style.dashes.data(), int(style.dashes.size()), style.dash_offset);
        set_color(m_cr, color);
        cairo_stroke(m_cr);
    }

    void text(const TextRun& run, double x, double y, Color color) override {
        cairo_font_face_t* face = face_of(run);
        if (!face || run.em <= 0 || run.glyphs.empty()) return;
        std::vector<cairo_glyph_t> glyphs(run.glyphs.size());
        std::vector<cairo_text_cluster_t> clusters(run.glyphs.size());
        std::string utf8;
        double pen = 0;
        for (std::size_t k = 0; k < run.glyphs.size(); ++k) {
            // Positions are relative to the cell's top left, which the translation below moves to
            // (x, y). Cairo places glyphs by their baseline, hence the ascent as y, and the pen
            // follows the recorded advances instead of cairo's own metrics.
            glyphs[k] = {run.glyphs[k], pen, double(run.ascent)};
            pen += run.advances[k];
            const std::size_t before = utf8.size();
            append_utf8(utf8, run.unicode[k]);
            // Each cluster ties one glyph to the bytes of its character: U+00E9 gives {2, 1}, and
            // a character of 0, written as U+FFFD, gives {3, 1}. Cairo rejects the call unless the
            // clusters add up to exactly the text's bytes and the number of glyphs.
            clusters[k] = {int(utf8.size() - before), 1};
        }
        cairo_save(m_cr);
        cairo_translate(m_cr, x, y);
        // Cell (u, v) lands on (x + v, y - u) at 900, (x - u, y - v) at 1800 and (x - v,
        // y + u) at 2700: turns of -90, 180 and 90 degrees with y down.
        cairo_rotate(m_cr, -run.escapement / 900 * std::numbers::pi / 2);
        cairo_set_font_face(m_cr, face);
        cairo_set_font_size(m_cr, run.em);
        set_color(m_cr, color);
        cairo_show_text_glyphs(m_cr, utf8.data(), int(utf8.size()), glyphs.data(),
                               int(glyphs.size()), clusters.data(), int(clusters.size()),
                               cairo_text_cluster_flags_t(0));
        cairo_restore(m_cr);
    }

    void image(const Rect& box, const Image& image) override {
        SurfacePtr surface = image_surface(image);
        if (!surface) return;
        cairo_save(m_cr);
        cairo_translate(m_cr, box.left, box.top);
        cairo_set_source_surface(m_cr, surface.get(), 0, 0);
        // The filter belongs to the pattern made by the line above, so it can only be set after
        // it. Nearest keeps the picture's pixels as hard-edged squares when the page is scaled.
        cairo_pattern_set_filter(cairo_get_source(m_cr), CAIRO_FILTER_NEAREST);
        // Only the box's corner is used; the extent comes from the image, one of its pixels to one
        // picture unit.
        cairo_rectangle(m_cr, 0, 0, image.size.width, image.size.height);
        cairo_fill(m_cr);
        cairo_restore(m_cr);
    }

    // A rectangle filled alone is one short operator in PDF ("x y w h re f"); many in one
    // path, or lines, take whole coordinates for each corner or end.
    void pixel_runs(std::span<const Rect> runs, Color color) override {
        set_color(m_cr, color);
        cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_WINDING);
        for (const Rect& run : runs) {
            cairo_new_path(m_cr);
            cairo_rectangle(m_cr, run.left, run.top, run.width(), run.height());
            cairo_fill(m_cr);
        }
    }

private:
    void trace(const Path& path) {
        // Starts from nothing, so that no leftover piece is filled or stroked along with this
        // path.
        cairo_new_path(m_cr);
        for (const PathOp& op : path.ops()) {
            switch (op.kind) {
            case PathOp::Kind::Move:
                cairo_move_to(m_cr, op.x[0], op.y[0]);
                break;
            case PathOp::Kind::Line:
                cairo_line_to(m_cr, op.x[0], op.y[0]);
                break;
            case PathOp::Kind::Curve:
                cairo_curve_to(m_cr, op.x[0], op.y[0], op.x[1], op.y[1], op.x[2], op.y[2]);
                break;
            case PathOp::Kind::Close:
                cairo_close_path(m_cr);
                break;
            }
        }
    }

    // The font file the raster drew with, synthesising what it synthesised.
    cairo_font_face_t* face_of(const TextRun& run) {
        if (run.file.empty()) return nullptr;
        // The synthetic flags are part of the key because they are set on the face object itself:
        // a plain and a bolded use of one file need two faces.
        auto key =
            std::make_tuple(run.file, run.face_index, run.synthetic_bold, run.synthetic_italic);
        if (auto found = m_faces.find(key); found != m_faces.end()) return found->second;
        FcPattern* pattern = FcPatternCreate();
        if (!pattern) return nullptr;
        FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(run.file.c_str()));
        FcPatternAddInteger(pattern, FC_INDEX, run.face_index);
        cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(pattern);
        // The face keeps what it needs of the pattern, so ours is released whether or not the
        // creation worked.
        FcPatternDestroy(pattern);
        if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
            cairo_font_face_destroy(face);
            return nullptr;
        }
        unsigned synthesize = 0;
        if (run.synthetic_bold) synthesize |= CAIRO_FT_SYNTHESIZE_BOLD;
        if (run.synthetic_italic) synthesize |= CAIRO_FT_SYNTHESIZE_OBLIQUE;
        if (synthesize) cairo_ft_font_face_set_synthesize(face, synthesize);
        m_faces.emplace(key, face);
        return face;
    }

    cairo_t* m_cr;
    // The list last passed to set_clip, not owned. It starts as null, so a first call with null
    // leaves the clip made by draw_content in place.
    const std::vector<Rect>* m_clip = nullptr;
    std::map<std::tuple<std::string, int, bool, bool>, cairo_font_face_t*> m_faces;
};

// Draws the content on a surface `scale` units per pixel; false on any cairo failure.
bool draw_content(cairo_surface_t* surface, const PictureContent& content, double scale) {
    // Owned, so that the context (and the surface it references) goes also when drawing
    // throws.
    struct ContextDeleter {
        void operator()(cairo_t* context) const { cairo_destroy(context); }
    };
    const std::unique_ptr<cairo_t, ContextDeleter> context(cairo_create(surface));
    cairo_t* cr = context.get();
    // The scale comes before the rectangle, so the clip and everything after it are given in
    // picture pixels.
    cairo_scale(cr, scale, scale);
    cairo_rectangle(cr, 0, 0, content.size.width, content.size.height);
    cairo_clip(cr);
    {
        CairoCanvas canvas(cr);
        if (content.recording) {
            // The save and restore pair undoes the clip and the other state that the replay leaves
            // behind.
            cairo_save(cr);
            replay(*content.recording, canvas, content.size);
            cairo_restore(cr);
        } else if (content.pixels) {
            canvas.image(Rect::from_size({0, 0}, content.pixels->size), *content.pixels);
        }
    }
    // An error in a cairo context sticks and turns later calls into no-ops, so one test at the end
    // speaks for all the drawing.
    return cairo_status(cr) == CAIRO_STATUS_SUCCESS;
}

// cairo's own file output leaves the file's close unchecked: cairo writes into a file of
// ours instead.
cairo_status_t write_to_file(void* closure, const unsigned char* data, unsigned int length) {
    return std::fwrite(data, 1, length, static_cast<std::FILE*>(closure)) == length
               ? CAIRO_STATUS_SUCCESS
               : CAIRO_STATUS_WRITE_ERROR;
}

files::Saved failure_of(cairo_status_t status) {
    return status == CAIRO_STATUS_NO_MEMORY ? files::Saved::OutOfMemory : files::Saved::CannotWrite;
}

} // namespace

files::Saved write_pdf(const PictureContent& content, const std::string& path) {
    // Pixels at 96 per inch on a page measured in points, 72 per inch.
    const double points = content.scale * 72.0 / 96.0;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return files::Saved::CannotWrite;
    SurfacePtr surface(cairo_pdf_surface_create_for_stream(
        write_to_file, file, content.size.width * points, content.size.height * points));
    cairo_status_t status = cairo_surface_status(surface.get());
    bool ok = status == CAIRO_STATUS_SUCCESS && draw_content(surface.get(), content, points);
    cairo_surface_finish(surface.get());
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface.get());
    surface.reset();
    const files::Saved closed = files::close_written(file, ok && status == CAIRO_STATUS_SUCCESS);
    if (status != CAIRO_STATUS_SUCCESS) return failure_of(status);
    return ok ? closed : files::Saved::OutOfMemory; // the drawing failed inside cairo
}

namespace {

// The anti-aliased picture on an image surface, black to start with, as a new bitmap is;
// null (and why in `status`) when it cannot be made.
SurfacePtr antialiased_surface(const PictureContent& content, cairo_status_t* status = nullptr) {
    const int width = std::max(1, int(std::lround(content.size.width * content.scale)));
    const int height = std::max(1, int(std::lround(content.size.height * content.scale)));
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    cairo_status_t made = cairo_surface_status(surface.get());
    if (made == CAIRO_STATUS_SUCCESS && !draw_content(surface.get(), content, content.scale))
        made = CAIRO_STATUS_NO_MEMORY;
    if (status) *status = made;
    if (made != CAIRO_STATUS_SUCCESS) return nullptr;
    cairo_surface_flush(surface.get());
    return surface;
}

// Cairo's 0x00RRGGBB into the bitmap's red-in-the-low-byte colors, one row (`to` may be
// `from`).
void to_bitmap_order(const std::uint32_t* from, std::uint32_t* to, int width) {
    for (int x = 0; x < width; ++x) {
        const std::uint32_t c = from[x];
        to[x] = (c >> 16 & 0xFF) | (c & 0xFF00) | (c & 0xFF) << 16;
    }
}

// The image surface's pixels into a bitmap of its size.
void copy_pixels(cairo_surface_t* surface, Bitmap& out) {
    const int height = cairo_image_surface_get_height(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y)
        to_bitmap_order(reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride),
                        out.row(y), cairo_image_surface_get_width(surface));
}

} // namespace

// Through the library's own PNG writer, which packs pictures for speed (cairo's packs at
// zlib's default level, several times slower for a file a little smaller).
files::Saved write_antialiased_png(const PictureContent& content, const std::string& path) {
    cairo_status_t status = CAIRO_STATUS_SUCCESS;
    SurfacePtr surface = antialiased_surface(content, &status);
    if (!surface) return failure_of(status);
    // Written from cairo's own pixels, turned to the bitmap's color order in place.
    const int width = cairo_image_surface_get_width(surface.get());
    const int height = cairo_image_surface_get_height(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
        to_bitmap_order(row, row, width);
    }
    const PixelRows rows{reinterpret_cast<const std::uint32_t*>(data), std::ptrdiff_t(stride / 4),
                         width, height};
    return write_png_file(rows, path);
}

bool draw_antialiased(const PictureContent& content, Bitmap& out) {
    SurfacePtr surface = antialiased_surface(content);
    if (!surface) return false;
    if (cairo_image_surface_get_width(surface.get()) != out.width() ||
        cairo_image_surface_get_height(surface.get()) != out.height())
        return false;
    copy_pixels(surface.get(), out);
    return true;
}

std::string encode_png(const Image& image) {
    std::string png;
    SurfacePtr surface = image_surface(image);
    if (!surface) return png;
    // Cairo hands over the file in pieces, in order. The lambda captures nothing so that it can
    // serve as a C callback, and the string travels through the closure pointer.
    auto append = [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
    };
    // A failure midway leaves a partial file in the string; it is emptied because callers know
    // failure by an empty result.
    if (cairo_surface_write_to_png_stream(surface.get(), append, &png) != CAIRO_STATUS_SUCCESS)
        png.clear();
    return png;
}

} // namespace fenwin::output
