// Device contexts on an external surface (a window's framebuffer): origin, clip, dirty
// tracking; object selection and the handle calls on bad input.

#include "raster_fixture.h"

#include <functional>

namespace fenwin::test {
namespace {

// The context shares the frame's pixels, so each drawing call is checked twice: through the
// frame's own pixels and through the dirty rectangle or change count the frame keeps.
TEST(SurfaceContext, DrawsAtItsOriginInsideItsClipOnly) {
    auto frame = Bitmap::create(40, 30);
    // Filling counts as a change too. The dirty rectangle is taken and dropped right after, or the
    // later check would see the whole 40 by 30 frame.
    frame->fill(paper);
    (void)frame->take_dirty_rect();
    auto dc = DeviceContext::create_for_surface(*frame, {10, 5});
    // Visible: two pieces of the child window, in device coordinates.
    Region clip;
    // Right and bottom edges are exclusive: the pieces are 10 by 10 and 5 by 10, 150 pixels in
    // all, with columns 20 to 24 as the gap between them.
    clip.unite(Rect{10, 5, 20, 15});
    clip.unite(Rect{25, 5, 30, 15});
    dc->set_device_clip(clip);

    // In device coordinates this is {-90, -95, 110, 105}, larger than the frame, so only the clip
    // decides what is inked.
    dc->fill_rect({-100, -100, 100, 100}, ink, RasterMode::Copy);
    // The dirty rectangle is one box around both pieces, so it takes in the gap as well, though no
    // pixel changed there.
    EXPECT_EQ(frame->dirty_rect(), (Rect{10, 5, 30, 15}));
    std::int64_t inked = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            if (frame->pixel(x, y) == ink) {
                ++inked;
                EXPECT_TRUE(clip.contains({x, y})) << x << "," << y;
            }
    // No inked pixel lies outside the clip, so an equal count also proves that no pixel of the
    // clip was missed.
    EXPECT_EQ(inked, clip.area());

    // Logical (0, 0) is device (10, 5); outside the clip nothing is read or written.
    EXPECT_EQ(dc->set_pixel({0, 0}, rgb(1, 1, 1)), rgb(1, 1, 1));
    EXPECT_EQ(frame->pixel(10, 5), rgb(1, 1, 1));
    EXPECT_EQ(dc->pixel({12, 0}), invalid_color); // device (22, 5): between the pieces
    EXPECT_EQ(dc->set_pixel({12, 0}, ink), invalid_color);

    // A memory context cannot take a surface; a surface context no bitmap.
    auto bitmap = Bitmap::create(4, 4);
    EXPECT_EQ(dc->select(bitmap.get()), nullptr);
    auto change = frame->change_count();
    // After this the context has no pixels to draw on. The change count, unlike a comparison of
    // pixels, would also show a write that left the colours as they were.
    dc->set_surface(nullptr, {0, 0});
    dc->fill_rect({0, 0, 40, 30}, ink, RasterMode::Copy); // draws nothing, no crash
    EXPECT_EQ(frame->change_count(), change);
}

// Every primitive through an origin and a clip of several pieces draws what it draws on a
// plain surface, shifted, and only inside the pieces.
TEST(SurfaceContext, PrimitivesMatchTheUnclippedDrawingInsideTheClip) {
    // The pieces cover 312, 96 and 160 pixels. The last one touches the first at y = 30 and starts
    // at x = 0, left of the origin.
    Region clip;
    clip.unite(Rect{8, 4, 20, 30});
    clip.unite(Rect{26, 10, 38, 18});
    clip.unite(Rect{0, 30, 40, 34});
    const Point origin{5, 3};
    // The pen and brush live only as long as this call, so the stock objects are selected again at
    // the end, before the two go out of scope.
    auto draw = [](DeviceContext& dc) {
        auto pen = Pen::create(PenStyle::DashDot, 1, rgb(200, 0, 0));
        auto brush = Brush::create_solid(rgb(0, 0, 200));
        dc.select(pen.get());
        dc.select(brush.get());
        // The line starts left of and above logical (0, 0), so part of it is cut off on both
        // surfaces. The dash pattern has to advance over the hidden part too, or the visible
        // dashes would not line up.
        dc.move_to({-3, -2});
        dc.line_to({37, 29});
        dc.line_to({2, 31});
        dc.ellipse({4, 2, 30, 25});
        const Point triangle[] = {{0, 28}, {34, 20}, {20, 6}};
        dc.polygon(triangle);
        dc.rectangle({18, 0, 40, 12});
        dc.select(&DeviceContext::stock_black_pen());
        dc.select(&DeviceContext::stock_white_brush());
    };
    Surface plain(60, 60);
    draw(*plain.dc);
    auto frame = Bitmap::create(60, 60);
    frame->fill(paper);
    auto dc = DeviceContext::create_for_surface(*frame, origin);
    dc->set_device_clip(clip);
    draw(*dc);
    int drawn = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) drawn += frame->pixel(x, y) != paper;
    // Guards against an empty comparison: if nothing were drawn on either surface, the loop below
    // could still pass.
    EXPECT_GT(drawn, 200);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) {
            if (x < origin.x || y < origin.y) continue; // left of logical 0: not on `plain`
            // Device (10, 10) is inside the first piece and is compared with (5, 7) on the plain
            // surface; device (22, 10) is in no piece and must still be paper.
            Color expected = clip.contains({x, y}) ? plain.at(x - origin.x, y - origin.y) : paper;
            ASSERT_EQ(frame->pixel(x, y), expected) << x << "," << y;
        }
}

