#include "raster_fixture.h"

namespace fenwin::test {
namespace {

constexpr Color outline = rgb(200, 0, 0);
constexpr Color inside = rgb(0, 0, 200);

TEST(Rectangles, LeaveOutRightAndBottomEdges) {
    struct Case {
        Rect bounds;
        int pen_width;
        std::size_t outline_pixels, inside_pixels;
    } cases[] = {
        {{2, 2, 12, 12}, 1, 36, 64}, // 10 x 10: frame of 36, 8 x 8 inside
        {{12, 12, 2, 2}, 1, 36, 64}, // corners given the other way round
        {{2, 2, 12, 12}, 3, 84, 16}, // frame of width 3 inside the bounds
        {{2, 2, 3, 9}, 1, 7, 0},     // one column
        {{2, 2, 2, 9}, 1, 0, 0},     // empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.pen_width);
        Surface s(16, 16);
        s.use_pen(PenStyle::Solid, c.pen_width, outline);
        s.use_brush(inside);
        s.dc->rectangle(c.bounds);
        std::size_t pen = 0, brush = 0;
        for (auto [x, y] : s.marked()) (s.at(x, y) == outline ? pen : brush)++;
        EXPECT_EQ(pen, c.outline_pixels);
        EXPECT_EQ(brush, c.inside_pixels);
        if (c.outline_pixels) {
            EXPECT_EQ(s.marked_bounds(), c.bounds.normalized());
        }
    }
}

TEST(Rectangles, NullPenFillsTheWholeBoundsAndOutlinesDrawEachPixelOnce) {
    Surface s(16, 16);
    s.use_pen(PenStyle::Null, 1, outline);
    s.use_brush(inside);
    s.dc->rectangle({0, 0, 10, 10});
    EXPECT_EQ(s.marked().size(), 100u);
    EXPECT_EQ(s.marked_bounds(), (Rect{0, 0, 10, 10}));

    struct Case {
        PenStyle style;
        int width;
    } pens[] = {
        {PenStyle::Dot, 1}, {PenStyle::DashDot, 1}, {PenStyle::Solid, 1}, {PenStyle::Solid, 3}};
    for (const Case& c : pens) {
        SCOPED_TRACE(testing::Message() << "width " << c.width);
        // Opaque background: a styled pen's gaps are drawn too, in the background colour.
        expect_one_xor_pass_shows_the_copy(16, 16, rgb(7, 7, 7), [&](Surface& x) {
            x.use_pen(c.style, c.width, outline);
            x.use_brush(inside);
            x.dc->rectangle({1, 1, 13, 11});
        });
    }
}

TEST(Ellipses, FillTheirBoundsWithoutRightAndBottomEdges) {
    struct Case {
        Rect bounds;
    } cases[] = {{{0, 0, 1, 1}},   {{3, 3, 4, 4}},   {{2, 2, 9, 9}},
                 {{2, 4, 30, 12}}, {{0, 0, 31, 31}}, {{5, 1, 8, 30}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bounds.left << "," << c.bounds.top << ","
                                        << c.bounds.right << "," << c.bounds.bottom);
        Surface s(32, 32);
        s.use_pen(PenStyle::Solid, 1, outline);
        s.use_brush(inside);
        s.dc->ellipse(c.bounds);
        EXPECT_EQ(s.marked_bounds(), c.bounds);
        // Symmetric about both axes of the bounds.
        for (auto [x, y] : s.marked()) {
            int mx = c.bounds.left + c.bounds.right - 1 - x;
            int my = c.bounds.top + c.bounds.bottom - 1 - y;
            EXPECT_EQ(s.at(mx, y), s.at(x, y));
            EXPECT_EQ(s.at(x, my), s.at(x, y));
        }
        // Each row is one run: no holes between outline and fill.
        for (int y = c.bounds.top; y < c.bounds.bottom; ++y) {
            int first = -1, last = -1, count = 0;
            for (int x = 0; x < 32; ++x)
                if (s.at(x, y) != paper) {
                    if (first < 0) first = x;
                    last = x;
                    ++count;
                }
            EXPECT_EQ(count, last - first + 1) << "row " << y;
        }
    }
}

// Outline and fill are disjoint, and each ring pixel of an arc is combined once.
TEST(Ellipses, OneXorPassShowsEllipsesAndArcs) {
    struct Case {
        Rect bounds;
        int pen_width;
    } cases[] = {{{2, 3, 37, 30}, 3}, {{2, 3, 37, 30}, 1}, {{4, 2, 12, 38}, 2}, {{1, 1, 39, 6}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.pen_width << " right " << c.bounds.right);
        for (bool arc : {false, true}) {
            expect_one_xor_pass_shows_the_copy(40, 40, rgb(9, 9, 9), [&](Surface& s) {
                s.use_pen(PenStyle::Solid, c.pen_width, outline);
                s.use_brush(inside);
                if (arc)
                    s.dc->arc(c.bounds, {20, 0}, {0, 20});
                else
                    s.dc->ellipse(c.bounds);
            });
        }
    }
}

// The outline is closed for every size, also where a long ellipse turns sharply: every
// pixel within the pen width of a brush pixel (dx^2 + dy^2 <= w^2, for width 1 the four
// beside it) is inside the ellipse. Outline and brush together cover exactly the pixels a
// null pen leaves to the brush, and the whole arc is the outline.
TEST(Ellipses, OutlinesAreClosedAndStayInsideTheBoundsAtEverySize) {
    constexpr int side = 44;
    for (int pen_width : {1, 3}) {
        for (int w = 1; w <= 40; ++w) {
            for (int h = 1; h <= 40; ++h) {
                SCOPED_TRACE(testing::Message() << w << " x " << h << " width " << pen_width);
                const Rect bounds{2, 2, 2 + w, 2 + h};
                Surface s(side, side), whole(side, side), ring(side, side);
                s.use_pen(PenStyle::Solid, pen_width, outline);
                s.use_brush(inside);
                s.dc->ellipse(bounds);
                whole.use_pen(PenStyle::Null, 1, outline);
                whole.use_brush(inside);
                whole.dc->ellipse(bounds);
                ring.use_pen(PenStyle::Solid, pen_width, outline);
                ring.dc->arc(bounds, {0, 0}, {0, 0});

                std::size_t open = 0;
                for (int y = 0; y < side; ++y) {
                    for (int x = 0; x < side; ++x) {
                        const Color c = s.at(x, y);
                        ASSERT_EQ(c != paper, whole.at(x, y) != paper) << x << "," << y;
                        ASSERT_EQ(c == outline, ring.at(x, y) == outline) << x << "," << y;
                        if (c != inside) continue;
                        for (int dy = -pen_width; dy <= pen_width; ++dy)
                            for (int dx = -pen_width; dx <= pen_width; ++dx)
                                if (dx * dx + dy * dy <= pen_width * pen_width)
                                    open += s.at(x + dx, y + dy) == paper;
                    }
                }
                EXPECT_EQ(open, 0u);
                EXPECT_EQ(s.marked_bounds().united(bounds), bounds);
            }
        }
    }
}

TEST(Arcs, FullCircleWhenTheRaysAreTheSameAndQuarterOtherwise) {
    Surface ring(30, 30);
    ring.use_pen(PenStyle::Solid, 1, outline);
    ring.use_brush(paper);
    ring.dc->ellipse({5, 5, 25, 25});
    // The centre is (15, 15) in pixel corner coordinates.
    struct Case {
        Point start, end;
        bool whole;
    } cases[] = {
        {{5, 15}, {5, 15}, true},   // equal points
        {{5, 15}, {0, 15}, true},   // one ray to the left, points apart
        {{10, 10}, {1, 1}, true},   // one ray up and to the left
        {{15, 15}, {15, 15}, true}, // both at the centre
        {{5, 15}, {29, 15}, false}, // opposite rays: the upper half only
        {{10, 10}, {9, 10}, false}, // nearly the same ray: nearly the whole outline
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.start.x << "," << c.start.y << " to " << c.end.x << "," << c.end.y);
        Surface full(30, 30);
        full.use_pen(PenStyle::Solid, 1, outline);
        full.dc->arc({5, 5, 25, 25}, c.start, c.end);
        if (c.whole) {
            EXPECT_EQ(full.marked(), ring.marked());
        } else {
            EXPECT_NE(full.marked(), ring.marked());
            EXPECT_FALSE(full.marked().empty());
        }
    }

