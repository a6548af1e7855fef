// Pixel primitives and images through the exports, read back from the window and the
// memory bitmaps.

#include "graph_fixture.h"

#include <string>

namespace fenplot::testing {
namespace {

using Primitives = GraphTest;

// Both ends of a shape are included: a line from 3 to 12 sets 10 pixels, and a rectangle from 10
// to 20 has sides of 11, giving 11 * 11 = 121 filled and 4 * 11 - 4 = 40 as an outline. A count of
// -1 stands for a shape whose exact number is left open.
TEST_F(Primitives, ShapesSetExactlyTheirPixels) {
    VZGRAPH graph = open(40, 40, 2);
    ASSERT_NE(graph, nullptr);
    struct Case {
        const char* name;
        void (*draw)(VZGRAPH);
        int pixels;
    } cases[] = {
        {"line to itself", [](VZGRAPH g) { VZGPLINE(g, 0, 0, 0, 0); }, 1},
        {"line with both ends", [](VZGRAPH g) { VZGPLINE(g, 3, 4, 12, 4); }, 10},
        {"fill 0..9", [](VZGRAPH g) { VZGPFILL(g, 0, 0, 9, 9, red, 1); }, 100},
        {"fill in write mode 0", [](VZGRAPH g) { VZGPFILL(g, 0, 0, 9, 9, red, 0); }, 0},
        {"fill in write mode 6", [](VZGRAPH g) { VZGPFILL(g, 0, 0, 9, 9, red, 6); }, 0},
        {"rectangle outline", [](VZGRAPH g) { VZGPRECTANGLE(g, 10, 10, 20, 20, 0); }, 40},
        {"filled rectangle", [](VZGRAPH g) { VZGPRECTANGLE(g, 10, 10, 20, 20, 1); }, 121},
        {"filled circle of radius 0", [](VZGRAPH g) { VZGPCIRCLE(g, 5, 5, 0, 1); }, 1},
        {"pixel", [](VZGRAPH g) { VZGPPIXEL(g, 39, 39); }, 1},
        {"colour pixel", [](VZGRAPH g) { VZGPCOLORPIXEL(g, 0, 39, red); }, 1},
        {"filled triangle",
         [](VZGRAPH g) {
             // Points are x, y pairs, so six values make the three corners (0, 0), (10, 0) and (0,
             // 10).
             const int16_t points[] = {0, 0, 10, 0, 0, 10};
             VZGPPOLY(g, 3, points, 1);
         },
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing and setting the pen again makes each case independent of the one before, so the
        // red pixels counted are its own.
        VZCLEARWINDOW(graph);
        VZPEN(graph, red, 1, 1);
        c.draw(graph);
        int on_window = count_shown(graph, red, 40, 40);
        if (c.pixels >= 0)
            EXPECT_EQ(on_window, c.pixels);
        else
            EXPECT_GT(on_window, 40);
        EXPECT_EQ(count_held(graph, 1, red, 40, 40), on_window) << "window and bitmap agree";
    }
    VZCLOSEGRAPH(graph);
}

TEST_F(Primitives, FillLeavesPenBrushAndWriteModeAlone) {
    VZGRAPH graph = open(20, 20, 4);
    ASSERT_NE(graph, nullptr);
    VZPEN(graph, red, 1, 1);
    VZWRITEMODE(graph, 5);
    // The fill brings its own colour and write mode. Both differ from the graph's settings, so
    // anything it failed to put back would show below.
    VZGPFILL(graph, 0, 0, 9, 9, white, 1);
    EXPECT_EQ(record(graph).write_mode, core::WriteMode::Xor);
    // The record holds the setting and the surface holds what is really in force when drawing; the
    // two can drift apart, so both are checked.
    EXPECT_EQ(record(graph).surfaces[1]->raster_mode(), fenwin::RasterMode::Xor);
    EXPECT_EQ(record(graph).surfaces[1]->pen().color(), red);
    VZCLOSEGRAPH(graph);
}

TEST_F(Primitives, XorTwiceRestoresThePicture) {
    VZGRAPH graph = open(30, 30, 4);
    ASSERT_NE(graph, nullptr);
    // Paints only columns 0 to 14, so the areas combined below lie across the edge between red and
    // background and both colours have to come back.
    VZGPFILL(graph, 0, 0, 14, 29, red, 1);
    auto before = std::vector<fenwin::Color>();
    // Walks the picture row by row: i = 31 is column 1 of row 1. The final loop uses the same
    // order.
    for (int i = 0; i < 30 * 30; ++i) before.push_back(held(graph, 1, i % 30, i / 30));
    VZGPFILL(graph, 5, 5, 24, 24, white, 5);
    // 0x0000FF ^ 0xFFFFFF is 0xFFFF00. This proves that the first fill changed the picture, since
    // two fills that did nothing would restore it too.
    EXPECT_EQ(held(graph, 1, 10, 10), red ^ white);
    VZGPFILL(graph, 5, 5, 24, 24, white, 5);

    VZGRAPH images = graph;
    VZIMAGE image = VZGETIMAGE(images, 0, 0, 9, 9);
    ASSERT_NE(image, nullptr);
    // The same rule for images: mode 5 combines the pixels by exclusive or, so the second put
    // cancels the first.
    VZPUTIMAGE(graph, 10, 3, image, 5);
    VZPUTIMAGE(graph, 10, 3, image, 5);
    VZCLEARIMAGE(image);
    for (int i = 0; i < 30 * 30; ++i)
        ASSERT_EQ(held(graph, 1, i % 30, i / 30), before[std::size_t(i)]) << i;
    VZCLOSEGRAPH(graph);
}

TEST_F(Primitives, ImagesCaptureThePrimaryTargetAndPutWithEachMode) {
    VZGRAPH graph = open(40, 40, 3);
    ASSERT_NE(graph, nullptr);
    VZGPFILL(graph, 0, 0, 4, 4, red, 1); // not dispatched
    // The fill has so far reached only the drawing bitmap, so red in this image proves that it is
    // read from there and not from the window.
    VZIMAGE image = VZGETIMAGE(graph, 0, 0, 4, 4);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(VZGETIMAGE(graph, 4, 0, 0, 4), nullptr) << "inverted rectangle";
    struct Case {
        int mode;
        fenwin::Color background;
        fenwin::Color result;
    } cases[] = {
        {1, white, red},         {2, black, red ^ 0xFFFFFF},
        {3, white, red},         {4, 0x00FF00, red | 0x00FF00},
        {5, white, red ^ white}, {0, white, white}, // unknown modes change nothing
        {6, white, white},
    };
    // The background is painted afresh for each mode, so no result builds on the last. Mode 2 on
    // black gives 0xFFFF00, the inverse of red, where exclusive or would give red itself; mode 4
    // joins 0x0000FF and 0x00FF00 to 0x00FFFF.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        VZGPFILL(graph, 20, 20, 24, 24, c.background, 1);
        VZPUTIMAGE(graph, 20, 20, image, std::int16_t(c.mode));
        EXPECT_EQ(held(graph, 1, 22, 22), c.result);
    }
    VZPUTIMAGE(graph, 20, 20, nullptr, 1);
    VZCLEARIMAGE(image);
    VZCLEARIMAGE(nullptr);
    VZCLOSEGRAPH(graph);
}

TEST_F(Primitives, AutoRedrawDrawsOnBothBackgroundOnlyOnDispatch) {
    VZGRAPH autoredraw = open(20, 20, 2);
    VZGRAPH background = open(20, 20, 3, 30, 0);
    ASSERT_NE(autoredraw, nullptr);
    ASSERT_NE(background, nullptr);
    // Both graphs get the same calls, so the different results below come from their modes alone.
    for (VZGRAPH graph : {autoredraw, background}) {
        VZPEN(graph, red, 1, 1);
        VZGPLINE(graph, 0, 10, 19, 10);
    }
    EXPECT_EQ(shown(autoredraw, 5, 10), red);
    EXPECT_EQ(held(autoredraw, 1, 5, 10), red);
    EXPECT_EQ(shown(background, 5, 10), black);
    VZDISPATCHTOWINDOW(background);
    EXPECT_EQ(shown(background, 5, 10), red);
    VZCLOSEGRAPH(autoredraw);
    VZCLOSEGRAPH(background);
}

TEST_F(Primitives, PenStyleNoneStillFillsInThePenColor) {
    VZGRAPH graph = open(30, 30, 4);
    ASSERT_NE(graph, nullptr);
    VZPEN(graph, red, 4, 1);
    VZGPLINE(graph, 0, 0, 29, 0);
    EXPECT_EQ(count_held(graph, 1, red, 30, 30), 0);
    // Columns and rows 5 to 14 make 10 * 10 = 100 pixels. All are red, so the edge that gets no
    // line is still part of the fill.
    VZGPRECTANGLE(graph, 5, 5, 14, 14, 1);
    EXPECT_EQ(count_held(graph, 1, red, 30, 30), 100);
    VZPEN(graph, white, 6, 1); // unknown style: ignored
    // The call also asked for white; the old colour shows that an unknown style refuses the whole
    // call, not just the style.
    EXPECT_EQ(record(graph).pen.color, red);
    VZCLOSEGRAPH(graph);
}

// Most calls here have no result to check: they pass if they return, whatever the extreme corners,
// sizes and counts do to the arithmetic behind them.
TEST_F(Primitives, CoordinatesAnywhereInTheSixteenBitRange) {
    VZGRAPH graph = open(20, 20, 2);
    ASSERT_NE(graph, nullptr);
    const int16_t lo = -32768, hi = 32767;
    VZGPLINE(graph, lo, lo, hi, hi);
    VZGPLINE(graph, hi, lo, lo, hi);
    VZGPFILL(graph, lo, lo, hi, hi, red, 1);
    VZGPRECTANGLE(graph, lo, lo, hi, hi, 0);
    VZGPRECTANGLE(graph, hi, hi, lo, lo, 1);
    // A negative radius whose magnitude, 32768, does not fit in 16 bits.
    VZGPCIRCLE(graph, 0, 0, lo, 1);
    VZGPCIRCLE(graph, hi, hi, hi, 0);
    VZGPPIXEL(graph, lo, hi);
    const int16_t points[] = {lo, lo, hi, lo, hi, hi, lo, hi};
    VZGPPOLY(graph, 4, points, 1);
    VZGPPOLY(graph, 4, points, 0);
    // Counts of zero and below, and a null point array, must end the call before a point is read.
    VZGPPOLY(graph, 0, points, 1);
    VZGPPOLY(graph, -5, points, 1);
    VZGPPOLY(graph, 3, nullptr, 1);
    VZGPTEXT(graph, hi, hi, "far away");
    VZGPTEXT(graph, lo, lo, "far away");
    VZSCROLLRECT(graph, lo, lo, hi, hi, hi, lo);
    VZDISPATCHTORECT(graph, lo, lo, hi, hi);
    VZREDRAWTORECT(graph, lo, lo, hi, hi);
    EXPECT_EQ(VZGETIMAGE(graph, lo, lo, hi, hi), nullptr) << "too large for a bitmap";
    // One pixel far outside the window. Its size is fine for a bitmap, so unlike the request above
    // it must succeed.
    VZIMAGE image = VZGETIMAGE(graph, hi, hi, hi, hi);
    ASSERT_NE(image, nullptr);
    VZPUTIMAGE(graph, lo, lo, image, 5);
    VZCLEARIMAGE(image);
    VZCLOSEGRAPH(graph);
}

// An inclusive end of 32767 becomes 32768 when one is added, and lo to hi spans 65535; both
// overflow 16 signed bits. Only the visible part counts: a fill from 10 covers 30 * 30 = 900
// pixels, a rectangle from 5 covers 35 * 35 = 1225, and the outline ending at 9 shows two edges of
// 10 sharing a corner, 19.
TEST_F(Primitives, FarEndsDoNotWrapAround) {
    VZGRAPH graph = open(40, 40, 2);
    ASSERT_NE(graph, nullptr);
    const int16_t lo = -32768, hi = 32767;
    // Both corners of the visible part must be coloured, besides the exact count.
    struct Case {
        const char* name;
        void (*draw)(VZGRAPH);
        int pixels;
        int first_x, first_y, last_x, last_y;
    } cases[] = {
        {"fill up to the top end", [](VZGRAPH g) { VZGPFILL(g, 10, 10, hi, hi, red, 1); }, 900, 10,
         10, 39, 39},
        {"filled rectangle up to the top end", [](VZGRAPH g) { VZGPRECTANGLE(g, 5, 5, hi, hi, 1); },
         1225, 5, 5, 39, 39},
        {"outline from the bottom end", [](VZGRAPH g) { VZGPRECTANGLE(g, lo, lo, 9, 9, 0); }, 19, 9,
         0, 0, 9},
        {"row from end to end", [](VZGRAPH g) { VZGPLINE(g, lo, 5, hi, 5); }, 40, 0, 5, 39, 5},
        {"diagonal from corner to corner", [](VZGRAPH g) { VZGPLINE(g, lo, lo, hi, hi); }, 40, 0, 0,
         39, 39},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VZCLEARWINDOW(graph);
        VZPEN(graph, red, 1, 1);
        c.draw(graph);
        EXPECT_EQ(count_shown(graph, red, 40, 40), c.pixels);
        // The count alone could be met by pixels in the wrong place. These two points pin the
        // position; for the outline they are (9, 0) and (0, 9), where its edges leave the window.
        EXPECT_EQ(shown(graph, c.first_x, c.first_y), red);
        EXPECT_EQ(shown(graph, c.last_x, c.last_y), red);
        EXPECT_EQ(count_held(graph, 1, red, 40, 40), c.pixels) << "window and bitmap agree";
    }
    VZCLOSEGRAPH(graph);
}

} // namespace
} // namespace fenplot::testing