// A backend presents only the dirty rectangle: it must hold every pixel a primitive changed.
TEST(SurfaceContext, DirtyRectangleHoldsEveryChange) {
    auto source = Bitmap::create(10, 10);
    source->fill(rgb(1, 2, 3));
    auto source_dc = DeviceContext::create_memory();
    source_dc->select(source.get());
    auto font = Font::create(LogicalFont{.height = -14, .face_name = "Helvetica"});
    // A stroke 4 wide reaches beyond the line between its end points, so a dirty rectangle built
    // from the end points alone would be too small.
    auto wide = Pen::create(PenStyle::Solid, 4, rgb(250, 0, 0));
    // std::function is needed because some of these lambdas capture the pen, the font or the
    // source context by reference; those must outlive the loop below.
    const std::function<void(DeviceContext&)> primitives[] = {
        [](DeviceContext& dc) {
            dc.move_to({3, 4}), dc.line_to({30, 17});
        },
        [&](DeviceContext& dc) {
            dc.select(wide.get()), dc.move_to({30, 2}), dc.line_to({5, 20});
        },
        [](DeviceContext& dc) {
            dc.rectangle({4, 4, 20, 14});
        },
        [](DeviceContext& dc) {
            dc.ellipse({2, 3, 33, 19});
        },
        [](DeviceContext& dc) {
            dc.arc({2, 3, 33, 19}, {0, 0}, {40, 0});
        },
        [](DeviceContext& dc) {
            const Point points[] = {{3, 3}, {30, 10}, {8, 18}};
            dc.polygon(points);
        },
        [](DeviceContext& dc) {
            dc.set_pixel({7, 7}, 0);
        },
        [&](DeviceContext& dc) {
            // Device (18, 9) to (28, 19) on the frame, filled from the one-coloured source bitmap.
            dc.bit_blt({12, 5}, {10, 10}, *source_dc, {0, 0}, SRCCOPY);
        },
        [&](DeviceContext& dc) {
            dc.select(font.get()), dc.text_out({2, 2}, "Wag");
        },
        [](DeviceContext& dc) {
            dc.fill_rect({0, 0, 5, 5}, rgb(1, 1, 1), RasterMode::Xor);
        },
        [](DeviceContext& dc) {
            (void)dc.scroll(0, 1, {-6, -4, 4, 20});
        },
    };
    int index = 0;
    for (const auto& draw : primitives) {
        // The index in the trace is the position in the array above, which tells which primitive
        // failed.
        SCOPED_TRACE(index++);
        auto frame = Bitmap::create(50, 30);
        frame->fill(paper);
        // Stripes, so that a scroll changes pixels.
        for (int y = 0; y < 30; y += 3) frame->set_pixel(0, y, ink);
        (void)frame->take_dirty_rect();
        // With this origin the scrolled rectangle {-6, -4, 4, 20} is device {0, 0, 10, 24}, which
        // includes the stripes in column 0.
        auto dc = DeviceContext::create_for_surface(*frame, {6, 4});
        draw(*dc);
        // Grows into the bounding box of the pixels that differ from the starting picture: ink in
        // column 0 on every third row, paper elsewhere.
        Rect changed;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 50; ++x)
                if (frame->pixel(x, y) != (x == 0 && y % 3 == 0 ? ink : paper))
                    changed = changed.united({x, y, x + 1, y + 1});
        // A primitive that changed nothing would pass the next check without testing anything.
        EXPECT_FALSE(changed.is_empty());
        // A union that adds nothing means the changes lie inside. The dirty rectangle may be
        // larger than needed, but not smaller.
        EXPECT_EQ(frame->dirty_rect().united(changed), frame->dirty_rect());
        // The wide pen and the font are shared by the whole test, while this context ends with the
        // pass, so neither is left selected in it.
        dc->select(&DeviceContext::stock_black_pen());
        dc->select(&DeviceContext::stock_font());
    }
    source_dc->select(&DeviceContext::stock_bitmap());
}

