/*
 * Holds fonts to two things at once: the numbers they report and the pixels they leave. The tests
 * build a font through make_font, select it into a Surface's device context, draw with text_out,
 * and compare the marked pixels with the font's metrics, extents and a, b, c widths. The Fonts
 * tests deal with choosing a face and measuring it, the Text tests with placing, filling, clipping
 * and turning. A context is given a plain pointer to a font the test owns, so the stock font is
 * selected again before that font is destroyed.
 */
#include "raster_fixture.h"

#include <algorithm>
#include <string>

namespace fenwin::test {
namespace {

// A negative height asks for the em size, a positive one for the height of the whole cell, and 0
// for the default size. The result is whatever Font::create returns, so callers assert on it
// before they use it.
std::unique_ptr<Font> make_font(const char* face, int height, int escapement = 0, bool bold = false,
                                bool italic = false) {
    LogicalFont logical;
    logical.height = height;
    logical.face_name = face;
    logical.escapement = escapement;
    logical.weight = bold ? 700 : 400;
    logical.italic = italic;
    // The std::string makes this a comparison of the text; == on two char pointers would compare
    // addresses. The match is exact, so only "Symbol" spelled this way asks for the symbol
    // charset.
    logical.charset = std::string(face) == "Symbol" ? Charset::Symbol : Charset::Ansi;
    return Font::create(logical);
}

const char* const faces[] = {"Times-Roman", "Helvetica", "Symbol", "Courier New", "terminal"};

TEST(Fonts, FaceNamesFindTheirStandIns) {
    struct Case {
        const char* face;
        const char* family;
    } cases[] = {{"Times-Roman", "Nimbus Roman"},
                 {"Helvetica", "Nimbus Sans"},
                 {"Courier New", "Nimbus Mono PS"},
                 {"Symbol", "Standard Symbols PS"},
                 {"terminal", "DejaVu Sans Mono"},
                 {"No Such Face 123", "DejaVu Sans"},
                 {"", "DejaVu Sans"}};
    for (const Case& c : cases) {
        auto font = make_font(c.face, -16);
        // A name that matches no face must still give a font, the general sans family, and not
        // null. The assertion stops the test here because the next line dereferences the font.
        ASSERT_TRUE(font) << c.face;
        EXPECT_EQ(font->family(), c.family) << c.face;
    }
}

// The stock font opens with its first use and is then the font its logical font makes:
// a font opened on first use measures and draws as one opened at once.
TEST(Fonts, FontsOpenedOnFirstUseAreTheFontsOpenedAtOnce) {
    // These values have to describe the stock font as well, since the loop below compares it with
    // the font made from them.
    LogicalFont logical;
    logical.height = 16;
    logical.weight = 700;
    logical.face_name = "DejaVu Sans";
    auto at_once = Font::create(logical);
    ASSERT_NE(at_once, nullptr);
    auto on_first_use = Font::create_on_first_use(logical);
    ASSERT_NE(on_first_use, nullptr);
    const Font* stock = &DeviceContext::stock_font();
    // The braced list needs a single element type, so the cast gives both pointers the type const
    // Font*.
    for (const Font* later : {stock, static_cast<const Font*>(on_first_use.get())}) {
        EXPECT_EQ(later->file(), at_once->file());
        EXPECT_EQ(later->metrics().height, at_once->metrics().height);
        EXPECT_EQ(later->metrics().ascent, at_once->metrics().ascent);
        EXPECT_EQ(later->text_extent("Axes 0.25"), at_once->text_extent("Axes 0.25"));
        EXPECT_EQ(later->abc_widths('g'), at_once->abc_widths('g'));
    }
    // One past the limit must be refused when the font is requested, even though its opening is
    // put off until first use.
    logical.height = Font::max_height + 1;
    EXPECT_EQ(Font::create_on_first_use(logical), nullptr);
}

TEST(Fonts, MetricsAndExtentsOfEachFaceAtSeveralSizes) {
    for (const char* face : faces) {
        // Starts again for each face. The sizes run from small to large, so each cell must be
        // strictly taller than the one before.
        int previous_height = 0;
        for (int size : {-10, -13, -16, -24, -40}) {
            SCOPED_TRACE(testing::Message() << face << " " << size);
            auto font = make_font(face, size);
            ASSERT_TRUE(font);
            TextMetrics m = font->metrics();
            EXPECT_EQ(m.height, m.ascent + m.descent);
            EXPECT_GT(m.ascent, m.descent);
            EXPECT_GT(m.descent, 0);
            // The size is negative, so the sum is the cell height less the em: a 19 pixel cell at
            // -16 has 3 pixels of leading. A cell of 15 would give -1, which is held at 0; the
            // next check allows a cell that one pixel short and no more.
            EXPECT_EQ(m.internal_leading, std::max(0, m.height + size)) << "height = em + leading";
            EXPECT_GE(m.height, -size - 1);
            EXPECT_GE(m.external_leading, 0);
            EXPECT_GT(m.average_char_width, 0);
            EXPECT_GE(m.max_char_width, m.average_char_width);
            EXPECT_GT(m.height, previous_height);
            previous_height = m.height;
            EXPECT_EQ(font->text_extent("").width, 0);
            EXPECT_EQ(font->text_extent("Wil0 xy").height, m.height);
        }
    }
}

// The measures callers lay text out by agree with the ink: a character's ink lies in the
// columns [a, a + b) from the pen point, the next character starts its advance further on,
// and the ink of a text ends within its extent (give or take the overhangs a and c).
TEST(Fonts, WidthsAgreeWithTheInk) {
    const std::string text = "Wil0 xyf";
    for (const char* face : faces) {
        for (bool italic : {false, true}) {
            SCOPED_TRACE(testing::Message() << face << (italic ? " italic" : ""));
            auto font = make_font(face, -20, 0, false, italic);
            // Starting 40 pixels in leaves room on the left for ink that hangs back before the pen
            // point.
            const int x0 = 40, y0 = 10;
            Surface all(400, 60), one(400, 60);
            for (Surface* s : {&all, &one}) {
                s->dc->select(font.get());
                s->dc->set_background_mode(BackgroundMode::Transparent);
            }
            all.dc->text_out({x0, y0}, text);
            int pen = x0;
            for (char c : text) {
                const AbcWidths abc = font->abc_widths(std::uint8_t(c));
                // With a = 1, b = 8 and c = 1 the advance is 10: from a pen at 40 the ink may fill
                // columns 41 to 48, and the next character starts at 50. A negative a or c lets
                // the ink reach past the advance on that side.
                EXPECT_EQ(abc.a + abc.b + abc.c, font->char_width(std::uint8_t(c)));
                one.bitmap->fill(paper);
                one.dc->text_out({pen, y0}, std::string_view(&c, 1));
                const Rect ink = one.marked_bounds();
                // A space leaves no ink to bound, yet it still moves the pen below.
                if (c != ' ') {
                    EXPECT_FALSE(ink.is_empty()) << c;
                    EXPECT_GE(ink.left, pen + abc.a) << c;
                    EXPECT_LE(ink.right, pen + abc.a + abc.b) << c;
                }
                pen += font->char_width(std::uint8_t(c));
            }
            const AbcWidths first = font->abc_widths(std::uint8_t(text.front()));
            const AbcWidths last = font->abc_widths(std::uint8_t(text.back()));
            const Rect ink = all.marked_bounds();
            EXPECT_GE(ink.left, x0 + first.a);
            // Subtracting c widens the limit when the last character overhangs: an extent of 80
            // with c = -2 lets the ink end at 40 + 80 + 2 = 122.
            EXPECT_LE(ink.right, x0 + font->text_extent(text).width - last.c);
            // The pen has added up the single advances, so this holds the extent to their plain
            // sum, with no adjustment between pairs of letters.
            EXPECT_EQ(x0 + font->text_extent(text).width, pen);
            for (Surface* s : {&all, &one}) s->dc->select(&DeviceContext::stock_font());
        }
    }
}

TEST(Fonts, FixedPitchFacesAreFixedAndPositiveHeightsAreCells) {
    for (const char* face : {"Courier New", "terminal"}) {
        auto font = make_font(face, -16);
        EXPECT_EQ(font->char_width('i'), font->char_width('W')) << face;
    }
    auto helvetica = make_font("Helvetica", -16);
    EXPECT_LT(helvetica->char_width('i'), helvetica->char_width('W'));
    for (int cell : {12, 20, 33}) {
        auto font = make_font("Times-Roman", cell);
        EXPECT_NEAR(font->metrics().height, cell, 1);
    }
    auto standard = make_font("Helvetica", 0);
    EXPECT_NEAR(standard->metrics().height, 16, 1);
}

TEST(Fonts, StylesAndSymbolsDrawDifferentGlyphs) {
    // Returns a copy of the marked pixels, because the surface they came from ends with the call.
    auto ink_of = [](Font& font, const std::string& text) {
        Surface s(200, 60);
        s.dc->select(&font);
        s.dc->set_background_mode(BackgroundMode::Transparent);
        s.dc->text_out({2, 2}, text);
        auto marked = s.marked();
        s.dc->select(&DeviceContext::stock_font());
        return marked;
    };
    auto plain = make_font("Times-Roman", -20);
    auto bold = make_font("Times-Roman", -20, 0, true);
    auto italic = make_font("Times-Roman", -20, 0, false, true);
    auto symbol = make_font("Symbol", -20);
    auto roman = ink_of(*plain, "abgd");
    EXPECT_FALSE(roman.empty());
    EXPECT_GT(ink_of(*bold, "abgd").size(), roman.size());
    EXPECT_NE(ink_of(*italic, "abgd"), roman);
    auto greek = ink_of(*symbol, "abgd");
    EXPECT_FALSE(greek.empty()) << "Latin letters give Greek in the symbol font";
    EXPECT_NE(greek, roman);
    // Equal requests share one sized face and its glyph cache.
    auto again = make_font("Times-Roman", -20);
    // Both fonts are alive here, so equal addresses can only mean one shared face.
    EXPECT_EQ(&again->face(), &plain->face());
}

// Callers copy a character's cell to the screen, so no ink may fall outside it.
TEST(Fonts, EveryCharacterInkStaysInsideTheCellRows) {
    for (const char* face : faces) {
        // One flag drives both styles, so the passes are regular and bold italic.
        for (bool bold : {false, true}) {
            auto font = make_font(face, -17, 0, bold, bold);
            const int height = font->metrics().height;
            // Leaves 20 rows above the cell and 20 below it, so ink that strays out of the cell
            // lands on the surface and is seen instead of being clipped.
            Surface s(60, 40 + height);
            s.dc->select(font.get());
            s.dc->set_background_mode(BackgroundMode::Transparent);
            for (int c = 0x20; c <= 0xFF; ++c) {
                s.bitmap->fill(paper);
                const char text[1] = {char(c)};
                s.dc->text_out({20, 20}, std::string_view(text, 1));
                Rect ink = s.marked_bounds();
                if (ink.is_empty()) continue;
                EXPECT_GE(ink.top, 20) << face << " char " << c;
                EXPECT_LE(ink.bottom, 20 + height) << face << " char " << c;
            }
            s.dc->select(&DeviceContext::stock_font());
        }
    }
}

// The four escapements turn the upright cell about the given point, pixel for pixel.
TEST(Text, EscapementsTurnTheCellAboutThePoint) {
    const std::string text = "Fy7";
    const Point at{60, 60};
    std::set<std::pair<int, int>> upright;
    // 0 has to come first: that pass fills `upright`, which the other three are compared with.
    for (int escapement : {0, 900, 1800, 2700}) {
        SCOPED_TRACE(escapement);
        auto font = make_font("Helvetica", -18, escapement);
        ASSERT_EQ(font->escapement(), escapement);
        Surface s(120, 120);
        s.dc->select(font.get());
        s.dc->set_background_mode(BackgroundMode::Transparent);
        s.dc->text_out(at, text);
        const Size cell = font->text_extent(text);
        std::set<std::pair<int, int>> turned_back;
        for (auto [x, y] : s.marked()) {
            int u, v;
            switch (escapement) {
            case 900:
                // Each case maps a pixel back to column u and row v of the upright cell. At 900
                // the text runs upwards, so pixel (63, 50) gives v = 63 - 60 = 3 and u = 60 - 1 -
                // 50 = 9. The -1 appears where an axis is reversed: the first pixel on that side
                // of the point is 59, and it must become 0.
                v = x - at.x, u = at.y - 1 - y;
                break;
            case 1800:
                u = at.x - 1 - x, v = at.y - 1 - y;
                break;
            case 2700:
                v = at.x - 1 - x, u = y - at.y;
                break;
            default:
                u = x - at.x, v = y - at.y;
                break;
            }
            // Glyphs may overhang the cell by up to 2 pixels along the line of text, but not
            // across it.
            EXPECT_GE(u, -2);
            EXPECT_LT(u, cell.width + 2);
            EXPECT_GE(v, 0);
            EXPECT_LT(v, cell.height);
            turned_back.insert({u, v});
        }
        if (escapement == 0) upright = turned_back;
        EXPECT_EQ(turned_back, upright);
        s.dc->select(&DeviceContext::stock_font());
    }
    // Without this, four drawings with no ink would agree and pass.
    EXPECT_FALSE(upright.empty());
    // Other escapements go to the nearest quarter turn.
    EXPECT_EQ(make_font("Helvetica", -18, 880)->escapement(), 900);
    // Negative angles wrap round the full turn of 3600: -900 + 3600 = 2700.
    EXPECT_EQ(make_font("Helvetica", -18, -900)->escapement(), 2700);
}

TEST(Text, OpaqueFillsTheCellAndInkIsTheTextColor) {
    auto font = make_font("Helvetica", -24, 0, true);
    Surface s(100, 40);
    s.dc->select(font.get());
    s.dc->set_background_color(rgb(0, 255, 0));
    s.dc->set_text_color(rgb(200, 0, 0));
    s.dc->text_out({5, 4}, "HIH");
    const Size cell = font->text_extent("HIH");
    // The background mode is left as the context has it, and the marked area must be exactly the
    // cell, from its corner at (5, 4).
    EXPECT_EQ(s.marked_bounds(), (Rect{5, 4, 5 + cell.width, 4 + cell.height}));
    bool full_ink = false;
    for (auto [x, y] : s.marked()) {
        Color c = s.at(x, y);
        // Neither colour has any blue, so no blend of the two along a glyph's edge may have any.
        EXPECT_EQ(blue(c), 0);
        full_ink |= c == rgb(200, 0, 0);
    }
    EXPECT_TRUE(full_ink) << "the stems of H are fully covered";
    s.dc->select(&DeviceContext::stock_font());
}

// At the largest sizes the glyphs outgrow their cache; those past it are drawn each time
// and must draw and measure as the cached ones do.
TEST(Text, HugeSizesDrawAndMeasurePastTheGlyphCache) {
    auto font = make_font("Times-Roman", -Font::max_height);
    ASSERT_TRUE(font);
    EXPECT_GE(font->metrics().height, Font::max_height);
    // Far smaller than the text, so most of what is drawn falls outside and is clipped.
    Surface s(300, 300);
    s.dc->select(font.get());
    s.dc->set_background_mode(BackgroundMode::Transparent);
    const std::string text = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // The baseline at y = 150, the ink of the A from x = 0.
    s.dc->text_out({-font->abc_widths('A').a, 150 - font->metrics().ascent}, text);
    EXPECT_FALSE(s.marked().empty());
    // 52 letters across more than 40000 pixels is over 769 each on average, so the extent must
    // count every letter, whether it was cached or not.
    EXPECT_GT(font->text_extent(text).width, 40000);
    // The last letters were drawn after the cache was full: each draws the same twice, and
    // its ink lies within its a and b columns. Their ink starts at x = 0 and the baseline
    // is at y = 150, through their bottom bars.
    for (char c : {'x', 'z'}) {
        const AbcWidths abc = font->abc_widths(std::uint8_t(c));
        // Starting at -a puts the first ink column at -a + a = 0, so the bounds below come to 0 on
        // the left and the smaller of 300 and b on the right.
        const int at = -abc.a, top = 150 - font->metrics().ascent;
        s.bitmap->fill(paper);
        s.dc->text_out({at, top}, std::string_view(&c, 1));
        const auto first = s.marked();
        s.bitmap->fill(paper);
        s.dc->text_out({at, top}, std::string_view(&c, 1));
        EXPECT_FALSE(first.empty()) << c;
        EXPECT_EQ(s.marked(), first) << c;
        EXPECT_GE(s.marked_bounds().left, std::max(0, at + abc.a)) << c;
        EXPECT_LE(s.marked_bounds().right, std::min(300, at + abc.a + abc.b)) << c;
    }
    s.dc->select(&DeviceContext::stock_font());
}

TEST(Text, ClipsAtTheEdgesAndFarAway) {
    auto font = make_font("terminal", -16);
    // From -30000 the 300 letters would need to advance 100 pixels each to reach the surface. The
    // points at the ends of the int32 range check that adding the text's width or height does not
    // wrap round and bring it back into view.
    for (Point at : {Point{-30000, 5}, Point{30000, 5}, Point{5, -32768}, Point{INT32_MAX, 0},
                     Point{INT32_MIN, INT32_MIN}}) {
        Surface s(50, 30);
        s.dc->select(font.get());
        s.dc->text_out(at, std::string(300, 'W'));
        EXPECT_TRUE(s.marked().empty());
        s.dc->select(&DeviceContext::stock_font());
    }
    Surface s(50, 30);
    s.dc->select(font.get());
    s.dc->set_background_mode(BackgroundMode::Transparent);
    // Here the cell is only cut by the left and top edges, so the part that remains must still be
    // drawn.
    s.dc->text_out({-4, -6}, "WWWWWWWWWW");
    EXPECT_FALSE(s.marked().empty());
    s.dc->select(&DeviceContext::stock_font());
}

// The blank font (the stock font where no font is installed) measures and draws nothing
// but keeps a usable cell, transparent or opaque.
TEST(Text, BlankFontDrawsNothingButHasACell) {
    LogicalFont logical;
    logical.escapement = 900;
    auto font = Font::create_blank(logical);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->escapement(), 900);
    EXPECT_GT(font->metrics().height, 0);
    EXPECT_GT(font->metrics().average_char_width, 0);
    EXPECT_EQ(font->text_extent("Wide text").width, 0);
    EXPECT_EQ(font->char_width('W'), 0);
    EXPECT_EQ(font->abc_widths('W'), (AbcWidths{0, 0, 0}));
    // The opaque pass matters because the background fill is as wide as the text, and that width
    // is 0, so it too must mark nothing.
    for (auto mode : {BackgroundMode::Transparent, BackgroundMode::Opaque}) {
        Surface s(50, 30);
        s.dc->select(font.get());
        s.dc->set_background_mode(mode);
        s.dc->text_out({5, 5}, "WWW");
        EXPECT_TRUE(s.marked().empty());
        s.dc->select(&DeviceContext::stock_font());
    }
}

} // namespace
} // namespace fenwin::test
