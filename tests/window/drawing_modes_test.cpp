// Drawing modes through the exports: where drawing goes, what a repaint restores, which
// modes a graph may switch to, and the sizes of its memory bitmaps.

#include "graph_fixture.h"
#include "window/surfaces.h"

namespace fenplot::testing {
namespace {

using DrawingModes = GraphTest;

// The creation sizes fit scaling both sides by sqrt((area + 80000) / area) and rounding: for 400 x
// 300 that is sqrt(200000 / 120000) = 1.291, which gives 516 x 387.
TEST(BitmapSize, CreationAndResizeRules) {
    struct Creation {
        int width, height, bitmap_width, bitmap_height;
    } creations[] = {
        {400, 300, 516, 387},
        {100, 100, 300, 300},
        {0, 0, 283, 283},     // taken as 1 x 1: f = sqrt(80001)
        {32767, 1, 32767, 2}, // capped at the 16-bit range
    };
    for (const Creation& c : creations) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        fenwin::Size size = window::creation_bitmap_size(c.width, c.height);
        EXPECT_EQ(size.width, c.bitmap_width);
        EXPECT_EQ(size.height, c.bitmap_height);
    }
    struct Resize {
        int width, height;
        bool remade;
        int bitmap_width, bitmap_height;
    } resizes[] = {
        {450, 340, false, 516, 387}, // 516 * 387 - 450 * 340 = 46692 spare pixels
        {600, 300, true, 663, 332},  // wider than the bitmap
        {200, 150, true, 306, 229},  // 169692 spare pixels > 80000
        {516, 387, false, 516, 387},
    };
    // An empty result means the bitmap is kept. The sizes of a remade one fit the same scaling
    // with 40000 in place of 80000: for 600 x 300, sqrt(220000 / 180000) = 1.1055, which gives 663
    // x 332.
    for (const Resize& r : resizes) {
        SCOPED_TRACE(::testing::Message() << r.width << " x " << r.height);
        auto size = window::resize_bitmap_size({516, 387}, r.width, r.height);
        ASSERT_EQ(size.has_value(), r.remade);
        if (size) {
            EXPECT_EQ(size->width, r.bitmap_width);
            EXPECT_EQ(size->height, r.bitmap_height);
        }
    }
}

// The steps share one graph, so each is judged against the bitmaps the step before it left: -200 x
// -150 meets 663 x 332, where 220116 - 30000 = 190116 spare pixels are too many.
TEST_F(DrawingModes, ResizeKeepsOrRemakesTheBitmapsAndClears) {
    VZGRAPH graph = open(400, 300, 3);
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(record(graph).bitmap_width, 516);
    EXPECT_EQ(record(graph).bitmap_height, 387);
    struct Step {
        int width, height, bitmap_width, bitmap_height;
        // Also true for the last step, whose remake fails: the mouse shape is reset even then.
        bool remade;
        int result;
    } steps[] = {
        {450, 340, 516, 387, false, 1},
        {600, 300, 663, 332, true, 1},
        {-200, -150, 306, 229, true, 1},
        {32767, 32767, 306, 229, true, 0}, // no bitmap that large: the old size stays
    };
    VZBACKCOLOR(graph, white);
    for (const Step& s : steps) {
        SCOPED_TRACE(::testing::Message() << s.width << " x " << s.height);
        // Shape 3 is a marker: a remake puts the shape back to 1, a kept bitmap leaves it at 3.
        VZSETMOUSESHAPE(graph, 3);
        // Red has to reach the window before the resize, or a missing clear would go unnoticed.
        VZGPFILL(graph, 0, 0, 50, 50, red, 1);
        VZDISPATCHTOWINDOW(graph);
        EXPECT_EQ(VZRESIZE(graph, 0, 0, std::int16_t(s.width), std::int16_t(s.height)), s.result);
        fenwin_pump();
        EXPECT_EQ(VZWINDOWWIDTH(graph), std::abs(s.width));
        EXPECT_EQ(VZWINDOWHEIGHT(graph), std::abs(s.height));
        EXPECT_EQ(record(graph).bitmap_width, s.bitmap_width);
        EXPECT_EQ(record(graph).bitmap_height, s.bitmap_height);
        // Read through the window's surface: a window too large to copy out whole.
        EXPECT_EQ(record(graph).surfaces[core::window_surface]->pixel({10, 10}), white)
            << "the window is cleared in the background colour";
        EXPECT_EQ(record(graph).mouse_shape, s.remade ? 1 : 3);
    }
    VZCLOSEGRAPH(graph);
}

TEST_F(DrawingModes, WhereDrawingGoesAndWhatARepaintRestores) {
    // For each mode: what the window shows right after drawing, after a dispatch, and
    // after a repaint that follows undispatched drawing.
    struct Case {
        std::uint16_t flags;
        bool shown_at_once;
        bool repaint_shows_undispatched;
        bool repaint_restores;
    } cases[] = {
        {1, true, false, false}, // Foreground: nothing to restore from
        {2, true, true, true},   // AutoRedraw
        {3, false, false, true}, // Background: the last dispatched picture
        {4, false, true, true},  // DelayRedraw: the drawing bitmap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        VZGRAPH graph = open(60, 40, c.flags);
        ASSERT_NE(graph, nullptr);
        VZPEN(graph, red, 1, 1);
        VZGPLINE(graph, 0, 5, 59, 5);
        EXPECT_EQ(shown(graph, 30, 5) == red, c.shown_at_once);
        // Foreground mode has no bitmap, so held() would return invalid_color here.
        if (c.flags != 1) {
            EXPECT_EQ(held(graph, 1, 30, 5), red) << "drawn into the bitmap";
        }
        VZDISPATCHTOWINDOW(graph);
        EXPECT_EQ(shown(graph, 30, 5), red);

        // Spoil the window directly, then draw without dispatching and repaint.
        fenwin::DeviceContext* window_dc = record(graph).surfaces[core::window_surface];
        // This goes straight to the window's surface, so the bitmaps still hold row 5 and only a
        // repaint that copies from them can bring it back.
        window_dc->fill_rect({0, 0, 60, 40}, white, fenwin::RasterMode::Copy);
        VZGPLINE(graph, 0, 20, 59, 20);
        repaint(graph);
        // In mode 3 row 5 comes from the screen copy filled by the dispatch, while row 20 is only
        // in the drawing bitmap and stays hidden. Mode 4 repaints from the drawing bitmap, so both
        // rows appear.
        EXPECT_EQ(shown(graph, 30, 5), c.repaint_restores ? red : white);
        // Foreground drawing puts row 20 on the window at once, so seeing it there would say
        // nothing about the repaint.
        if (c.flags != 1) {
            EXPECT_EQ(shown(graph, 30, 20) == red, c.repaint_shows_undispatched);
        }
        VZCLOSEGRAPH(graph);
    }
}

// The result is the mode in force after the call. A graph opened in mode 2 or 4 has no screen
// copy, so asking for 3 leaves its own mode. One opened in mode 3 has both bitmaps and may take
// modes 1 to 4, and a Foreground graph stays at 1.
TEST_F(DrawingModes, ModeSwitchIsBoundedByTheBitmapsOfTheDefaultMode) {
    struct Case {
        std::uint16_t flags;
        int asked;
        int result;
    } cases
        [] =
            {
                {2, 3, 2}, {2, 4, 4}, {2, 1, 1}, {2, 0, 2}, {2, 5, 2}, {3, 1, 1},
                {3, 2, 2}, {3, 4, 4}, {3, 3, 3}, {4, 3, 4}, {4, 2, 2}, {1, 2, 1},
                {1, 4, 1}, {0, 2, 1}, {7, 3, 1}, // flags 0 and 7 open in Foreground mode
            };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "flags " << c.flags << " mode " << c.asked);
        VZGRAPH graph = open(50, 50, c.flags);
        ASSERT_NE(graph, nullptr);
        EXPECT_EQ(VZSETDRAWINGMODE(graph, std::int16_t(c.asked)), c.result);
        VZCLOSEGRAPH(graph);
    }
}