// Overlapping copies within one framebuffer through a clip of several pieces are staged:
// every destination pixel inside the clip takes the source pixel as it was before.
TEST(SurfaceContext, OverlappingBlitThroughSeveralPiecesReadsTheOldPicture) {
    // SRCCOPY depends on the source alone, SRCINVERT on the old destination as well, so a pixel
    // written twice shows up too.
    for (BlitOp op : {SRCCOPY, SRCINVERT}) {
        auto frame = Bitmap::create(40, 30);
        // Each pixel's colour holds its own coordinates, so a value read from the wrong place
        // cannot match by chance.
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) frame->set_pixel(x, y, rgb(x, y, 100));
        auto before = Bitmap::create(40, 30);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) before->set_pixel(x, y, frame->pixel(x, y));
        Region clip;
        clip.unite(Rect{0, 0, 12, 30});
        clip.unite(Rect{15, 5, 40, 12});
        clip.unite(Rect{20, 12, 30, 30});
        auto dc = DeviceContext::create_for_surface(*frame, {2, 1});
        dc->set_device_clip(clip);
        // The copy moves the picture right by 3 and down by 2 within the same pixels. Device (8,
        // 5) reads (5, 3), itself a destination, which would already hold the colour of (2, 1) if
        // pixels were copied in ascending order. The clip limits writing, not reading: (15, 7)
        // takes its colour from (12, 5), which is in no piece.
        dc->bit_blt({3, 2}, {30, 25}, *dc, {0, 0}, op);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                // Destination device (x, y) = logical (x - 2, y - 1); its source is logical
                // (x - 5, y - 3), device (x - 3, y - 2).
                bool written = clip.contains({x, y}) && x >= 5 && x < 35 && y >= 3 && y < 28;
                Color old = before->pixel(x, y);
                Color source = written ? before->pixel(x - 3, y - 2) : 0;
                // For SRCINVERT at (8, 5), old rgb(8, 5, 100) and source rgb(5, 3, 100) give
                // rgb(13, 6, 0).
                Color expected = !written ? old : op == SRCCOPY ? source : (old ^ source);
                ASSERT_EQ(frame->pixel(x, y), expected) << x << "," << y;
            }
    }
}

// Two contexts with different origins share one bitmap, so a position in each has to be turned
// into device coordinates before source and destination are compared.
TEST(SurfaceContext, BlitsBetweenWindowsOfOneFramebuffer) {
    auto frame = Bitmap::create(30, 10);
    frame->fill(paper);
    auto left = DeviceContext::create_for_surface(*frame, {0, 0});
    auto right = DeviceContext::create_for_surface(*frame, {15, 0});
    right->set_device_clip(Region(Rect{15, 0, 30, 10}));
    left->fill_rect({0, 0, 10, 10}, ink, RasterMode::Copy);
    // The 20 columns would end at device 35, but the clip stops them at 30. Source columns 0 to 9
    // are ink and land on 15 to 24; column 10 is paper and lands on 25.
    right->bit_blt({0, 0}, {20, 10}, *left, {0, 0}, SRCCOPY);
    EXPECT_EQ(frame->pixel(15, 5), ink);
    EXPECT_EQ(frame->pixel(24, 5), ink);
    EXPECT_EQ(frame->pixel(25, 5), paper);
}

