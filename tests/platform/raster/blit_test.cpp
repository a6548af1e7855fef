/*
 * Checks block copies and scrolling on small in-memory surfaces, comparing pixels and reported
 * regions with values worked out by hand. Copies between two surfaces start from flat colours, so
 * the changed pixels can simply be counted. Where pixels move within one surface, each starts with
 * a colour made from its own coordinates, which reveals where it came from.
 */
#include "raster_fixture.h"

namespace fenwin::test {
namespace {

TEST(BitBlt, OperationsOnPixelValues) {
    const Color d = rgb(0xF0, 0x0F, 0x55), src = rgb(0x3C, 0xFF, 0x01);
    struct Case {
        BlitOp op;
        Color expected;
    } cases[] = {{SRCCOPY, src},
                 {NOTSRCCOPY, ~src & color_mask},
                 {SRCAND, d & src},
                 {SRCPAINT, d | src},
                 {SRCINVERT, d ^ src}};
    for (const Case& c : cases) {
        Surface to(6, 6, d), from(2, 2, src);
        // The 2 x 2 block covers (1, 1) to (2, 2), so (3, 3) is the first diagonal pixel that must
        // stay.
        to.dc->bit_blt({1, 1}, {2, 2}, *from.dc, {0, 0}, c.op);
        EXPECT_EQ(to.at(1, 1), c.expected);
        EXPECT_EQ(to.at(2, 2), c.expected);
        EXPECT_EQ(to.at(3, 3), d);
        EXPECT_EQ(to.marked(d).size(), 4u);
    }
}

// Cutting one surface shifts the other by the same amount. With a source x of -3 and width 4, only
// source column 0 exists, and it lands in column 3: 1 x 4 = 4 pixels. The extreme values would
// overflow 32 bits if position and size were simply added, as in INT32_MAX - 1 + 4. Empty and
// negative sizes copy nothing.
TEST(BitBlt, ClipsBothSurfacesAndNeverWraps) {
    struct Case {
        Point to;
        Size size;
        Point from;
        std::size_t copied;
        Rect where;
    } cases[] = {
        {{0, 0}, {4, 4}, {0, 0}, 16, {0, 0, 4, 4}},
        {{-2, -2}, {4, 4}, {0, 0}, 4, {0, 0, 2, 2}}, // off the destination's top left
        {{8, 8}, {4, 4}, {0, 0}, 4, {8, 8, 10, 10}}, // off its bottom right
        {{0, 0}, {4, 4}, {2, 2}, 4, {0, 0, 2, 2}},   // source runs out at 4 x 4
        {{0, 0}, {4, 4}, {-3, 0}, 4, {3, 0, 4, 4}},  // source starts left of its bitmap
        {{-30000, 0}, {30004, 4}, {-30000, 0}, 16, {0, 0, 4, 4}},
        {{0, 0}, {32767, 32767}, {-32768, -32768}, 0, {}}, // nothing of the source is in reach
        {{5, 5}, {0, 3}, {0, 0}, 0, {}},
        {{5, 5}, {-3, -3}, {0, 0}, 0, {}},
        {{INT32_MAX - 1, 0}, {4, 4}, {0, 0}, 0, {}},
        {{0, 0}, {4, 4}, {INT32_MIN, 0}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.to.x << "," << c.to.y << " from " << c.from.x);
        Surface to(10, 10), from(4, 4, ink);
        to.dc->bit_blt(c.to, c.size, *from.dc, c.from, SRCCOPY);
        EXPECT_EQ(to.marked().size(), c.copied);
        EXPECT_EQ(to.marked_bounds(), c.where);
    }
}

TEST(BitBlt, OverlappingCopyWithinOneSurface) {
    for (BlitOp op : {SRCCOPY, SRCINVERT}) {
        // The targets lie on both sides of the source corner (1, 1), so no single copying
        // direction suits them all. A pixel overwritten before it was read would show the wrong
        // coordinates.
        for (Point to : {Point{3, 2}, Point{1, 0}, Point{0, 0}, Point{2, 3}}) {
            Surface s(12, 12);
            for (int y = 0; y < 12; ++y)
                for (int x = 0; x < 12; ++x) s.bitmap->set_pixel(x, y, rgb(x, y, 0));
            s.dc->bit_blt(to, {6, 6}, *s.dc, {1, 1}, op);
            for (int y = 0; y < 6; ++y)
                for (int x = 0; x < 6; ++x) {
                    Color source = rgb(x + 1, y + 1, 0);
                    // What the target held before the call; xor has to combine with this and not
                    // with a pixel already written.
                    Color before = rgb(to.x + x, to.y + y, 0);
                    ASSERT_EQ(s.at(to.x + x, to.y + y), op == SRCCOPY ? source : (source ^ before));
                }
        }
    }
}

TEST(Scroll, MovesInsideTheRectangleAndReportsTheUncoveredPart) {
    struct Case {
        int dx, dy;
        Rect uncovered_bounds;
        std::int64_t uncovered_area;
    } cases[] = {
        {3, 0, {2, 2, 5, 10}, 24},   // right by 3 in the 8 x 8 rectangle (2,2)-(10,10)
        {0, -2, {2, 8, 10, 10}, 16}, // up by 2
        {2, 2, {2, 2, 10, 10}, 28},  // an L: 8*8 - 6*6
        {0, 0, {}, 0},
        {20, 0, {2, 2, 10, 10}, 64}, // moved out entirely
        {-70000, 70000, {2, 2, 10, 10}, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        Surface s(12, 12);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) s.bitmap->set_pixel(x, y, rgb(x, y, 7));
        // The rectangle excludes its right and bottom edges, so moving right by 3 uncovers columns
        // 2 to 4 over 8 rows: 24 pixels.
        Region uncovered = s.dc->scroll(c.dx, c.dy, {2, 2, 10, 10});
        EXPECT_EQ(uncovered.bounds(), c.uncovered_bounds);
        EXPECT_EQ(uncovered.area(), c.uncovered_area);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) {
                bool in_rect = x >= 2 && x < 10 && y >= 2 && y < 10;
                // Uncovered pixels keep their old contents; scroll reports them and leaves the
                // repainting to the caller.
                if (!in_rect || uncovered.contains({x, y}))
                    EXPECT_EQ(s.at(x, y), rgb(x, y, 7)) << x << "," << y;
                else
                    EXPECT_EQ(s.at(x, y), rgb(x - c.dx, y - c.dy, 7)) << x << "," << y;
            }
    }
}

// Moving down by 5 uncovers the top five rows, given both as a region and as its bounding box. The
// region is created empty by the caller, who also deletes it.
TEST(Scroll, HandleCallFillsTheUpdateRegionAndRect) {
    Surface s(20, 20);
    FwRegion update = CreateRectRgn(0, 0, 0, 0);
    Rect box;
    const Rect area{0, 0, 20, 20};
    EXPECT_TRUE(ScrollDC(s.dc.get(), 0, 5, &area, nullptr, update, &box));
    EXPECT_EQ(box, (Rect{0, 0, 20, 5}));
    EXPECT_EQ(update->bounds(), box);
    EXPECT_FALSE(ScrollDC(nullptr, 0, 5, &area, nullptr, update, &box));
    EXPECT_TRUE(DeleteObject(update));
}

} // namespace
} // namespace fenwin::test
