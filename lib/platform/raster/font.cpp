// Fonts: matching a logical font to an installed one (fontconfig), sizing it and drawing
// its glyphs (FreeType), with a cache of sized faces and their glyphs.

#include "raster/font_face.h"

#include <fenwin/font.h>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <new>
#include <optional>

namespace fenwin {

namespace {

// One lock for the FreeType library, the fontconfig calls and the caches: text is drawn
// from one thread at a time, so it is never contended, but stays safe if it is.
std::recursive_mutex& font_lock() {
    static std::recursive_mutex lock;
    return lock;
}

FT_Library freetype() {
    static FT_Library library = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0) made = nullptr;
        return made;
    }();
    return library;
}

// How the bytes of a text reach the font's character codes.
enum class CodeMap : std::uint8_t { CodePage1252, SymbolBuiltin, SymbolPrivateUse, SymbolUnicode };

// Code page 1252 at 0x80..0x9F; the rest of the byte range is Latin-1.
constexpr std::uint16_t code_page_1252_high[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The symbol character set 0x20..0x7F in Unicode, for symbol fonts reached through a
// Unicode character map only: Latin letters give the Greek ones.
constexpr std::uint16_t symbol_low[96] = {
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B, 0x0028, 0x0029, 0x2217, 0x002B,
    0x002C, 0x2212, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x2245, 0x0391, 0x0392, 0x03A7,
    0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F,
    0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396, 0x005B,
    0x2234, 0x005D, 0x22A5, 0x005F, 0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3,
    0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF, 0x03C0, 0x03B8, 0x03C1, 0x03C3,
    0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D, 0x223C, 0x007F};

std::string lowercase(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The face names the library asks for, and the installed families that stand for them.
std::string family_for(std::string_view face_name, bool fixed_pitch) {
    static const std::map<std::string, std::string> aliases = {
        {"times-roman", "Nimbus Roman"},
        {"times", "Nimbus Roman"},
        {"times new roman", "Nimbus Roman"},
        {"helvetica", "Nimbus Sans"},
        {"arial", "Nimbus Sans"},
        {"courier new", "Nimbus Mono PS"},
        {"courier", "Nimbus Mono PS"},
        {"symbol", "Standard Symbols PS"},
        {"terminal", "DejaVu Sans Mono"},
    };
    std::string key = lowercase(face_name);
    if (auto found = aliases.find(key); found != aliases.end()) return found->second;
    if (key.empty()) return fixed_pitch ? "DejaVu Sans Mono" : "DejaVu Sans";
    return std::string(face_name);
}

struct Match {
    std::string file;
    int index = 0;
    std::string family;
};

// The installed font of `family` nearest to the weight and slant asked for; nothing when
// fontconfig would substitute another family, unless any family will do.
struct FaceStyle {
    bool bold = false;
    bool italic = false;
};
enum class Family { Exact, AnyScalable };
std::optional<Match> match_family(const std::string& family, FaceStyle style,
                                  Family wanted_family = Family::Exact) {
    // fontconfig's configuration lives until the process ends; hand it back then, so that
    // leak checkers see a clean exit.
    static const bool initialised = [] {
        bool ok = FcInit();
        std::atexit([] { FcFini(); });
        return ok;
    }();
    if (!initialised) return std::nullopt;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return std::nullopt;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, style.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, style.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!found) return std::nullopt;

    std::optional<Match> match;
    const std::string wanted = lowercase(family);
    FcChar8* name = nullptr;
    bool same_family = false;
    std::string matched_family;
    for (int k = 0; FcPatternGetString(found, FC_FAMILY, k, &name) == FcResultMatch; ++k) {
        std::string candidate(reinterpret_cast<const char*>(name));
        if (k == 0) matched_family = candidate;
        if (lowercase(candidate) == wanted) same_family = true;
    }
    FcChar8* file = nullptr;
    if ((same_family || wanted_family == Family::AnyScalable) &&
        FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch) {
        Match m;
        m.file = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(found, FC_INDEX, 0, &m.index);
        m.family = matched_family;
        match = m;
    }
    FcPatternDestroy(found);
    return match;
}

std::int32_t round_to_int(double value) {
    return std::int32_t(std::lround(value));
}

// An escapement in tenths of a degree, taken to the nearest of 0, 900, 1800 and 2700.
std::int32_t quarter_turn(std::int32_t escapement) {
    const std::int32_t turn = ((escapement % 3600) + 3600) % 3600;
    return ((turn + 450) / 900 % 4) * 900;
}

} // namespace