TEST(Objects, SelectReturnsTheDisplacedObjectAndSelectedObjectsStay) {
    auto dc = DeviceContext::create_memory();
    FwPen pen = CreatePen(PenStyle::Dash, 2, rgb(1, 2, 3));
    FwBrush brush = CreateSolidBrush(rgb(4, 5, 6));
    FwBitmap bitmap = CreateCompatibleBitmap(dc.get(), 8, 8);
    ASSERT_TRUE(pen && brush && bitmap);

    // The displaced pen is kept because selecting it again is what frees the new pen for deletion
    // below.
    FwObject old_pen = SelectObject(dc.get(), pen);
    EXPECT_EQ(old_pen, &DeviceContext::stock_black_pen());
    EXPECT_EQ(SelectObject(dc.get(), brush), &DeviceContext::stock_white_brush());
    EXPECT_EQ(SelectObject(dc.get(), bitmap), &DeviceContext::stock_bitmap());
    EXPECT_FALSE(DeleteObject(pen)) << "selected objects are not deleted";
    // Now the created pen is the displaced one; it is selected nowhere, so the delete that failed
    // before succeeds.
    EXPECT_EQ(SelectObject(dc.get(), old_pen), pen);
    EXPECT_TRUE(DeleteObject(pen));

    // A bitmap is selected into one memory context at a time.
    FwDC other = CreateCompatibleDC(dc.get());
    // The bitmap is still selected in the first context, so the second refuses it with null and
    // the first keeps it.
    EXPECT_EQ(SelectObject(other, bitmap), nullptr);
    BitmapInfo info;
    EXPECT_TRUE(GetObject(bitmap, &info));
    EXPECT_EQ(info.width, 8);
    EXPECT_EQ(info.height, 8);
    EXPECT_TRUE(DeleteDC(other));

    // The brush and bitmap were not deselected by hand; they can be deleted only because the
    // context lets go of them as it ends.
    dc.reset(); // deselects
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteObject(GetStockObject(StockObject::BlackPen))) << "stock: a no-op";
    // Reads the stock pen after its deletion reported success, to show that the object is still
    // there.
    EXPECT_EQ(DeviceContext::stock_black_pen().color(), rgb(0, 0, 0));
}

TEST(Objects, SaverPutsTheStateBack) {
    Surface s(4, 4);
    auto pen = Pen::create(PenStyle::Dot, 1, rgb(9, 9, 9));
    s.dc->move_to({1, 2});
    {
        // The inner block ends the saver's life before the checks; the state is put back when it
        // goes out of scope.
        DeviceContextSaver saver(*s.dc);
        s.dc->select(pen.get());
        s.dc->set_raster_mode(RasterMode::Xor);
        s.dc->set_text_color(rgb(1, 1, 1));
        s.dc->move_to({3, 3});
    }
    EXPECT_EQ(&s.dc->pen(), &DeviceContext::stock_black_pen());
    // The pen must be released as well as replaced: a leftover count would mean it still passes
    // for selected.
    EXPECT_EQ(pen->selection_count(), 0);
    EXPECT_EQ(s.dc->raster_mode(), RasterMode::Copy);
    EXPECT_EQ(s.dc->text_color(), rgb(0, 0, 0));
    EXPECT_EQ(s.dc->current_position(), (Point{1, 2}));
}