TEST_F(DrawingModes, RefusedModeStillResetsTheStyleAndClears) {
    VZGRAPH graph = open(50, 50, 2);
    ASSERT_NE(graph, nullptr);
    VZPEN(graph, red, 3, 2);
    VZBACKCOLOR(graph, white);
    VZWRITEMODE(graph, 5);
    VZGPFILL(graph, 0, 0, 49, 49, red, 1);
    // 0 and 5 lie just outside modes 1 to 4. The mode stays at 2, yet the pen, write mode and
    // background colour go back to their defaults, and window and bitmap are cleared to the reset
    // black, not to the white set above.
    for (int mode : {0, 5}) {
        EXPECT_EQ(VZSETDRAWINGMODE(graph, std::int16_t(mode)), 2);
        const core::GraphRecord& r = record(graph);
        EXPECT_EQ(r.pen.color, r.style.graph_color);
        EXPECT_EQ(r.pen.style, 1);
        EXPECT_EQ(r.write_mode, core::WriteMode::Copy);
        EXPECT_EQ(r.background_color, black);
        EXPECT_EQ(shown(graph, 25, 25), black);
        EXPECT_EQ(held(graph, 1, 25, 25), black);
    }
    VZCLOSEGRAPH(graph);
}

TEST_F(DrawingModes, DispatchToRectCopiesOnlyItsRectangle) {
    VZGRAPH graph = open(40, 40, 3);
    ASSERT_NE(graph, nullptr);
    VZGPFILL(graph, 0, 0, 39, 39, red, 1);
    VZDISPATCHTORECT(graph, 20, 0, 10, 39); // x2 < x1: nothing
    EXPECT_EQ(count_shown(graph, red, 40, 40), 0);
    // Both corners belong to the rectangle: 10 columns (10 to 19) by 5 rows (10 to 14) make 50
    // pixels.
    VZDISPATCHTORECT(graph, 10, 10, 19, 14);
    EXPECT_EQ(count_shown(graph, red, 40, 40), 50);
    EXPECT_EQ(count_held(graph, 2, red, 40, 40), 50) << "and to the screen copy";
    VZCLOSEGRAPH(graph);
}