struct FontFace::Impl {
    FT_Face face = nullptr;
    CodeMap code_map = CodeMap::CodePage1252;
    bool embolden = false; // bold asked for, face not bold: thicken the outlines
    bool slant = false;    // italic asked for, face upright: slant the outlines
    std::int32_t em = 0;

    ~Impl() {
        if (face) FT_Done_Face(face);
    }
};

FontFace::FontFace(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
FontFace::~FontFace() {
    std::lock_guard guard(font_lock());
    m_impl.reset();
}

static unsigned long code_for(CodeMap map, std::uint8_t character) {
    switch (map) {
    case CodeMap::CodePage1252:
        if (character >= 0x80 && character < 0xA0) return code_page_1252_high[character - 0x80];
        return character;
    case CodeMap::SymbolBuiltin:
        return character;
    case CodeMap::SymbolPrivateUse:
        return 0xF000 + character;
    case CodeMap::SymbolUnicode:
        if (character >= 0x20 && character < 0x80) return symbol_low[character - 0x20];
        return character;
    }
    return character;
}

unsigned long FontFace::code_of(std::uint8_t character) const {
    return m_impl ? code_for(m_impl->code_map, character) : character;
}

std::int32_t FontFace::em() const {
    return m_impl ? m_impl->em : 0;
}
bool FontFace::synthetic_bold() const {
    return m_impl && m_impl->embolden;
}
bool FontFace::synthetic_italic() const {
    return m_impl && m_impl->slant;
}

std::uint32_t FontFace::unicode_of(std::uint8_t character) const {
    if (!m_impl || m_impl->code_map == CodeMap::CodePage1252)
        return std::uint32_t(code_of(character));
    if (character >= 0x20 && character < 0x80) return symbol_low[character - 0x20];
    return character;
}

std::shared_ptr<const Glyph> FontFace::glyph(std::uint8_t character) const {
    std::lock_guard guard(font_lock());
    if (m_glyphs[character]) return m_glyphs[character];
    auto glyph = std::make_shared<Glyph>();
    FT_Face face = m_impl ? m_impl->face : nullptr; // none in the blank face
    if (face) glyph->index = FT_Get_Char_Index(face, code_of(character));
    if (face && FT_Load_Glyph(face, glyph->index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) == 0) {
        FT_GlyphSlot slot = face->glyph;
        FT_Pos extra = 0;
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            if (m_impl->embolden) {
                extra = std::max<FT_Pos>(64, FT_Pos(m_impl->em) * 64 / 24);
                FT_Outline_Embolden(&slot->outline, extra);
            }
            if (m_impl->slant) FT_GlyphSlot_Oblique(slot);
        }
        glyph->advance = std::int32_t((slot->advance.x + extra + 32) >> 6);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0 &&
            slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            const FT_Bitmap& bitmap = slot->bitmap;
            glyph->left = slot->bitmap_left;
            glyph->top = slot->bitmap_top;
            glyph->width = std::int32_t(bitmap.width);
            glyph->height = std::int32_t(bitmap.rows);
            glyph->coverage.resize(std::size_t(glyph->width) * std::size_t(glyph->height));
            for (std::int32_t y = 0; y < glyph->height; ++y) {
                const unsigned char* row =
                    bitmap.pitch >= 0
                        ? bitmap.buffer + std::ptrdiff_t(y) * bitmap.pitch
                        : bitmap.buffer + std::ptrdiff_t(glyph->height - 1 - y) * -bitmap.pitch;
                std::copy_n(row, glyph->width,
                            glyph->coverage.data() + std::size_t(y) * glyph->width);
            }
        }
    }
    // Huge sizes would make the cache huge: past the budget a glyph is drawn each time it
    // is asked for and belongs to the caller alone.
    const std::size_t bytes = glyph->coverage.size();
    if (m_cached_bytes + bytes > glyph_cache_budget) return glyph;
    m_cached_bytes += bytes;
    m_glyphs[character] = glyph;
    return glyph;
}

