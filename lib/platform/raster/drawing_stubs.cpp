// Placeholder drawing until the rasteriser lands.
#include "raster/font_face.h"

#include <fenwin/device_context.h>
#include <fenwin/png.h>

namespace fenwin {

// Lets programs link and run without fonts or PNG support: faces are empty, measured widths are
// zero, text_out draws nothing and both PNG functions report failure. Text queries on a device
// context go to its selected font, which takes its metrics, family and file from its face but
// answers extents and widths itself.
struct FontFace::Impl {};
FontFace::FontFace(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
FontFace::~FontFace() = default;
// One empty glyph serves every face and character, so the reference stays valid after the face is
// gone.
const Glyph& FontFace::glyph(std::uint8_t) const {
    static Glyph empty;
    return empty;
}
// The request is ignored and each call makes a new face.
std::shared_ptr<FontFace> find_font_face(const LogicalFont&) {
    return std::make_shared<FontFace>(std::make_unique<FontFace::Impl>());
}

std::unique_ptr<Font> Font::create(const LogicalFont& logical) {
    auto face = find_font_face(logical);
    if (!face) return nullptr;
    // The escapement is fixed at 0, whatever the logical font asks for.
    return std::unique_ptr<Font>(new Font(logical, face, 0));
}
Font::Font(const LogicalFont& logical, std::shared_ptr<FontFace> face, std::int32_t escapement)
    : GdiObject(ObjectKind::Font), m_logical(logical), m_face(std::move(face)),
      m_escapement(escapement) {}
Font::~Font() = default;
const std::string& Font::family() const {
    return m_face->family();
}
const std::string& Font::file() const {
    return m_face->file();
}
TextMetrics Font::metrics() const {
    return m_face->metrics();
}
Size Font::text_extent(std::string_view) const {
    return {};
}
AbcWidths Font::abc_widths(std::uint8_t) const {
    return {};
}
std::int32_t Font::char_width(std::uint8_t) const {
    return 0;
}

// m_font needs no null test, since the constructor selects the stock font and select only replaces
// it with another.
TextMetrics DeviceContext::text_metrics() const {
    return m_font->metrics();
}
Size DeviceContext::text_extent(std::string_view text) const {
    return m_font->text_extent(text);
}
AbcWidths DeviceContext::abc_widths(std::uint8_t c) const {
    return m_font->abc_widths(c);
}
std::int32_t DeviceContext::char_width(std::uint8_t c) const {
    return m_font->char_width(c);
}
void DeviceContext::text_out(Point, std::string_view) {}

bool save_png(const Bitmap&, const std::string&) {
    return false;
}
std::unique_ptr<Bitmap> load_png(const std::string&) {
    return nullptr;
}

} // namespace fenwin
