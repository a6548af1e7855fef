#pragma once

// Fonts: a logical font (what a caller asks for) is matched to an installed font through
// fontconfig and drawn with FreeType at 96 pixels per logical inch. Characters are bytes:
// in the ANSI character set they are code page 1252 (Latin-1 with printable characters
// at 0x80..0x9F), in the symbol character set they are the
// symbol encoding (Latin letters give Greek ones).
//
// Face names and the fonts they find: "Times-Roman" a Times-metric serif, "Helvetica" a
// Helvetica-metric sans, "Courier New" a fixed-pitch Courier-like font, "Symbol" a symbol
// font, "terminal" a fixed-pitch sans. Any other installed family is used when fontconfig
// knows it by that name; everything else falls back to the DejaVu families.

#include <fenwin/gdi_objects.h>
#include <fenwin/geometry.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace fenwin {
// The matched, sized FreeType face with its glyph cache (shared); fenwin's own.
class FontFace;
} // namespace fenwin

#pragma GCC visibility push(default)
namespace fenwin {

constexpr int pixels_per_inch = 96;

enum class Charset : std::uint8_t { Ansi = 0, Default = 1, Symbol = 2 };

// Family bits of `pitch_and_family` (low 2 bits pitch: 1 fixed, 2 variable).
namespace font_family {
constexpr std::uint8_t dont_care = 0;
constexpr std::uint8_t roman = 16;
constexpr std::uint8_t swiss = 32;
constexpr std::uint8_t modern = 48;
constexpr std::uint8_t script = 64;
constexpr std::uint8_t decorative = 80;
constexpr std::uint8_t fixed_pitch = 1;
constexpr std::uint8_t variable_pitch = 2;
} // namespace font_family

struct LogicalFont {
    // Negative: the character height (em) in pixels, without internal leading. Positive:
    // the cell height (ascent + descent). 0: the default, 16 pixels cell height.
    std::int32_t height = 0;
    std::int32_t width = 0; // ignored: glyphs keep their own proportions
    // Direction of the text in tenths of a degree, anticlockwise: 0, 900, 1800 or 2700
    // (other values are taken to the nearest of these).
    std::int32_t escapement = 0;
    std::int32_t orientation = 0; // ignored; glyphs turn with the escapement
    std::int32_t weight = 400;    // 600 and above is bold (400 regular, 700 bold)
    bool italic = false;
    bool underline = false;  // not drawn
    bool strike_out = false; // not drawn
    Charset charset = Charset::Ansi;
    std::uint8_t out_precision = 0;
    std::uint8_t clip_precision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitch_and_family = 0;
    std::string face_name;
};

struct TextMetrics {
    std::int32_t height = 0; // ascent + descent: the cell height
    std::int32_t ascent = 0;
    std::int32_t descent = 0;
    std::int32_t internal_leading = 0; // height - em size
    std::int32_t external_leading = 0; // extra space the font asks for between lines
    std::int32_t average_char_width = 0;
    std::int32_t max_char_width = 0;
    std::int32_t weight = 400;
    bool italic = false;
    std::uint8_t first_char = 32;
    std::uint8_t last_char = 255;
    std::uint8_t pitch_and_family = 0;
    Charset charset = Charset::Ansi;
};

// Per-character widths along the writing direction: the lead (a, from the pen point to
// the ink), the ink (b) and the trail (c, from the ink to the next pen point);
// a + b + c is the advance. a and c may be negative.
struct AbcWidths {
    std::int32_t a = 0;
    std::int32_t b = 0;
    std::int32_t c = 0;
    friend constexpr bool operator==(const AbcWidths&, const AbcWidths&) = default;
};

class Font final : public GdiObject {
public:
    // Null when the height is beyond max_height or no font at all could be opened.
    static std::unique_ptr<Font> create(const LogicalFont& logical);
    static constexpr std::int32_t max_height = 2000;
    // A font that draws nothing: every character has no ink and no advance, the metrics are
    // those of a 16-pixel cell. The stock font is one when no font is installed at all.
    static std::unique_ptr<Font> create_blank(const LogicalFont& logical);
    // A font matched and opened when it is first measured or drawn with, not before (the
    // blank one when no font can be opened then): for fonts that may never draw a text,
    // such as the stock font every device context starts with.
    static std::unique_ptr<Font> create_on_first_use(const LogicalFont& logical);
    ~Font() override;

    const LogicalFont& logical() const { return m_logical; }
    // The escapement taken to 0, 900, 1800 or 2700.
    std::int32_t escapement() const { return m_escapement; }
    // Family name and file of the font actually used.
    const std::string& family() const;
    const std::string& file() const;

    TextMetrics metrics() const;
    // Advance of a text along its direction (width) and the cell height (height), as if
    // unrotated.
    Size text_extent(std::string_view text) const;
    AbcWidths abc_widths(std::uint8_t character) const;
    std::int32_t char_width(std::uint8_t character) const;

    const FontFace& face() const;

private:
    [[gnu::visibility("hidden")]] Font(const LogicalFont& logical, std::shared_ptr<FontFace> face,
                                       std::int32_t escapement);
    LogicalFont m_logical;
    mutable std::shared_ptr<FontFace> m_face; // null until first use (create_on_first_use)
    std::int32_t m_escapement;
};

} // namespace fenwin
#pragma GCC visibility pop
