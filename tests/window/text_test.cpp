// Fonts, cell metrics and text output with its text cursor, through the exports.

#include "graph_fixture.h"
#include "window/text.h"

#include <string>

namespace fenplot::testing {
namespace {

using Text = GraphTest;

// The tests drive the drawing calls on a real graph and then read back what they left behind: the
// font on the drawing surface, the cell size, the end-of-text position or the pixels themselves.
// Each test opens its own graph, stops if the handle is null, and closes it at the end. Settings
// such as font, colour and justification are made before the text that uses them. The expected
// geometry comes from window::text_advance, text_box and ascent; these take no graph, so they are
// called after the font they must match has been set.
const fenwin::Font& primary_font(VZGRAPH graph) {
    return GraphTest::record(graph).surfaces[core::drawing_bitmap]->font();
}

// Style 1 is plain, 2 bold, 3 italic and 4 both. Faces 0 and -7 are outside the named set and fall
// back to the same terminal font as face 3.
TEST_F(Text, FacesStylesAndSizesMakeTheirLogicalFonts) {
    VZGRAPH graph = open(100, 100, 4);
    ASSERT_NE(graph, nullptr);
    struct Case {
        int face, style;
        const char* name;
        int weight;
        bool italic;
    } cases[] = {
        {1, 1, "Times-Roman", 400, false}, {2, 2, "Helvetica", 700, false},
        {4, 3, "Symbol", 400, true},       {5, 4, "Courier New", 700, true},
        {3, 1, "terminal", 400, false},    {0, 1, "terminal", 400, false},
        {-7, 1, "terminal", 400, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VZFONT(graph, std::int16_t(c.face), std::int16_t(c.style), 12);
        const fenwin::LogicalFont& font = primary_font(graph).logical();
        EXPECT_EQ(font.face_name, c.name);
        EXPECT_EQ(font.weight, c.weight);
        EXPECT_EQ(font.italic, c.italic);
        EXPECT_EQ(font.height, -16); // 12 points at 96 pixels per inch
    }
    // The loop ended on a terminal face, so this covers the ordinary charset before face 4
    // switches to the symbol one.
    EXPECT_EQ(primary_font(graph).logical().charset, fenwin::Charset::Ansi);
    VZFONT(graph, 4, 1, 12);
    EXPECT_EQ(primary_font(graph).logical().charset, fenwin::Charset::Symbol);

    VZFONT(graph, 2, 1, -12);
    EXPECT_EQ(primary_font(graph).logical().height, -16) << "the sign of the size is ignored";
    VZFONT(graph, 2, 1, 0);
    EXPECT_EQ(primary_font(graph).logical().height, 0) << "the platform's default height";
    VZFONT(graph, 2, 1, 750); // exactly 1000 pixels
    EXPECT_EQ(primary_font(graph).logical().height, -1000);
    VZFONT(graph, 1, 1, 751); // above 1000 pixels: ignored
    // The rejected call asked for face 1, so finding face 2's name shows that the whole request
    // was dropped, not just its size.
    EXPECT_EQ(primary_font(graph).logical().face_name, "Helvetica");
    VZFONT2(graph, 2, 1, 10, 9); // orientation out of range becomes 1
    EXPECT_EQ(primary_font(graph).logical().escapement, 0);
    EXPECT_EQ(record(graph).font.orientation, 1);
    VZCLOSEGRAPH(graph);
}

TEST_F(Text, CellMetricsFollowTheFontAndItsOrientation) {
    VZGRAPH graph = open(100, 100, 4);
    ASSERT_NE(graph, nullptr);
    VZFONT2(graph, 2, 1, 12, 1);
    fenwin::Size zero = record(graph).surfaces[1]->text_extent("0");
    fenwin::TextMetrics metrics = record(graph).surfaces[1]->text_metrics();
    EXPECT_EQ(VZCELLWIDTH(graph), zero.width);
    EXPECT_EQ(VZCELLHEIGHT(graph), metrics.height + metrics.external_leading);
    VZFONT2(graph, 2, 1, 12, 2);
    // With orientation 2 the cell width comes from the height of the extent of "0", not from its
    // width as in orientation 1.
    EXPECT_EQ(VZCELLWIDTH(graph), record(graph).surfaces[1]->text_extent("0").height);
    VZFONT2(graph, 2, 1, 24, 1);
    // metrics still holds the values of the 12 point font, so a cell height left over from before
    // could not be told apart without the larger size.
    EXPECT_GT(VZCELLHEIGHT(graph), metrics.height) << "recomputed for the new font";
    VZCLOSEGRAPH(graph);
}

// Where the text cursor ends for each orientation and justification: the text runs from
// the point (1), ends at it (2) or is centred on it (3).
TEST_F(Text, TextCursorAfterOutput) {
    VZGRAPH graph = open(300, 300, 4);
    ASSERT_NE(graph, nullptr);
    const int x = 150, y = 150;
    for (int orientation = 1; orientation <= 4; ++orientation) {
        for (int justification = 1; justification <= 3; ++justification) {
            SCOPED_TRACE(::testing::Message()
                         << "orientation " << orientation << " justification " << justification);
            VZFONT2(graph, 2, 1, 12, std::int16_t(orientation));
            VZTEXTJUSTIFIED(graph, std::int16_t(justification));
            VZGPTEXT(graph, x, y, "Hello");
            const int length = window::text_advance("Hello");
            ASSERT_GT(length, 0);
            // Signed distance moved along the writing direction.
            int moved = justification == 1 ? length : justification == 2 ? 0 : length - length / 2;
            // A centred text starts length / 2 before the point, rounded down, and then advances
            // its full length. With length 11 it starts 5 before and ends 6 past the point.
            int end_x = x, end_y = y;
            // y grows downwards, so orientation 2 writes up the screen and subtracts, while 4
            // writes down and adds. The other coordinate stays at the starting point.
            switch (orientation) {
            case 1:
                end_x = x + moved;
                break;
            case 2:
                end_y = y - moved;
                break;
            case 3:
                end_x = x - moved;
                break;
            case 4:
                end_y = y + moved;
                break;
            }
            EXPECT_EQ(VZENDTEXTX(graph), end_x);
            EXPECT_EQ(VZENDTEXTY(graph), end_y);
            // The setter returns the justification in force before the call. The 1 passed here
            // does no harm, because the next pass sets its own value before drawing.
            EXPECT_EQ(VZTEXTJUSTIFIED(graph, 1), justification) << "kept through the output";
        }
    }
    VZCLOSEGRAPH(graph);
}

// The ink of a right-justified text lies in its box: for orientation 2 in the rows
// y + 1 to y + L below the point.
TEST_F(Text, InkLiesInTheTextBox) {
    VZGRAPH graph = open(200, 200, 4);
    ASSERT_NE(graph, nullptr);
    for (int orientation = 1; orientation <= 4; ++orientation) {
        SCOPED_TRACE(orientation);
        // Ink from the previous orientation would otherwise be counted as lying outside the new
        // box.
        VZCLEARWINDOW(graph);
        VZTEXTCOLOR(graph, white);
        VZFONT2(graph, 2, 1, 14, std::int16_t(orientation));
        VZTEXTJUSTIFIED(graph, 2);
        VZGPTEXT(graph, 100, 100, "Hill");
        const int length = window::text_advance("Hill");
        window::TextBox box =
            window::text_box(100, 100, length, orientation, core::Justification::End,
                             VZCELLHEIGHT(graph), window::ascent());
        if (orientation == 2) {
            EXPECT_EQ(box.top, 101);
            EXPECT_EQ(box.bottom, 100 + length);
        }
        int inside = 0, outside = 0;
        for (int py = 0; py < 200; ++py)
            for (int px = 0; px < 200; ++px) {
                // Any pixel that is not black counts as ink, whatever its shade, so blended edges
                // must stay in the box too.
                if (held(graph, 1, px, py) == black) continue;
                bool in = px >= box.left && px <= box.right && py >= box.top && py <= box.bottom;
                (in ? inside : outside)++;
            }
        // Without this lower limit, a text that drew nothing would pass the check on outside.
        EXPECT_GT(inside, 20);
        EXPECT_EQ(outside, 0);
    }
    VZCLOSEGRAPH(graph);
}

TEST_F(Text, TextOutsideTheWindowDrawsNothingButMovesTheCursor) {
    VZGRAPH graph = open(100, 100, 4);
    ASSERT_NE(graph, nullptr);
    VZTEXTCOLOR(graph, white);
    VZGPTEXT(graph, -1000, 50, "abc");
    EXPECT_EQ(VZENDTEXTX(graph), -1000 + window::text_advance("abc"));
    VZGPTEXT(graph, 10, 5000, "abc");
    // One count covers both texts, the one left of the window and the one below it.
    EXPECT_EQ(count_held(graph, 1, white, 100, 100), 0);
    VZGPTEXT(graph, 10, 50, nullptr);
    // The 5000 is left from the previous output; a moved cursor would give 50.
    EXPECT_EQ(VZENDTEXTY(graph), 5000) << "a NULL text changes nothing";
    VZCLOSEGRAPH(graph);
}

TEST_F(Text, LongTextIsCutTo255Characters) {
    VZGRAPH graph = open(100, 100, 4);
    ASSERT_NE(graph, nullptr);
    VZFONT(graph, 5, 1, 8);
    VZGPTEXT(graph, 0, 50, std::string(255, 'm').c_str());
    int end_255 = VZENDTEXTX(graph);
    VZGPTEXT(graph, 0, 50, std::string(300, 'm').c_str());
    // Both texts start at x = 0 in the same font, so equal end positions mean equal drawn lengths.
    EXPECT_EQ(VZENDTEXTX(graph), end_255);
    // An average advance above one pixel per character rules out two equal ends from a cursor that
    // never moved.
    EXPECT_GT(end_255, 255);
    VZCLOSEGRAPH(graph);
}

TEST_F(Text, AutoRedrawTextReachesTheWindowAtOnce) {
    VZGRAPH graph = open(100, 60, 2);
    ASSERT_NE(graph, nullptr);
    VZTEXTCOLOR(graph, white);
    VZFONT(graph, 2, 2, 16);
    VZGPTEXT(graph, 5, 40, "Wave");
    int in_bitmap = count_held(graph, 1, white, 100, 60);
    EXPECT_GT(in_bitmap, 10);
    // Nothing is called between the output and this count to bring the window up to date, so the
    // output itself must have reached both places.
    EXPECT_EQ(count_shown(graph, white, 100, 60), in_bitmap);
    VZCLOSEGRAPH(graph);
}

} // namespace
} // namespace fenplot::testing