TEST(Objects, BadInputComesBackNullAndNullHandlesDoNothing) {
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, 0, 10), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, 10, -1), nullptr);
    // The product matters here, not just the sides: 32767 by 32767 is 1,073,676,289 pixels.
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, 32767, 32767), nullptr);
    EXPECT_EQ(CreateDiscardableBitmap(nullptr, 100000, 1), nullptr);
    EXPECT_EQ(CreatePen(PenStyle::Solid, -1, 0), nullptr);
    EXPECT_EQ(CreatePen(PenStyle::Solid, 100000, 0), nullptr);
    LogicalFont huge;
    huge.height = -5000;
    EXPECT_EQ(CreateFontIndirect(&huge), nullptr);
    EXPECT_EQ(CreateFontIndirect(nullptr), nullptr);

    // With null handles each call returns the failure value of its own type: null, false, an empty
    // size or invalid_color.
    EXPECT_EQ(SelectObject(nullptr, nullptr), nullptr);
    EXPECT_FALSE(DeleteDC(nullptr));
    EXPECT_FALSE(DeleteObject(nullptr));
    EXPECT_FALSE(GetObject(nullptr, nullptr));
    EXPECT_FALSE(BitBlt(nullptr, 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
    EXPECT_FALSE(LineTo(nullptr, 1, 1));
    EXPECT_FALSE(Rectangle(nullptr, 0, 0, 1, 1));
    EXPECT_FALSE(Ellipse(nullptr, 0, 0, 1, 1));
    EXPECT_FALSE(Arc(nullptr, 0, 0, 1, 1, 0, 0, 0, 0));
    EXPECT_FALSE(PaintRgn(nullptr, nullptr));
    EXPECT_FALSE(TextOut(nullptr, 0, 0, "x", 1));
    EXPECT_FALSE(GetTextMetrics(nullptr, nullptr));
    EXPECT_EQ(GetTextExtent(nullptr, "abc", 3), (Size{0, 0}));
    EXPECT_EQ(GetPixel(nullptr, 0, 0), invalid_color);
    EXPECT_EQ(SetPixel(nullptr, 0, 0, 0), invalid_color);

    Surface s(8, 8);
    // From here the context is valid and the other arguments are bad: missing points or text, a
    // character range that runs backwards (65 to 64), and one that goes past 255.
    EXPECT_FALSE(Polygon(s.dc.get(), nullptr, 5));
    EXPECT_FALSE(Polyline(s.dc.get(), nullptr, 5));
    EXPECT_FALSE(TextOut(s.dc.get(), 0, 0, nullptr, 3));
    EXPECT_FALSE(GetCharABCWidths(s.dc.get(), 65, 64, nullptr));
    int widths[2];
    EXPECT_FALSE(GetCharWidth(s.dc.get(), 255, 256, widths));
    // None of the refused calls may have left a mark on the surface.
    EXPECT_TRUE(s.marked().empty());
    EXPECT_EQ(GetDeviceCaps(s.dc.get(), DeviceCap::LogPixelsY), 96);
    // The top byte is dropped and the three colour bytes stay as they are.
    EXPECT_EQ(GetNearestColor(s.dc.get(), 0xFF123456u), 0x123456u);
}

TEST(Regions, SetOperationsKeepRectanglesDisjoint) {
    Region a(Rect{0, 0, 10, 10});
    a.unite(Rect{5, 5, 15, 15});
    // The squares share the 5 by 5 corner, which counts once: 175.
    EXPECT_EQ(a.area(), 100 + 100 - 25);
    a.subtract(Rect{2, 2, 8, 8});
    EXPECT_EQ(a.area(), 175 - 36);
    Region b = a.intersected(Region(Rect{0, 0, 6, 6}));
    // The hole covers x and y from 2 up to 6 within this window, 16 of its 36 pixels, so 20
    // remain.
    EXPECT_EQ(b.area(), 36 - 16);
    std::int64_t sum = 0;
    for (const Rect& r : a.rects()) {
        sum += std::int64_t(r.width()) * r.height();
        // Pieces are told apart by address, so that a rectangle is not tested against itself.
        for (const Rect& other : a.rects())
            if (&r != &other) {
                EXPECT_FALSE(r.intersects(other));
            }
    }
    // Holds only if the pieces do not overlap and the reported area misses none of them.
    EXPECT_EQ(sum, a.area());
    // Filling the hole again must give the pixels of the first union, however the pieces are cut.
    EXPECT_TRUE(a.united(Region(Rect{2, 2, 8, 8}))
                    .same_pixels(Region(Rect{0, 0, 10, 10}).united(Region(Rect{5, 5, 15, 15}))));
    EXPECT_TRUE(Region(Rect{3, 3, 3, 9}).is_empty());
    Region everything(Rect{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX});
    // Each side is 2^32 - 1 long, and the product does not fit in 64 signed bits, so the area
    // stops at the largest value.
    EXPECT_EQ(everything.area(), INT64_MAX);
    // The width of 2^31 is one more than a 32-bit int can hold, yet the area must be exact: 2^31
    // times 2^30.
    EXPECT_EQ(Region(Rect{-(1 << 30), 0, 1 << 30, 1 << 30}).area(), std::int64_t(1) << 61);
    everything.subtract(Rect{0, 0, 10, 10});
    // A hole in the middle leaves four pieces around it, the fewest rectangles that can cover the
    // rest.
    EXPECT_EQ(everything.rects().size(), 4u);

    // Pieces that add up to a rectangle join back into one.
    Region strips;
    for (int y = 0; y < 40; ++y) strips.unite(Rect{0, y, 30, y + 1});
    strips.unite(Rect{30, 0, 50, 40});
    EXPECT_EQ(strips.rects().size(), 1u);
    EXPECT_EQ(strips.bounds(), (Rect{0, 0, 50, 40}));
    strips.subtract(Rect{10, 10, 20, 20});
    strips.unite(Rect{10, 10, 20, 20});
    // Refilling a hole need not restore the single rectangle, but the pieces must stay few and the
    // area exact.
    EXPECT_LE(strips.rects().size(), 3u);
    EXPECT_EQ(strips.area(), 50 * 40);
}

TEST(Png, SavesRgbAndReadsItBack) {
    Surface s(7, 3);
    s.bitmap->set_pixel(0, 0, rgb(255, 0, 0));
    s.bitmap->set_pixel(6, 2, rgb(1, 2, 250));
    const std::string path = testing::TempDir() + "fenwin_png_test.png";
    ASSERT_TRUE(save_png(*s.bitmap, path));
    auto back = load_png(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size(), (Size{7, 3}));
    EXPECT_EQ(back->pixel(0, 0), rgb(255, 0, 0));
    EXPECT_EQ(back->pixel(6, 2), rgb(1, 2, 250));
    // A pixel that was not set keeps the paper colour a new Surface starts with.
    EXPECT_EQ(back->pixel(3, 1), paper);
    std::remove(path.c_str());
    // Failures are reported by the return value: a path that cannot be written, a missing file,
    // and a file that exists but is not a PNG.
    EXPECT_FALSE(save_png(*s.bitmap, "/nonexistent-directory/x.png"));
    EXPECT_EQ(load_png("/nonexistent-directory/x.png"), nullptr);
    EXPECT_EQ(load_png(FENPLOT_SOURCE_DIR "/CMakeLists.txt"), nullptr);
}

// Up to 256 colours go through a palette, more as RGB rows: both read back exactly.
TEST(Png, EveryColorCountReadsBackExactly) {
    // 255, 256 and 257 lie around the palette limit; with 4000 each of the 80 by 50 pixels has its
    // own number.
    for (int colors : {1, 255, 256, 257, 4000}) {
        SCOPED_TRACE(colors);
        Surface s(80, 50);
        for (int i = 0; i < 80 * 50; ++i) {
            const int c = i % colors;
            // The part of c above its low byte goes into green, so colours past 256 stay distinct:
            // 1 gives (1, 0, 254) and 257 gives (1, 37, 254).
            s.bitmap->set_pixel(i % 80, i / 80, rgb(c & 0xff, (c >> 8) * 37, 255 - (c & 0xff)));
        }
        const std::string path = testing::TempDir() + "fenwin_png_colours.png";
        ASSERT_TRUE(save_png(*s.bitmap, path));
        auto back = load_png(path);
        // The file is removed before the check, so a failed load does not leave it behind.
        std::remove(path.c_str());
        ASSERT_TRUE(back);
        int different = 0;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 80; ++x) different += back->pixel(x, y) != s.bitmap->pixel(x, y);
        EXPECT_EQ(different, 0);
    }
}