namespace {

std::shared_ptr<FontFace> open_face(const Match& match, const LogicalFont& logical, bool bold,
                                    bool italic, bool symbol) {
    FT_Library library = freetype();
    if (!library) return nullptr;
    auto impl = std::make_unique<FontFace::Impl>();
    if (FT_New_Face(library, match.file.c_str(), match.index, &impl->face) != 0) {
        impl->face = nullptr;
        return nullptr;
    }
    FT_Face face = impl->face;
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) return nullptr;

    // Vertical extent in font units: the face's typographic ascender and descender, and its
    // line gap as the external leading.
    double ascender = face->ascender, descender = -double(face->descender), line_gap = 0;
    double average_width = 0;
    if (auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA)))
        line_gap = std::max<double>(0, hhea->Line_Gap);
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        os2 && os2->version != 0xFFFF)
        average_width = os2->xAvgCharWidth;
    if (ascender + descender <= 0) {
        ascender = face->units_per_EM * 0.8;
        descender = face->units_per_EM * 0.2;
    }
    const double units = face->units_per_EM;
    // The face's own style decides what must be synthesised (fontconfig may hand out a
    // regular face for a bold request and only flag it).
    impl->embolden = bold && !(face->style_flags & FT_STYLE_FLAG_BOLD);
    impl->slant = italic && !(face->style_flags & FT_STYLE_FLAG_ITALIC);

    // Symbol fonts come with one of several character maps; take the first that gives a
    // glyph for "a" (alpha in the symbol character set).
    impl->code_map = CodeMap::CodePage1252;
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    if (symbol) {
        struct Option {
            FT_Encoding encoding;
            CodeMap map;
            FT_ULong code_of_a;
        } const options[] = {{FT_ENCODING_ADOBE_CUSTOM, CodeMap::SymbolBuiltin, 0x61},
                             {FT_ENCODING_MS_SYMBOL, CodeMap::SymbolPrivateUse, 0xF061},
                             {FT_ENCODING_UNICODE, CodeMap::SymbolBuiltin, 0x61},
                             {FT_ENCODING_UNICODE, CodeMap::SymbolUnicode, 0x03B1}};
        for (const Option& option : options) {
            if (FT_Select_Charmap(face, option.encoding) != 0) continue;
            if (FT_Get_Char_Index(face, option.code_of_a) == 0) continue;
            impl->code_map = option.map;
            break;
        }
        if (impl->code_map == CodeMap::CodePage1252) FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    }

    // Ascent and descent at an em size: at least the typographic ones, rounded up, and
    // enough for the ink of every character (accented capitals reach above the ascender),
    // so that whoever copies a character's cell copies all of it. Measured on the hinted
    // outlines, without drawing them.
    const CodeMap code_map = impl->code_map;
    const bool embolden = impl->embolden;
    auto measure = [&](std::int32_t em, std::int32_t& ascent, std::int32_t& descent) {
        if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(em)) != 0) return false;
        const double scale = em / units;
        ascent = std::int32_t(std::ceil(ascender * scale - 1e-6));
        descent = std::int32_t(std::ceil(descender * scale - 1e-6));
        for (unsigned c = 0x20; c <= 0xFF; ++c) {
            FT_UInt index = FT_Get_Char_Index(face, code_for(code_map, std::uint8_t(c)));
            if (index == 0 ||
                FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0)
                continue;
            FT_GlyphSlot slot = face->glyph;
            if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_points == 0) continue;
            FT_BBox box;
            FT_Outline_Get_CBox(&slot->outline, &box);
            ascent = std::max(ascent, std::int32_t((box.yMax + 63) >> 6));
            descent = std::max(descent, std::int32_t(-(box.yMin >> 6)));
        }
        if (embolden) {
            // Thickening grows the outlines by half its strength on each side.
            ascent += em / 48 + 1;
            descent += em / 48 + 1;
        }
        return true;
    };

    // Negative height: the em size; positive: the cell (ascent + descent), found from the
    // proportions and corrected; zero: a 16-pixel cell.
    std::int32_t em, ascent = 0, descent = 0;
    if (logical.height < 0) {
        em = -logical.height;
    } else {
        const std::int32_t cell = logical.height == 0 ? 16 : logical.height;
        em = std::max(1, round_to_int(cell * units / (ascender + descender)));
        if (!measure(em, ascent, descent)) return nullptr;
        em = std::max(1, round_to_int(double(em) * cell / (ascent + descent)));
        if (!measure(em, ascent, descent)) return nullptr;
        // Step the em size to the largest whose cell is not above the one asked for.
        for (int step = 0; step < 24 && ascent + descent > cell && em > 1; ++step)
            if (!measure(--em, ascent, descent)) return nullptr;
        for (int step = 0; step < 24 && ascent + descent < cell; ++step) {
            std::int32_t a2 = 0, d2 = 0;
            if (!measure(em + 1, a2, d2) || a2 + d2 > cell) break;
            ++em;
            ascent = a2;
            descent = d2;
        }
    }
    if (!measure(em, ascent, descent)) return nullptr;
    impl->em = em;

    const double scale = em / units;
    TextMetrics metrics;
    metrics.ascent = ascent;
    metrics.descent = descent;
    metrics.height = ascent + descent;
    metrics.internal_leading = std::max(0, metrics.height - em);
    // What the face's own line spacing adds beyond the cell.
    metrics.external_leading =
        std::max(0, round_to_int((ascender + descender + line_gap) * scale) - metrics.height);
    metrics.max_char_width = std::int32_t(std::ceil(face->max_advance_width * scale - 1e-6));
    metrics.weight = bold ? 700 : 400;
    metrics.italic = italic;
    metrics.charset = symbol ? Charset::Symbol : Charset::Ansi;
    const bool fixed = FT_IS_FIXED_WIDTH(face);
    metrics.pitch_and_family =
        std::uint8_t((logical.pitch_and_family & 0xF0) |
                     (fixed ? font_family::fixed_pitch : font_family::variable_pitch));

    auto sized = std::make_shared<FontFace>(std::move(impl));
    sized->m_family = match.family;
    sized->m_file = match.file;
    sized->m_face_index = match.index;
    metrics.average_char_width =
        average_width > 0 ? round_to_int(average_width * scale) : sized->glyph('x')->advance;
    sized->m_metrics = metrics;
    return sized;
}

} // namespace

