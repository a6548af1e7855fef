#include "raster_fixture.h"

#include <cstdlib>
#include <random>
#include <vector>

namespace fenwin::test {
namespace {

// The pixels a line from a to b should set: n = max(|dx|, |dy|) pixels, end left out, the
// minor coordinate i * |db| / |da| rounded half up. Written plainly, one pixel at a time.
std::set<std::pair<int, int>> reference_line(Point a, Point b) {
    std::set<std::pair<int, int>> out;
    long dx = b.x - a.x, dy = b.y - a.y;
    long n = std::max(std::labs(dx), std::labs(dy));
    for (long i = 0; i < n; ++i) {
        auto along = [&](long d) {
            long q = (2 * i * std::labs(d) + n) / (2 * n);
            return d < 0 ? -q : q;
        };
        out.insert({int(a.x + along(dx)), int(a.y + along(dy))});
    }
    return out;
}

TEST(Lines, EndPointsInEveryOctant) {
    struct Case {
        Point from, to;
    } cases[] = {
        {{10, 10}, {18, 13}}, {{10, 10}, {13, 18}}, {{10, 10}, {7, 18}},  {{10, 10}, {2, 13}},
        {{10, 10}, {2, 7}},   {{10, 10}, {7, 2}},   {{10, 10}, {13, 2}},  {{10, 10}, {18, 7}},
        {{10, 10}, {18, 10}}, {{10, 10}, {10, 2}},  {{10, 10}, {18, 18}}, {{10, 10}, {2, 18}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "to " << c.to.x << "," << c.to.y);
        Surface s(20, 20);
        s.dc->move_to(c.from);
        s.dc->line_to(c.to);
        auto pixels = s.marked();
        EXPECT_TRUE(pixels.count({c.from.x, c.from.y})) << "start pixel set";
        EXPECT_FALSE(pixels.count({c.to.x, c.to.y})) << "end pixel left out";
        EXPECT_EQ(pixels.size(),
                  std::size_t(std::max(std::abs(c.to.x - c.from.x), std::abs(c.to.y - c.from.y))));
        EXPECT_EQ(pixels, reference_line(c.from, c.to));
        EXPECT_EQ(s.dc->current_position(), c.to);
    }
}

TEST(Lines, ZeroLengthDrawsNothingAndPlusOneDrawsOne) {
    Surface s(4, 4);
    s.dc->move_to({1, 1});
    s.dc->line_to({1, 1});
    EXPECT_TRUE(s.marked().empty());
    s.dc->line_to({2, 1});
    EXPECT_EQ(s.marked(), (std::set<std::pair<int, int>>{{1, 1}}));
}

// The clipped fast path must set exactly the pixels of the unclipped line that fall inside.
TEST(Lines, ClippedLinesMatchTheReferenceInside) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(-40, 60);
    for (int round = 0; round < 400; ++round) {
        Point a{coordinate(random), coordinate(random)}, b{coordinate(random), coordinate(random)};
        Surface s(24, 20);
        s.dc->move_to(a);
        s.dc->line_to(b);
        std::set<std::pair<int, int>> expected;
        for (auto p : reference_line(a, b))
            if (p.first >= 0 && p.first < 24 && p.second >= 0 && p.second < 20) expected.insert(p);
        ASSERT_EQ(s.marked(), expected) << a.x << "," << a.y << " -> " << b.x << "," << b.y;
    }
}

// Wide pens: the w x w squares on the thin line's pixels, clipped, for random lines.
TEST(Lines, WideLinesMatchTheSquaresOnTheReference) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> coordinate(-10, 34), width(2, 6);
    for (int round = 0; round < 200; ++round) {
        Point a{coordinate(random), coordinate(random)}, b{coordinate(random), coordinate(random)};
        int w = width(random);
        Surface s(24, 24);
        s.use_pen(PenStyle::Solid, w, ink);
        s.dc->move_to(a);
        s.dc->line_to(b);
        std::set<std::pair<int, int>> expected;
        for (auto [x, y] : reference_line(a, b))
            for (int dy = -(w - 1) / 2; dy <= w / 2; ++dy)
                for (int dx = -(w - 1) / 2; dx <= w / 2; ++dx)
                    if (x + dx >= 0 && x + dx < 24 && y + dy >= 0 && y + dy < 24)
                        expected.insert({x + dx, y + dy});
        ASSERT_EQ(s.marked(), expected)
            << a.x << "," << a.y << " -> " << b.x << "," << b.y << " width " << w;
    }
}

TEST(Lines, FarCoordinatesClipWithoutWrapping) {
    struct Case {
        Point from, to;
        std::size_t pixels; // inside a 100 x 100 surface
    } cases[] = {
        {{-30000, 50}, {30000, 50}, 100},        // across the surface
        {{50, -30000}, {50, 30000}, 100},        // down through it
        {{-32768, -32768}, {32767, 32767}, 100}, // the whole 16-bit range, diagonally
        {{30000, 30000}, {30100, 30000}, 0},     // far away
        {{-30000, 10}, {-29000, 90}, 0},         // left of it
        {{65536 + 10, 10}, {65536 + 20, 10}, 0}, // would wrap into the surface at 16 bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y);
        Surface s(100, 100);
        s.dc->move_to(c.from);
        s.dc->line_to(c.to);
        EXPECT_EQ(s.marked().size(), c.pixels);
    }
}