// The coder works by runs and by rows equal to the one above: runs of every length around
// the 258 of one match, rows of one pixel (too short to copy), rows as wide as a copy
// reaches, equal rows after a first one, one-pixel runs, pictures of more colors than a
// palette holds (RGB rows), and a picture large enough for the check sums to be reduced
// along the way: each reads back exactly.
TEST(Png, RunsAndRepeatedRowsReadBackExactly) {
    struct Case {
        const char* name;
        int width, height;
        // A plain function pointer is enough because the lambdas below capture nothing; a case
        // that needs a capture would not compile.
        Color (*pixel)(int x, int y);
    };
    // In "runs near 258" row y starts with 255 + y equal pixels, so rows 0 to 11 cover lengths 255
    // to 266, and the last column is a run of one. In "widest copy", at one byte a pixel, 32767
    // pixels and the filter byte PNG puts before each row make 32768 bytes, the farthest back a
    // deflate copy can reach.
    const Case cases[] = {
        {"one pixel", 1, 1, [](int, int) { return rgb(9, 8, 7); }},
        {"one column", 1, 40, [](int, int y) { return rgb(0, 0, std::uint8_t(y % 3)); }},
        {"two columns", 2, 9, [](int x, int) { return rgb(std::uint8_t(x), 0, 0); }},
        {"runs of 1 to 600", 600, 30,
         [](int x, int y) { return rgb(0, std::uint8_t(((x / (y + 1)) % 2) * 200), 0); }},
        {"runs near 258", 1100, 12,
         [](int x, int y) { return x < 255 + y || x == 1099 ? rgb(1, 1, 1) : rgb(2, 2, 2); }},
        {"equal rows", 300, 50,
         [](int x, int y) {
             // Row 0 differs from the rest, so row 1 has no equal row above it; rows 2 to 49 do.
             return y < 1 ? rgb(3, 3, 3) : x % 7 == 0 ? rgb(4, 4, 4) : rgb(5, 5, 5);
         }},
        {"widest copy", 32767, 3,
         [](int x, int) { return x % 1000 == 0 ? rgb(6, 0, 0) : rgb(0, 6, 0); }},
        {"noise of 256", 97, 61,
         [](int x, int y) { return rgb(std::uint8_t((x * 7919 + y * 104729) % 256), 0, 3); }},
        {"RGB runs and equal rows", 700, 40,
         [](int x, int y) {
             // Three equal rows alternate with one plain row. The 700 columns give 700 different
             // colours, too many for a palette.
             return y % 4 == 3 ? rgb(1, 2, 3) : rgb(std::uint8_t(x / 3), std::uint8_t(x % 5), 9);
         }},
        {"RGB rows wider than a copy reaches", 11000, 3,
         [](int x, int) { return rgb(std::uint8_t(x / 50), std::uint8_t(x / 300), 1); }},
        {"RGB noise", 300, 200,
         [](int x, int y) {
             return rgb(std::uint8_t(x * 31 + y), std::uint8_t(x ^ y), std::uint8_t(y * 7));
         }},
        {"sums past their reduction", 1500, 800,
         [](int x, int y) { return rgb(std::uint8_t((x / 3 * 7919 + y * 104729) % 256), 0, 5); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface s(c.width, c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) s.bitmap->set_pixel(x, y, c.pixel(x, y));
        const std::string path = testing::TempDir() + "fenwin_png_runs.png";
        ASSERT_TRUE(save_png(*s.bitmap, path));
        auto back = load_png(path);
        std::remove(path.c_str());
        ASSERT_TRUE(back);
        // Must stop the test on a mismatch, since the loop below reads the loaded picture with the
        // size of the case.
        ASSERT_EQ(back->size(), (Size{c.width, c.height}));
        // Differences are counted and checked once, so a broken picture gives one failure instead
        // of one for each pixel.
        int different = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                different += back->pixel(x, y) != s.bitmap->pixel(x, y);
        EXPECT_EQ(different, 0);
    }
}

} // namespace
} // namespace fenwin::test
