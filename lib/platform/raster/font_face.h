#pragma once

// The sized face behind a Font: one per (font file, pixel size, style), shared by every
// Font that asks for the same, with the glyphs it has drawn cached.

#include <fenwin/font.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fenwin {

// Coverage of one character, upright: `width` x `height` bytes (0 transparent .. 255 ink),
// with its top left at (left, -top) from the pen point on the baseline.
struct Glyph {
    std::uint32_t index = 0; // in the face
    std::int32_t advance = 0;
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> coverage;
};

class FontFace {
public:
    struct Impl;
    explicit FontFace(std::unique_ptr<Impl> impl);
    ~FontFace();

    const std::string& family() const { return m_family; }
    const std::string& file() const { return m_file; }
    const TextMetrics& metrics() const { return m_metrics; }
    // The font's character code for a byte of text.
    unsigned long code_of(std::uint8_t character) const;
    // The glyph of a byte of text, drawn on first use. Shared with the cache, or past the
    // cache budget the caller's own, so it stays valid after the font lock is released.
    std::shared_ptr<const Glyph> glyph(std::uint8_t character) const;

    // What a vector copy of a text needs to draw it with the same outlines: the face's
    // index in its file, the em size in pixels, whether bold or italic is synthesised, the
    // glyph index of a byte of text and the Unicode character it stands for.
    int face_index() const { return m_face_index; }
    std::int32_t em() const;
    bool synthetic_bold() const;
    bool synthetic_italic() const;
    std::uint32_t unicode_of(std::uint8_t character) const;

    std::unique_ptr<Impl> m_impl;
    std::string m_family;
    std::string m_file;
    int m_face_index = 0;
    TextMetrics m_metrics;
    mutable std::array<std::shared_ptr<const Glyph>, 256> m_glyphs;
    static constexpr std::size_t glyph_cache_budget = std::size_t(16) << 20;
    mutable std::size_t m_cached_bytes = 0;
};

// The shared face for a logical font; null when no font can be opened at all.
std::shared_ptr<FontFace> find_font_face(const LogicalFont& logical);

} // namespace fenwin