std::shared_ptr<FontFace> find_font_face(const LogicalFont& logical) {
    std::lock_guard guard(font_lock());
    const bool bold = logical.weight >= 600;
    const bool italic = logical.italic;
    const bool fixed_pitch = (logical.pitch_and_family & 3) == font_family::fixed_pitch ||
                             (logical.pitch_and_family & 0xF0) == font_family::modern;
    std::string family = family_for(logical.face_name, fixed_pitch);

    // Matching is slow next to everything else here and its answer does not change while
    // the process runs, so it is kept per request.
    static std::map<std::string, std::optional<Match>> matches;
    const std::string request =
        lowercase(family) + (bold ? "|b" : "|") + (italic ? "i" : "") + (fixed_pitch ? "f" : "");
    auto known = matches.find(request);
    if (known == matches.end()) {
        if (matches.size() > 1024) matches.clear(); // any face name may be asked for
        std::optional<Match> found = match_family(family, {bold, italic});
        if (!found)
            found = match_family(fixed_pitch ? "DejaVu Sans Mono" : "DejaVu Sans", {bold, italic});
        // Last, whatever scalable font fontconfig would give for the fallback family.
        if (!found) found = match_family("DejaVu Sans", {}, Family::AnyScalable);
        known = matches.emplace(request, std::move(found)).first;
    }
    const std::optional<Match>& match = known->second;
    if (!match) return nullptr;
    const bool symbol =
        logical.charset == Charset::Symbol || lowercase(match->family) == "standard symbols ps";

    // Sized faces are shared while in use; the last few stay alive for reuse.
    static std::map<std::string, std::weak_ptr<FontFace>> faces;
    static std::deque<std::shared_ptr<FontFace>> recent;
    std::string key = match->file + '#' + std::to_string(match->index) + '#' +
                      std::to_string(logical.height) + (bold ? "b" : "") + (italic ? "i" : "") +
                      (symbol ? "s" : "");
    if (auto found = faces.find(key); found != faces.end())
        if (auto alive = found->second.lock()) return alive;
    auto face = open_face(*match, logical, bold, italic, symbol);
    if (!face) return nullptr;
    if (faces.size() > 512)
        std::erase_if(faces, [](const auto& entry) { return entry.second.expired(); });
    faces[key] = face;
    recent.push_back(face);
    if (recent.size() > 32) recent.pop_front();
    return face;
}