TEST_F(DrawingModes, ScrollMovesThePictureAndFillsTheGapWithTheBackground) {
    VZGRAPH graph = open(40, 40, 2);
    ASSERT_NE(graph, nullptr);
    VZBACKCOLOR(graph, white);
    VZGPFILL(graph, 0, 0, 9, 9, red, 1);
    // The 20 x 20 area moves by (5, 5): red at (2, 2) lands on (7, 7), and the red corner (9, 9)
    // on (14, 14). Setting the background colour repaints nothing, so (10, 10) is still black when
    // it moves to (15, 15).
    VZSCROLLRECT(graph, 0, 0, 19, 19, 5, 5);
    // Window and drawing bitmap must scroll alike, so both are read. The unary plus turns each
    // lambda into a plain function pointer; without it the two would differ in type and could not
    // share one braced list.
    for (fenwin::Color (*read)(VZGRAPH, int, int) :
         {+[](VZGRAPH g, int x, int y) { return GraphTest::shown(g, x, y); },
          +[](VZGRAPH g, int x, int y) { return GraphTest::held(g, 1, x, y); }}) {
        EXPECT_EQ(read(graph, 2, 2), white); // uncovered
        EXPECT_EQ(read(graph, 7, 7), red);   // moved
        EXPECT_EQ(read(graph, 14, 14), red);
        EXPECT_EQ(read(graph, 15, 15), black); // the old background moved along
    }
    VZSCROLLRECT(graph, 10, 10, 5, 5, 1, 1); // inverted: nothing
    EXPECT_EQ(shown(graph, 7, 7), red);
    VZCLOSEGRAPH(graph);
}

} // namespace
} // namespace fenplot::testing
