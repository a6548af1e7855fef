// The SVG writer: paths, <text> elements that an editor can change (each character
// placed where the raster put it), images as embedded PNG, clips as <clipPath>.

#include "recording/canvas.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>

namespace fenwin::output {

namespace {

// A coordinate to 1/1000 pixel, without trailing zeros.
void append_number(std::string& out, double value) {
    // Rounding first keeps the shortest form below to at most three decimals: 12.34567 becomes
    // 12346 / 1000 and prints as 12.346.
    double rounded = std::round(value * 1000) / 1000;
    if (rounded == 0) rounded = 0; // no "-0"
    char buffer[32];
    // Ignores the locale, so the decimal sign stays a point. The shorter notation wins, so 100000
    // comes out as 1e+05, which SVG numbers allow.
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, rounded);
    if (error == std::errc()) out.append(buffer, end);
}

void append_color(std::string& out, Color color) {
    // Room for '#', six digits and the terminator. Red sits in the lowest byte, so 0x0000FF prints
    // as #ff0000.
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", color & 0xFF, (color >> 8) & 0xFF,
                  (color >> 16) & 0xFF);
    out += buffer;
}

// Text for an attribute value or element content.
void append_escaped(std::string& out, std::string_view text) {
    // Going byte by byte is enough for UTF-8: bytes of longer sequences are 0x80 or above and
    // match none of the cases.
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out += c;
        }
    }
}

// A character of a text as XML: characters XML cannot hold become nothing.
bool append_character(std::string& out, std::uint32_t c) {
    // Tab and line breaks fall under the first test and are dropped too; 0x85 is kept. On false
    // nothing has been appended.
    if (c < 0x20 || (c >= 0x7F && c < 0xA0 && c != 0x85) || (c >= 0xD800 && c < 0xE000) ||
        c == 0xFFFE || c == 0xFFFF || c > 0x10FFFF)
        return false;
    switch (c) {
    case '&':
        out += "&amp;";
        return true;
    case '<':
        out += "&lt;";
        return true;
    case '>':
        out += "&gt;";
        return true;
    default:
        break;
    }
    append_utf8(out, c);
    return true;
}

// Three bytes make 24 bits, written as four digits of six bits; missing bytes count as zero and
// their digits become '='. The single byte 0x4D gives 19, 16 and padding: "TQ==".
std::string base64(std::string_view data) {
    static constexpr char digits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < data.size(); i += 3) {
        // Without the cast a byte from 0x80 up could be sign-extended and its high bits would
        // spill into the other digits.
        const std::uint32_t b0 = static_cast<unsigned char>(data[i]);
        const std::uint32_t b1 = i + 1 < data.size() ? static_cast<unsigned char>(data[i + 1]) : 0;
        const std::uint32_t b2 = i + 2 < data.size() ? static_cast<unsigned char>(data[i + 2]) : 0;
        const std::uint32_t v = b0 << 16 | b1 << 8 | b2;
        out += digits[(v >> 18) & 63];
        out += digits[(v >> 12) & 63];
        out += i + 1 < data.size() ? digits[(v >> 6) & 63] : '=';
        out += i + 2 < data.size() ? digits[v & 63] : '=';
    }
    return out;
}

// Appends markup to a string the caller owns and keeps alive. At most one clip group is open at a
// time, and finish() has to run before the closing svg tag is added.
class SvgCanvas final : public Canvas {
public:
    explicit SvgCanvas(std::string& out) : m_out(out) {}
    // Closes the open clip group. Called when the picture is complete, not from the
    // destructor: appending may throw, and a picture that failed half-way is not written.
    void finish() { close_group(); }