    // Anticlockwise from the right (3 o'clock) to the top (12 o'clock): upper right quarter.
    Surface quarter(30, 30);
    quarter.use_pen(PenStyle::Solid, 1, outline);
    quarter.dc->arc({5, 5, 26, 26}, {29, 15}, {15, 0});
    for (auto [x, y] : quarter.marked()) {
        EXPECT_GE(x, 15);
        EXPECT_LE(y, 15);
    }
    EXPECT_GT(quarter.marked().size(), 10u);
}

TEST(Polygons, AlternateFillLeavesTheStarCentreOpen) {
    Surface s(40, 40);
    s.use_pen(PenStyle::Null, 1, outline);
    s.use_brush(inside);
    const Point star[] = {{20, 2}, {31, 36}, {2, 14}, {38, 14}, {9, 36}};
    s.dc->polygon(star);
    EXPECT_EQ(s.at(20, 20), paper) << "centre covered twice: outside by the alternate rule";
    EXPECT_EQ(s.at(20, 8), inside);
    EXPECT_EQ(s.at(8, 15), inside);
}

TEST(Polygons, FillCoversPixelCentresInside) {
    struct Case {
        std::vector<Point> points;
        std::size_t pixels;
        Rect bounds;
    } cases[] = {
        {{{2, 2}, {12, 2}, {12, 8}, {2, 8}},
         60,
         {2, 2, 12, 8}},                                // a rectangle: right and bottom out
        {{{0, 0}, {10, 0}, {0, 10}}, 45, {0, 0, 9, 9}}, // a right triangle: the diagonal is out
        {{{5, 5}, {5, 5}, {5, 5}}, 0, {}},              // degenerate
        {{{-30000, -30000}, {30000, -30000}, {30000, 30000}, {-30000, 30000}}, 400, {0, 0, 20, 20}},
    };
    for (const Case& c : cases) {
        Surface s(20, 20);
        s.use_pen(PenStyle::Null, 1, outline);
        s.use_brush(inside);
        s.dc->polygon(c.points);
        EXPECT_EQ(s.marked().size(), c.pixels);
        EXPECT_EQ(s.marked_bounds(), c.bounds);
    }
}

// Outline and fill combine each pixel once, also where they overlap.
TEST(Polygons, OneXorPassCombinesEveryPixelOnce) {
    const Color d = rgb(9, 9, 9);
    const Point arrow[] = {{2, 10}, {20, 2}, {38, 12}, {24, 14}, {30, 37}, {12, 20}};
    const Point star[] = {{20, 2}, {31, 36}, {2, 14}, {38, 14}, {9, 36}};
    for (PenStyle style : {PenStyle::Solid, PenStyle::Dash}) {
        SCOPED_TRACE(static_cast<int>(style));
        auto draw = [&](const auto& points, int pen_width) {
            return [&, pen_width](Surface& s) {
                s.use_pen(style, pen_width, outline);
                s.use_brush(inside);
                s.dc->set_background_mode(BackgroundMode::Transparent);
                s.dc->polygon(points);
            };
        };
        expect_one_xor_pass_shows_the_copy(40, 40, d, draw(arrow, 1));

        // A self-crossing or wide outline meets itself, which is the outline's own business:
        // there a pixel may be combined twice with the pen. The fill still never shares a
        // pixel with the outline and covers the rest once.
        std::size_t filled = 0;
        copy_and_xor(40, 40, d, draw(star, 3), [&](int x, int y, Color copied, Color xored) {
            if (copied == inside)
                EXPECT_EQ(xored, d ^ inside) << x << "," << y;
            else if (copied == outline)
                EXPECT_TRUE(xored == d || xored == (d ^ outline)) << x << "," << y;
            else
                EXPECT_EQ(xored, d) << x << "," << y;
            filled += copied == inside;
        });
        EXPECT_GT(filled, 40u);
    }
}

// Rings filled together: a square with a square hole (the hole running either way), two
// overlapping squares, and rings that do not fit in the points.
TEST(Polygons, RingsFillTogetherByTheirRule) {
    const Point outer[] = {{2, 2}, {18, 2}, {18, 18}, {2, 18}};
    const Point hole_against[] = {{6, 6}, {6, 14}, {14, 14}, {14, 6}};
    const Point hole_along[] = {{6, 6}, {14, 6}, {14, 14}, {6, 14}};
    auto rings = [](std::initializer_list<std::span<const Point>> parts) {
        std::vector<Point> points;
        std::vector<std::uint32_t> sizes;
        for (std::span<const Point> part : parts) {
            points.insert(points.end(), part.begin(), part.end());
            sizes.push_back(std::uint32_t(part.size()));
        }
        return std::pair{points, sizes};
    };
    const Point left[] = {{0, 0}, {12, 0}, {12, 12}, {0, 12}};
    const Point right[] = {{8, 8}, {20, 8}, {20, 20}, {8, 20}};
    struct Case {
        const char* what;
        std::pair<std::vector<Point>, std::vector<std::uint32_t>> shape;
        FillRule rule;
        bool centre_filled; // (10, 10)
        std::size_t pixels;
    } cases[] = {
        {"hole against, non-zero", rings({outer, hole_against}), FillRule::NonZero, false,
         256 - 64},
        {"hole against, even-odd", rings({outer, hole_against}), FillRule::EvenOdd, false,
         256 - 64},
        {"hole along, non-zero: winds twice", rings({outer, hole_along}), FillRule::NonZero, true,
         256},
        {"hole along, even-odd", rings({outer, hole_along}), FillRule::EvenOdd, false, 256 - 64},
        {"overlap, non-zero", rings({left, right}), FillRule::NonZero, true, 144 + 144 - 16},
        {"overlap, even-odd", rings({left, right}), FillRule::EvenOdd, false, 144 + 144 - 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Surface s(20, 20);
        s.use_pen(PenStyle::Null, 1, outline);
        s.use_brush(inside);
        s.dc->polygons(c.shape.first, c.shape.second, c.rule);
        EXPECT_EQ(s.at(10, 10) == inside, c.centre_filled);
        EXPECT_EQ(s.marked().size(), c.pixels);
    }
    // One ring is the polygon, pixel for pixel; sizes beyond the points leave those rings out.
    const Point star[] = {{20, 2}, {31, 36}, {2, 14}, {38, 14}, {9, 36}};
    Surface one(40, 40), ring(40, 40);
    for (Surface* s : {&one, &ring}) {
        s->use_pen(PenStyle::Solid, 1, outline);
        s->use_brush(inside);
    }
    one.dc->polygon(star);
    const std::uint32_t sizes[] = {5, 7};
    ring.dc->polygons(star, sizes, FillRule::EvenOdd);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(one.at(x, y), ring.at(x, y)) << x << "," << y;
}

TEST(Polygons, OutlineIsTheClosedPolyline) {
    Surface s(20, 20);
    s.use_pen(PenStyle::Solid, 1, outline);
    s.use_brush(inside);
    const Point square[] = {{2, 2}, {10, 2}, {10, 10}, {2, 10}};
    s.dc->polygon(square);
    for (int k = 2; k <= 10; ++k) {
        EXPECT_EQ(s.at(k, 2), outline);
        EXPECT_EQ(s.at(k, 10), outline);
        EXPECT_EQ(s.at(2, k), outline);
        EXPECT_EQ(s.at(10, k), outline);
    }
    EXPECT_EQ(s.at(5, 5), inside);
    EXPECT_EQ(s.dc->current_position(), (Point{0, 0}));
}

TEST(Shapes, FarAndHugeCoordinatesClip) {
    struct Case {
        Rect bounds;
        std::size_t pixels;
    } cases[] = {
        {{-30000, -30000, 30000, 30000}, 100},
        {{-32768, -32768, 32767, 32767}, 100},
        {{30000, 30000, 30010, 30010}, 0},
        {{-30000, 3, 5, 4}, 5},
        {{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, 100},
    };
    for (const Case& c : cases) {
        // Rectangles with a null, a wide solid and a dashed pen, a fill and a region.
        for (int shape = 0; shape < 5; ++shape) {
            SCOPED_TRACE(testing::Message() << "shape " << shape << " left " << c.bounds.left);
            Surface s(10, 10);
            s.use_pen(shape == 3   ? PenStyle::Solid
                      : shape == 4 ? PenStyle::Dash
                                   : PenStyle::Null,
                      shape == 3 ? 2 : 1, outline);
            s.use_brush(inside);
            if (shape == 0 || shape >= 3) s.dc->rectangle(c.bounds);
            if (shape == 1) s.dc->fill_rect(c.bounds, inside, RasterMode::Copy);
            if (shape == 2) s.dc->paint_region(Region(c.bounds));
            EXPECT_EQ(s.marked().size(), c.pixels);
        }
        Surface e(10, 10);
        e.use_pen(PenStyle::Solid, 2, outline);
        e.use_brush(inside);
        e.dc->ellipse(c.bounds); // must not crash or wrap
        e.dc->arc(c.bounds, {0, 0}, {1, 1});
        EXPECT_EQ(e.marked().size(), c.pixels);
    }
}

// Copy fills build one row and copy it down; every width and mode must cover exactly its
// pixels.
TEST(Fills, EveryWidthCoversExactlyItsPixels) {
    // Fill colour (0, 200, 0) over (1, 1, 1).
    const struct {
        RasterMode mode;
        Color expected;
    } modes[] = {{RasterMode::Copy, rgb(0, 200, 0)},
                 {RasterMode::NotCopy, rgb(255, 55, 255)},
                 {RasterMode::Xor, rgb(1, 201, 1)}};
    for (const auto& [mode, expected] : modes) {
        for (int width = 1; width <= 70; ++width) {
            Surface s(80, 5, rgb(1, 1, 1));
            s.dc->fill_rect({3, 1, 3 + width, 4}, rgb(0, 200, 0), mode);
            EXPECT_EQ(s.marked(rgb(1, 1, 1)).size(), std::size_t(width) * 3) << width;
            EXPECT_EQ(s.marked_bounds(rgb(1, 1, 1)), (Rect{3, 1, 3 + width, 4})) << width;
            EXPECT_EQ(s.at(3 + width - 1, 3), expected) << width;
        }
    }
}

TEST(Pixels, SetAndGetInsideAndOutside) {
    Surface s(5, 5);
    EXPECT_EQ(s.dc->set_pixel({2, 3}, rgb(1, 2, 3) | 0xFF000000u), rgb(1, 2, 3));
    EXPECT_EQ(s.dc->pixel({2, 3}), rgb(1, 2, 3));
    for (Point p :
         {Point{-1, 0}, Point{5, 0}, Point{0, 5}, Point{-30000, 30000}, Point{INT32_MAX, 0}}) {
        EXPECT_EQ(s.dc->set_pixel(p, ink), invalid_color);
        EXPECT_EQ(s.dc->pixel(p), invalid_color);
    }
    EXPECT_EQ(s.marked().size(), 1u);
}

} // namespace
} // namespace fenwin::test