std::unique_ptr<Font> Font::create(const LogicalFont& logical) {
    if (logical.height > max_height || logical.height < -max_height) return nullptr;
    auto face = find_font_face(logical);
    if (!face) return nullptr;
    return std::unique_ptr<Font>(
        new (std::nothrow) Font(logical, std::move(face), quarter_turn(logical.escapement)));
}

namespace {

std::shared_ptr<FontFace> blank_face(const LogicalFont& logical) {
    auto face = std::make_shared<FontFace>(nullptr);
    face->m_family = "blank";
    TextMetrics& m = face->m_metrics;
    m.height = 16;
    m.ascent = 13;
    m.descent = 3;
    m.internal_leading = 3;
    m.average_char_width = 8;
    m.max_char_width = 8;
    m.weight = logical.weight;
    m.italic = logical.italic;
    m.charset = logical.charset;
    return face;
}

} // namespace

std::unique_ptr<Font> Font::create_blank(const LogicalFont& logical) {
    return std::unique_ptr<Font>(
        new (std::nothrow) Font(logical, blank_face(logical), quarter_turn(logical.escapement)));
}

std::unique_ptr<Font> Font::create_on_first_use(const LogicalFont& logical) {
    if (logical.height > max_height || logical.height < -max_height) return nullptr;
    return std::unique_ptr<Font>(new (std::nothrow)
                                     Font(logical, nullptr, quarter_turn(logical.escapement)));
}

Font::Font(const LogicalFont& logical, std::shared_ptr<FontFace> face, std::int32_t escapement)
    : GdiObject(ObjectKind::Font), m_logical(logical), m_face(std::move(face)),
      m_escapement(escapement) {}

Font::~Font() = default;

const FontFace& Font::face() const {
    if (!m_face) {
        std::lock_guard guard(font_lock());
        std::shared_ptr<FontFace> found = find_font_face(m_logical);
        m_face = found ? std::move(found) : blank_face(m_logical);
    }
    return *m_face;
}

const std::string& Font::family() const {
    return face().family();
}
const std::string& Font::file() const {
    return face().file();
}
TextMetrics Font::metrics() const {
    return face().metrics();
}

Size Font::text_extent(std::string_view text) const {
    std::int32_t width = 0;
    for (char c : text) width += face().glyph(static_cast<std::uint8_t>(c))->advance;
    return {width, face().metrics().height};
}

AbcWidths Font::abc_widths(std::uint8_t character) const {
    const auto glyph = face().glyph(character);
    if (glyph->width == 0) return {0, 0, glyph->advance};
    return {glyph->left, glyph->width, glyph->advance - glyph->left - glyph->width};
}

std::int32_t Font::char_width(std::uint8_t character) const {
    return face().glyph(character)->advance;
}

} // namespace fenwin