    void set_clip(const std::vector<Rect>* clip) override {
        // Compared by address, so a list must stay alive and unchanged while it is current.
        if (clip == m_clip) return;
        // Groups are never nested: an inner clip would be intersected with the outer one instead
        // of replacing it.
        close_group();
        m_clip = clip;
        if (!clip) return;
        // The same rectangles under another owner share one clip path.
        auto [found, added] = m_clip_ids.try_emplace(*clip, int(m_clip_ids.size()) + 1);
        // New ids are the map's size before insertion plus one: 1, 2, 3. Entries are never
        // removed, so no id is given twice.
        const int id = found->second;
        // The definition is written once, ahead of its first use. An empty list gives a clip path
        // without rectangles, which hides everything in its group.
        if (added) {
            m_out += "<clipPath id=\"c" + std::to_string(id) + "\">";
            for (const Rect& rect : *clip) {
                m_out += "<rect x=\"";
                append_number(m_out, rect.left);
                m_out += "\" y=\"";
                append_number(m_out, rect.top);
                m_out += "\" width=\"";
                append_number(m_out, rect.width());
                m_out += "\" height=\"";
                append_number(m_out, rect.height());
                m_out += "\"/>";
            }
            m_out += "</clipPath>\n";
        }
        m_out += "<g clip-path=\"url(#c" + std::to_string(id) + ")\">\n";
        m_group_open = true;
    }

    void fill(const Path& path, Color color, bool even_odd) override {
        m_out += "<path d=\"";
        append_path(path);
        m_out += "\" fill=\"";
        append_color(m_out, color);
        // SVG's default rule is nonzero. Outlines made of an outer and an inner shape need evenodd
        // to leave the hole open.
        m_out += even_odd ? "\" fill-rule=\"evenodd\"/>\n" : "\"/>\n";
    }

    void stroke(const Path& path, Color color, const StrokeStyle& style) override {
        m_out += "<path d=\"";
        append_path(path);
        m_out += "\" fill=\"none\" stroke=\"";
        append_color(m_out, color);
        m_out += "\" stroke-width=\"";
        append_number(m_out, style.width);
        // Corners sharper than 60 degrees are cut off, since their miter would be longer than
        // twice the stroke width.
        m_out += "\" stroke-miterlimit=\"2\"";
        // Square caps add half the width at both ends: a 3 wide line from 10.5 to 20.5 covers 9 to
        // 22.
        if (style.square_caps) m_out += " stroke-linecap=\"square\"";
        // The offset matters only with a pattern. With dashes 2 2 and offset 0.5, a line starting
        // at 10.5 ends its first dash at 12, on a pixel edge.
        if (!style.dashes.empty()) {
            m_out += " stroke-dasharray=\"";
            for (std::size_t k = 0; k < style.dashes.size(); ++k) {
                if (k) m_out += ' ';
                append_number(m_out, style.dashes[k]);
            }
            m_out += "\" stroke-dashoffset=\"";
            append_number(m_out, style.dash_offset);
            m_out += '"';
        }
        m_out += "/>\n";
    }

    void text(const TextRun& run, double x, double y, Color color) override {
        if (run.em <= 0) return;
        // Each character is placed where the raster put it: a renderer's own advances differ
        // from the raster's hinted ones by enough to move the end of a line by pixels.
        // (An x list on <text> would say the same, but not every renderer reads it.)
        std::string content;
        // Measured along the unrotated baseline from the run's start; the transform below moves
        // and turns it into place.
        double pen = 0;
        for (std::size_t k = 0; k < run.unicode.size(); ++k) {
            std::string character;
            if (append_character(character, run.unicode[k])) {
                content += "<tspan x=\"";
                append_number(content, pen);
                content += "\">" + character + "</tspan>";
            }
            // Added for dropped characters too, so later ones keep their place: with advances 7,
            // 5, 6 and the middle character dropped, the others stand at 0 and 12. There must be
            // an advance for each character.
            pen += run.advances[k];
        }
        if (content.empty()) return;
        // The run's origin is the top of its cell, while SVG puts the baseline at y, hence the
        // ascent.
        m_out += "<text y=\"";
        append_number(m_out, run.ascent);
        m_out += "\" transform=\"translate(";
        append_number(m_out, x);
        m_out += ' ';
        append_number(m_out, y);
        m_out += ')';
        // Escapement is in tenths of a degree anticlockwise, SVG turns clockwise: 900 becomes
        // rotate(-90). The division drops fractions of a degree. Standing after translate, the
        // turn is about (x, y).
        if (run.escapement) m_out += " rotate(" + std::to_string(-run.escapement / 10) + ")";
        m_out += "\" font-family=\"";
        append_escaped(m_out, run.family);
        m_out += "\" font-size=\"";
        append_number(m_out, run.em);
        m_out += '"';
        if (run.bold) m_out += " font-weight=\"bold\"";
        if (run.italic) m_out += " font-style=\"italic\"";
        m_out += " fill=\"";
        append_color(m_out, color);
        // The content was escaped character by character and must not be escaped again. Without
        // preserve, spaces could collapse.
        m_out += "\" xml:space=\"preserve\">" + content + "</text>\n";
    }