// Each line combines each of its pixels once, whatever the pen and direction.
TEST(Lines, OneXorPassShowsTheLineForEveryPen) {
    struct Case {
        PenStyle style;
        int width;
    } pens[] = {{PenStyle::Solid, 1},   {PenStyle::Dash, 1},  {PenStyle::Dot, 1},
                {PenStyle::DashDot, 1}, {PenStyle::Solid, 4}, {PenStyle::Solid, 7}};
    const Point ends[][2] = {{{3, 5}, {60, 41}}, {{60, 41}, {20, 60}}, {{50, 2}, {10, 2}}};
    for (const Case& c : pens) {
        for (const auto& [from, to] : ends) {
            SCOPED_TRACE(testing::Message()
                         << "width " << c.width << " from " << from.x << "," << from.y);
            expect_one_xor_pass_shows_the_copy(64, 64, rgb(10, 20, 30), [&](Surface& s) {
                s.dc->set_background_mode(BackgroundMode::Transparent);
                s.use_pen(c.style, c.width, rgb(255, 0, 255));
                s.dc->move_to(from);
                s.dc->line_to(to);
            });
        }
    }
}

// A wide polyline combines each pixel of the union of its segments once: where the squares
// of neighbouring segments overlap at a joint, or where the line crosses or retraces
// itself, a second combination would leave holes in xor.
TEST(Lines, OneXorPassShowsAWidePolylineWithoutHolesAtTheJoints) {
    const std::vector<std::vector<Point>> shapes = {
        {{10, 10}, {40, 10}, {40, 40}},                    // right-angle corner
        {{4, 50}, {14, 8}, {24, 50}, {34, 8}, {44, 50}},   // acute zig-zag
        {{8, 8}, {50, 50}, {50, 12}, {6, 46}},             // crosses itself
        {{10, 30}, {50, 34}, {20, 32}, {56, 31}},          // doubles back on itself
        {{-6, 20}, {30, 58}, {62, 2}, {30, 30}, {70, 40}}, // runs off the surface
    };
    for (int width : {2, 3, 5}) {
        for (std::size_t k = 0; k < shapes.size(); ++k) {
            SCOPED_TRACE(testing::Message() << "width " << width << " shape " << k);
            expect_one_xor_pass_shows_the_copy(60, 60, rgb(10, 20, 30), [&](Surface& s) {
                s.use_pen(PenStyle::Solid, width, rgb(255, 0, 255));
                s.dc->move_to({1, 2});
                s.dc->polyline(shapes[k]);
                EXPECT_EQ(s.dc->current_position(), (Point{1, 2}));
            });
        }
    }
}

TEST(Lines, WidePenIsTheSquareSweptAlongTheThinLine) {
    Surface s(30, 30);
    s.use_pen(PenStyle::Solid, 3, ink);
    s.dc->move_to({5, 10});
    s.dc->line_to({15, 10}); // thin pixels x = 5..14 at y = 10
    EXPECT_EQ(s.marked_bounds(), (Rect{4, 9, 16, 12}));
    EXPECT_EQ(s.marked().size(), std::size_t(12 * 3));

    Surface even(30, 30);
    even.use_pen(PenStyle::Solid, 2, ink); // offsets 0 .. 1
    even.dc->move_to({5, 5});
    even.dc->line_to({5, 9});
    EXPECT_EQ(even.marked_bounds(), (Rect{5, 5, 7, 10}));
}

TEST(Lines, StylesLeaveGapsAndOpaqueFillsThem) {
    struct Case {
        PenStyle style;
        std::size_t inked; // of 32 pixels
    } cases[] = {{PenStyle::Solid, 32},
                 {PenStyle::Dash, 24},
                 {PenStyle::Dot, 16},
                 {PenStyle::DashDot, 23},
                 {PenStyle::Null, 0}};
    for (const Case& c : cases) {
        Surface s(40, 3);
        s.use_pen(c.style, 1, ink);
        s.dc->set_background_mode(BackgroundMode::Transparent);
        s.dc->move_to({0, 1});
        s.dc->line_to({32, 1});
        EXPECT_EQ(s.marked().size(), c.inked);

        Surface opaque(40, 3);
        opaque.use_pen(c.style, 1, ink);
        opaque.dc->set_background_color(rgb(1, 2, 3));
        opaque.dc->move_to({0, 1});
        opaque.dc->line_to({32, 1});
        std::size_t gaps = 0;
        for (int x = 0; x < 32; ++x) gaps += opaque.at(x, 1) == rgb(1, 2, 3);
        EXPECT_EQ(gaps, c.style == PenStyle::Null ? 0 : 32 - c.inked);
    }
}

TEST(Lines, RasterModesOnPixelValues) {
    const Color d = rgb(0xF0, 0x0F, 0x55), p = rgb(0x3C, 0xFF, 0x00);
    struct Case {
        RasterMode mode;
        Color expected;
    } cases[] = {{RasterMode::Copy, p},
                 {RasterMode::NotCopy, ~p & color_mask},
                 {RasterMode::Mask, d & p},
                 {RasterMode::Merge, d | p},
                 {RasterMode::Xor, d ^ p}};
    for (const Case& c : cases) {
        Surface s(4, 4, d);
        s.use_pen(PenStyle::Solid, 1, p);
        EXPECT_EQ(s.dc->set_raster_mode(c.mode), RasterMode::Copy);
        s.dc->move_to({0, 1});
        s.dc->line_to({4, 1});
        EXPECT_EQ(s.at(2, 1), c.expected);
        EXPECT_EQ(s.at(2, 2), d);
        // The same rule for fills.
        s.use_brush(p);
        s.dc->rectangle({0, 2, 4, 4});
        EXPECT_EQ(s.at(1, 3), c.expected);
    }
}

} // namespace
} // namespace fenwin::test
