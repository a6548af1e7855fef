#include "draw/floating_horizon.h"

#include "draw_recorders.h"

#include <gtest/gtest.h>

#include <vector>

namespace fenplot::draw {
namespace {

using recorders::Line;
using recorders::RecordingLines;

constexpr std::uint32_t upper_color = 0x0000ff;
constexpr std::uint32_t lower_color = 0x00ff00;

// A horizon of `columns` entries, all with the band 10 < height < 20 hidden.
std::vector<HorizonEntry> band(std::size_t columns) {
    return std::vector<HorizonEntry>(columns, HorizonEntry{10, 20});
}

TEST(FloatingHorizon, ClassesAgainstTheBandOfTheColumn) {
    std::vector<HorizonEntry> entries = band(5);
    entries[4] = {100, 200};
    struct Case {
        WindowPoint p;
        int selector;
        int cls;
    } cases[] = {
        {{3, 5}, 1, 1},    {{3, 10}, 1, 1}, // on the upper line counts as above
        {{3, 15}, 1, 0},   {{3, 20}, 1, 2},      {{3, 25}, 1, 2},
        {{-7, 15}, 1, 0},  {{0, 25}, 1, 2},     // left of the window: the first column
        {{9, 150}, 1, 0},  {{30000, 50}, 1, 1}, // right of it: the last column
        {{15, 3}, 2, 0},   {{5, 3}, 2, 1},      // selector 2: column = y, height = x
        {{5, -400}, 2, 1}, {{250, 30000}, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.p.x) + "," + ::testing::PrintToString(c.p.y));
        FloatingHorizon h(entries, c.selector);
        EXPECT_EQ(h.visibility_class(c.p), c.cls);
    }
}

TEST(FloatingHorizon, MergeRaisesAndLowersAlongTheSegment) {
    std::vector<HorizonEntry> entries(10, HorizonEntry{});
    FloatingHorizon h(entries, 1);
    RecordingLines lines;
    HorizonPainter painter(h, lines, upper_color, lower_color);
    std::vector<WindowPoint> P{{2, 10}, {6, 2}};
    painter.HorizonMerge(P, 1, 0); // either order
    const int expected[] = {10, 8, 6, 4, 2};
    for (int c = 2; c <= 6; ++c) {
        EXPECT_EQ(entries[std::size_t(c - 1)].upper, expected[c - 2]) << c;
        EXPECT_EQ(entries[std::size_t(c - 1)].lower, expected[c - 2]) << c;
    }
    EXPECT_EQ(entries[0].upper, 32767);
    EXPECT_EQ(entries[6].lower, 0);

    // Both ends inside the band: nothing changes.
    std::vector<HorizonEntry> banded = band(10);
    FloatingHorizon hb(banded, 1);
    HorizonPainter banded_painter(hb, lines, upper_color, lower_color);
    std::vector<WindowPoint> inside{{3, 15}, {5, 12}};
    banded_painter.HorizonMerge(inside, 0, 1);
    for (const HorizonEntry& e : banded) {
        EXPECT_EQ(e.upper, 10);
        EXPECT_EQ(e.lower, 20);
    }

    // Ends in one column: only the first end is merged.
    std::vector<WindowPoint> vertical{{8, 1}, {8, 30}};
    painter.HorizonMerge(vertical, 0, 1);
    EXPECT_EQ(entries[7].upper, 1);
    EXPECT_EQ(entries[7].lower, 1);
}

// Segments far beyond the window change only the columns the horizon has.
TEST(FloatingHorizon, MergeStaysInsideTheHorizon) {
    std::vector<HorizonEntry> entries(4, HorizonEntry{});
    FloatingHorizon h(entries, 2);
    RecordingLines lines;
    HorizonPainter painter(h, lines, upper_color, lower_color);
    std::vector<WindowPoint> P{{0, -30000}, {100, 30000}, {5, -30000}, {5, -20}};
    painter.HorizonMerge(P, 0, 1);
    painter.HorizonMerge(P, 2, 3); // wholly above the window
    for (std::size_t row = 1; row <= 4; ++row) {
        // x = 100 * (row + 30000) / 60000, rounded, on the rows 1..4 that exist.
        EXPECT_EQ(entries[row - 1].upper, 50) << row;
        EXPECT_EQ(entries[row - 1].lower, 50) << row;
    }
}

TEST(SegmentDraw, DrawsTheVisiblePartsInTheClassColors) {
    struct Case {
        const char* what;
        std::vector<WindowPoint> P;
        std::vector<Line> lines;
    } cases[] = {
        {"above", {{1, 0}, {9, 10}}, {{upper_color, 1, 0, 9, 10}}},
        {"below", {{1, 25}, {9, 20}}, {{lower_color, 1, 25, 9, 20}}},
        {"hidden", {{1, 11}, {9, 19}}, {}},
        // From above to below: colour 1 from the upper end to the first sixteenth (counted
        // from the lower end) that is above again, at t = 11/16: (17 - 11, 32 - 22).
        {"above to below",
         {{1, 0}, {17, 32}},
         {{upper_color, 1, 0, 6, 10}, {lower_color, 6, 10, 17, 32}}},
        // Hidden near end: the ends swap, and the search runs from the hidden end.
        {"hidden to above", {{1, 15}, {17, 7}}, {{upper_color, 17, 7, 10, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<HorizonEntry> entries = band(20);
        FloatingHorizon h(entries, 1);
        RecordingLines lines;
        HorizonPainter painter(h, lines, upper_color, lower_color);
        std::vector<WindowPoint> P = c.P;
        painter.SegmentDraw(P, 0, 1);
        EXPECT_EQ(lines.lines, c.lines);
        EXPECT_EQ(P, c.P); // the buffer is left as it was
    }
}

TEST(SegmentDraw, MirrorDrawsEverySegmentTwice) {
    std::vector<HorizonEntry> entries = band(20);
    FloatingHorizon h(entries, 1);
    RecordingLines lines;
    HorizonPainter painter(h, lines, upper_color, lower_color);
    painter.set_mirror(50.4);
    std::vector<WindowPoint> P{{40, 0}, {45, 5}, {-29990, 0}};
    painter.SegmentDraw(P, 0, 1);
    painter.SegmentDraw(P, 2, 0);
    const std::vector<Line> expected{
        {upper_color, 40, 0, 45, 5},
        {upper_color, 61, 0, 56, 5},
        {upper_color, -29990, 0, 40, 0},
        {upper_color, 30000, 0, 61, 0}, // 2 * 50.4 + 29990 clamped
    };
    EXPECT_EQ(lines.lines, expected);
}

TEST(TwoColorMesh, FacingSideInColorOneUndersideInColorTwo) {
    // One cell seen from above (the grid's y upwards on the screen), then from below (the
    // same cell mirrored left to right).
    const std::vector<WindowPoint> top{{0, 10}, {10, 10}, {0, 0}, {10, 0}};
    const std::vector<WindowPoint> under{{10, 10}, {0, 10}, {10, 0}, {0, 0}};
    struct Case {
        const char* what;
        const std::vector<WindowPoint>& nodes;
        std::uint32_t color;
    } cases[] = {{"top", top, upper_color}, {"under", under, lower_color}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingLines lines;
        draw_two_color_mesh(c.nodes, 2, 2, upper_color, lower_color, lines);
        const auto& n = c.nodes;
        auto line = [&](std::size_t a, std::size_t b) {
            return Line{c.color, n[a].x, n[a].y, n[b].x, n[b].y};
        };
        // Edges along x column by column, then edges along y row by row.
        EXPECT_EQ(lines.lines, (std::vector<Line>{line(0, 1), line(2, 3), line(0, 2), line(1, 3)}));
    }
}

TEST(TwoColorMesh, FacingTestDoesNotOverflow) {
    // Products of differences of 60000 leave 32 bits.
    EXPECT_TRUE(facing({-30000, -30000}, {-30000, 30000}, {30000, 30000}));
    EXPECT_FALSE(facing({30000, -30000}, {30000, 30000}, {-30000, 30000}));
}

} // namespace
} // namespace fenplot::draw