    void image(const Rect& box, const Image& image) override {
        const std::string png = encode_png(image);
        // An image that yields no PNG data is left out and the rest of the picture goes on.
        if (png.empty()) return;
        m_out += "<image x=\"";
        append_number(m_out, box.left);
        m_out += "\" y=\"";
        append_number(m_out, box.top);
        m_out += "\" width=\"";
        // The size comes from the image, one unit per image pixel; the box supplies only the
        // corner.
        append_number(m_out, image.size.width);
        m_out += "\" height=\"";
        append_number(m_out, image.size.height);
        m_out += "\" preserveAspectRatio=\"none\" style=\"image-rendering:pixelated\" "
                 "xlink:href=\"data:image/png;base64,";
        m_out += base64(png);
        m_out += "\"/>\n";
    }

private:
    void close_group() {
        // Does nothing when no group is open, so set_clip and finish can both call it freely.
        if (m_group_open) m_out += "</g>\n";
        m_group_open = false;
    }

    // Capital letters mean absolute coordinates, so pieces need no knowledge of the point before
    // them.
    void append_path(const Path& path) {
        bool first = true;
        for (const PathOp& op : path.ops()) {
            if (!first) m_out += ' ';
            first = false;
            auto point = [&](int k) {
                append_number(m_out, op.x[k]);
                m_out += ' ';
                append_number(m_out, op.y[k]);
            };
            switch (op.kind) {
            case PathOp::Kind::Move:
                m_out += 'M';
                point(0);
                break;
            case PathOp::Kind::Line:
                m_out += 'L';
                point(0);
                break;
            case PathOp::Kind::Curve:
                m_out += 'C';
                // Both control points come first, then the end point, in the order SVG expects.
                point(0);
                m_out += ' ';
                point(1);
                m_out += ' ';
                point(2);
                break;
            case PathOp::Kind::Close:
                m_out += 'Z';
                break;
            }
        }
    }

    // Orders lists by content, rectangle by rectangle. The same rectangles in another sequence
    // count as a different clip.
    struct RectsLess {
        bool operator()(const std::vector<Rect>& a, const std::vector<Rect>& b) const {
            return std::lexicographical_compare(
                a.begin(), a.end(), b.begin(), b.end(), [](const Rect& p, const Rect& q) {
                    return std::tie(p.left, p.top, p.right, p.bottom) <
                           std::tie(q.left, q.top, q.right, q.bottom);
                });
        }
    };

    std::string& m_out;
    const std::vector<Rect>* m_clip = nullptr;
    bool m_group_open = false;
    // The keys are copies, so a clip is still recognised after the list it came from is gone.
    std::map<std::vector<Rect>, int, RectsLess> m_clip_ids;
};

} // namespace

// The document is built in memory before the file is opened. A recording takes precedence over
// pixels; with neither, an empty picture is written. False means the file could not be opened,
// written or closed.
bool write_svg(const PictureContent& content, const std::string& path) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                      "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"";
    // Only the outer size is scaled; the viewBox keeps picture units, so drawing needs no scaling.
    // 100 x 50 at 1.5 gives 150 x 75 over a viewBox of 100 x 50.
    append_number(out, std::max(1.0, std::round(content.size.width * content.scale)));
    out += "\" height=\"";
    append_number(out, std::max(1.0, std::round(content.size.height * content.scale)));
    out += "\" viewBox=\"0 0 " + std::to_string(content.size.width) + ' ' +
           std::to_string(content.size.height) + "\">\n";
    {
        SvgCanvas canvas(out);
        if (content.recording)
            replay(*content.recording, canvas, content.size);
        else if (content.pixels)
            canvas.image(Rect::from_size({0, 0}, content.pixels->size), *content.pixels);
        // By now replay has returned and its batching canvas has flushed the last strokes, so they
        // land inside the group closed here.
        canvas.finish();
    }
    out += "</svg>\n";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    // fclose comes first in the expression so that the file is closed even after a short write;
    // buffered data may also fail only here.
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

} // namespace fenwin::output
