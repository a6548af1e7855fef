/*
 * Drives the C entry points for ranges, views, colours, label records, coordinate conversion and
 * number formatting, mostly on a graph opened afresh for each test. A test writes through an
 * exported function, then reads back through the matching getter or straight from the graph's
 * record, so a value stored in the wrong field shows up. Setting ranges, origin or margins leaves
 * the scale as it was, so the tests that convert coordinates call VZSETSCALES first. Two tests
 * compare counts of live heap blocks to follow who owns the title texts.
 */
#include "core/current_graph.h"
#include "grap/graph_defaults.h"
#include "grap/misuse.h"
#include "window/graph_fixture.h"

#include <fenplot.h>
#include <fenwin/heap.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

namespace fenplot::testing {
namespace {

class GrapExports : public GraphTest {
protected:
    void SetUp() override {
        GraphTest::SetUp();
        graph = open(400, 300, 2);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use the graph
        // and its cell size without checking them again.
        ASSERT_NE(graph, nullptr);
        cw = VZCELLWIDTH(graph);
        ch = VZCELLHEIGHT(graph);
        ASSERT_GT(cw, 0);
        ASSERT_GT(ch, 0);
    }
    void TearDown() override {
        VZCLOSEGRAPH(graph);
        GraphTest::TearDown();
    }
    // A reference into the live record, not a copy: tests see what an export has just stored, and
    // can plant a value that has no setter here.
    grap::GrapSettings& settings() { return record(graph).grap; }

    VZGRAPH graph = nullptr;
    int cw = 0, ch = 0;
};

TEST_F(GrapExports, NullGraphIsSafe) {
    VZLABELSETTINGS label{};
    VZACTUALZOOM zoom{};
    // A marker value: the two ByVar calls have no result to return for a null graph, so they must
    // leave the output as it was.
    double value = 42;
    VZSETRANGES(nullptr, 0, 1, 0, 1);
    VZSETRANGES3(nullptr, 0, 1, 0, 1, 0, 1);
    VZSETORIGIN(nullptr, 1, 1);
    VZSETORIGIN3(nullptr, 1, 1, 1);
    VZSETVIEWANGLES(nullptr, 1, 1);
    VZSETVIEW2D(nullptr);
    VZSETVIEW3D(nullptr);
    VZSETCOLORS(nullptr, 1, 2, 3, 4);
    VZSETMARGINS(nullptr, 1, 2, 3, 4);
    VZSETGRAPHPARAM(nullptr, 1, 3);
    VZSETSCALES(nullptr);
    VZSETSCALESABS(nullptr);
    VZSETGRAPHCOLOR(nullptr, 1, 5);
    VZGETLABELSETTINGS(nullptr, 1, &label);
    VZSETLABELSETTINGS(nullptr, 8, &label);
    VZGETACTUALZOOM(nullptr, &zoom);
    VZWINDOWTOUSERXBYVAR(nullptr, 1, 1, &value);
    VZWINDOWTOUSERYBYVAR(nullptr, 1, 1, &value);
    EXPECT_EQ(value, 42);
    EXPECT_EQ(VZGETGRAPHPARAM(nullptr, 1), 0);
    EXPECT_EQ(VZGETGRAPHCOLOR(nullptr, 1), 0u);
    EXPECT_EQ(VZUSERTOWINDOWX(nullptr, 1, 1), 0);
    EXPECT_EQ(VZUSERTOWINDOWY(nullptr, 1, 1), 0);
    EXPECT_EQ(VZUSERTOWINDOWX3(nullptr, 1, 1, 1), 0);
    EXPECT_EQ(VZUSERTOWINDOWY3(nullptr, 1, 1, 1), 0);
    EXPECT_EQ(VZWINDOWTOUSERX(nullptr, 1, 1), 0);
    EXPECT_EQ(VZWINDOWTOUSERY(nullptr, 1, 1), 0);
    // NULL records on a real graph.
    VZGETLABELSETTINGS(graph, 1, nullptr);
    VZSETLABELSETTINGS(graph, 8, nullptr);
    VZGETACTUALZOOM(graph, nullptr);
    VZWINDOWTOUSERXBYVAR(graph, 1, 1, nullptr);
    EXPECT_EQ(VZGETGRAPHPARAM(graph, 1), 7);
}

TEST_F(GrapExports, GraphParameterDefaultsAndIgnoredIndices) {
    // The margins 4 to 7 and the text offset 11 follow the cell size in integer arithmetic: a cell
    // height of 15 gives 3 * 15 / 2 = 22. Index 137 is rounded to the nearest instead, so a height
    // of 16 gives 2.4 and reads 2.
    const struct {
        int index;
        int value;
    } cases[] = {
        {1, 7},
        {2, 7},
        {3, 7},
        {4, 4 * cw},
        {5, 4 * cw},
        {6, 3 * ch / 2},
        {7, 3 * ch / 2},
        {11, 3 * cw / 2},
        {13, 5},
        {14, 5},
        {15, 5},
        {16, 2},
        {17, 2},
        {18, 2},
        {19, 50},
        {20, 50},
        {21, 50},
        {101, 5},
        {102, 5},
        {103, 5},
        {119, 25},
        {120, 25},
        {121, 25},
        {130, 4},
        {131, 1},
        {132, 1},
        {133, 100},
        {134, 1},
        {135, 50},
        {136, 50},
        {137, int(std::nearbyint(0.15 * ch))},
        {140, 0},
        {141, 1},
        {142, 2},
        {143, 0},
        {144, 1},
        {145, 1},
        {146, 1},
        {147, 1},
        {148, 0},
        {149, 0},
        // Not graph parameters: read as 0.
        {0, 0},
        {8, 0},
        {9, 0},
        {10, 0},
        {22, 0},
        {100, 0},
        {104, 0},
        {150, 0},
        {200, 0},
        {-1, 0},
        {32767, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(VZGETGRAPHPARAM(graph, std::int16_t(c.index)), c.value);
    }
}

// Plain parameters keep their value and sign, while 132, 134, 143 and 148 read as 1 for the
// non-zero values tried. 256 is among them because its low byte is zero: a flag made by cutting
// the value to eight bits would read 0.
TEST_F(GrapExports, GraphParametersStoreAndBooleansReadAsOneOrZero) {
    const struct {
        int index;
        int value;
        int reads;
    } cases[] = {
        {1, -3, -3}, {4, 1000, 1000}, {12, -12, -12}, {149, 9, 9},   {133, 0, 0},
        {132, 5, 1}, {132, 0, 0},     {134, -1, 1},   {143, 256, 1}, {148, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        VZSETGRAPHPARAM(graph, std::int16_t(c.index), std::int16_t(c.value));
        EXPECT_EQ(VZGETGRAPHPARAM(graph, std::int16_t(c.index)), c.reads);
    }
    // Unknown indices change nothing.
    std::int16_t before[400];
    // The snapshot spans far more than the valid indices, so a stray write that lands in some
    // other parameter is noticed too.
    for (int i = 0; i < 400; ++i) before[i] = VZGETGRAPHPARAM(graph, std::int16_t(i));
    for (int index : {0, 8, 22, 100, 150, 200, -5}) VZSETGRAPHPARAM(graph, std::int16_t(index), 99);
    for (int i = 0; i < 400; ++i)
        EXPECT_EQ(VZGETGRAPHPARAM(graph, std::int16_t(i)), before[i]) << i;
}

TEST_F(GrapExports, ViewAnglesDecideTheSpaceView) {
    // The first angle is the elevation, and its magnitude decides: 0.00005 still counts as flat,
    // while -0.0002 is a space view in spite of its sign. The third axis goes in and out of use
    // along with the view.
    VZSETVIEWANGLES(graph, 0.00005, 1);
    EXPECT_FALSE(settings().space_view);
    EXPECT_FALSE(settings().axis_in_use[2]);
    VZSETVIEWANGLES(graph, -0.0002, 1);
    EXPECT_TRUE(settings().space_view);
    EXPECT_TRUE(settings().axis_in_use[2]);
    // Ordered comparisons with NaN are false, so a NaN elevation must end up as a plane view, even
    // straight after a space view.
    VZSETVIEWANGLES(graph, std::numeric_limits<double>::quiet_NaN(), 1);
    EXPECT_FALSE(settings().space_view);
    VZSETVIEW3D(graph);
    EXPECT_TRUE(settings().space_view);
    EXPECT_DOUBLE_EQ(settings().elevation, M_PI / 3);
    EXPECT_DOUBLE_EQ(settings().azimuth, -5 * M_PI / 12);
    // Planted by hand so that the zero read below proves VZSETVIEW2D resets the height, rather
    // than finding it at zero already.
    settings().plane_height = 3;
    VZSETVIEW2D(graph);
    EXPECT_FALSE(settings().space_view);
    EXPECT_EQ(settings().plane_height, 0);
    EXPECT_DOUBLE_EQ(settings().azimuth, -M_PI / 2);
}

TEST_F(GrapExports, SettersStoreWithoutRescaling) {
    VZSETSCALES(graph);
    // Compared exactly further down: the new ranges and margins would give another factor if a
    // setter recomputed the scale.
    const double sx = settings().scale.sx;
    VZSETRANGES3(graph, 1, 2, 3, 4, 5, 6);
    VZSETORIGIN3(graph, 7, 8, 9);
    // The arguments run left, top, right, bottom, but the parameter indices run left, right,
    // bottom, top. Four different values expose a mix-up: 12 has to arrive at index 7, not 5.
    VZSETMARGINS(graph, 11, 12, 13, 14);
    EXPECT_EQ(settings().scale.sx, sx);
    EXPECT_EQ(settings().low[2], 5);
    EXPECT_EQ(settings().high[2], 6);
    EXPECT_EQ(settings().origin[2], 9);
    EXPECT_EQ(VZGETGRAPHPARAM(graph, 4), 11); // left
    EXPECT_EQ(VZGETGRAPHPARAM(graph, 7), 12); // top
    EXPECT_EQ(VZGETGRAPHPARAM(graph, 5), 13); // right
    EXPECT_EQ(VZGETGRAPHPARAM(graph, 6), 14); // bottom
    VZSETRANGES(graph, -1, 1, -2, 2);
    VZSETORIGIN(graph, 0.5, 0.25);
    EXPECT_EQ(settings().low[2], 5); // the 2D forms leave z alone
    EXPECT_EQ(settings().origin[2], 9);
}

TEST_F(GrapExports, GraphColorIndices) {
    const VZCOLOR a = 0x112233, b = 0x445566;
    // Choosing this colour also switches parameter 148 on, which is 0 by default.
    VZSETGRAPHCOLOR(graph, 14, a);
    EXPECT_EQ(VZGETGRAPHCOLOR(graph, 14), a);
    EXPECT_EQ(VZGETGRAPHPARAM(graph, 148), 1);

    VZSETGRAPHCOLOR(graph, 16, a);
    VZSETGRAPHCOLOR(graph, 5, b);
    EXPECT_EQ(VZGETGRAPHCOLOR(graph, 5), b);
    // Set a second time, after index 5, to show that this write does not reach the record index 5
    // reads from.
    VZSETGRAPHCOLOR(graph, 16, a);
    EXPECT_EQ(VZGETGRAPHCOLOR(graph, 5), b); // reads the last title record
    EXPECT_EQ(VZGETGRAPHCOLOR(graph, 16), a);

    // Some indices write to fields that are read under other numbers: 15 is seen at 3, and 19
    // fills both 1 and 2.
    VZSETGRAPHCOLOR(graph, 15, a);
    EXPECT_EQ(VZGETGRAPHCOLOR(graph, 3), a);
    VZSETGRAPHCOLOR(graph, 19, b);
    EXPECT_EQ(VZGETGRAPHCOLOR(graph, 1), b);
    EXPECT_EQ(VZGETGRAPHCOLOR(graph, 2), b);
    for (int index : {8, 9, 10, 11, 12, 13}) {
        VZSETGRAPHCOLOR(graph, std::int16_t(index), VZCOLOR(index));
        EXPECT_EQ(VZGETGRAPHCOLOR(graph, std::int16_t(index)), VZCOLOR(index));
    }
    // Text, background and pen colour are the graph's own.
    VZTEXTCOLOR(graph, a);
    EXPECT_EQ(VZGETGRAPHCOLOR(graph, 4), a);
    VZSETGRAPHCOLOR(graph, 6, b);
    EXPECT_EQ(record(graph).background_color, b);
    VZGRAPHCOLOR(graph, a);
    EXPECT_EQ(VZGETGRAPHCOLOR(graph, 7), a);
    // The fourth colour is the pen colour, replacing the one VZGRAPHCOLOR set just above, and the
    // third is the one read at index 3.
    VZSETCOLORS(graph, 1, 2, 3, b);
    EXPECT_EQ(VZGETGRAPHCOLOR(graph, 7), b);
    EXPECT_EQ(VZGETGRAPHCOLOR(graph, 3), 3u);
}

TEST_F(GrapExports, UnknownColorIndexIsMisuse) {
    // GrapSettings cannot be copied because it owns title texts, so the snapshot takes its
    // GrapValues only.
    const grap::GrapValues before = settings();
    for (int index : {0, 20, -1, 1000}) {
        SCOPED_TRACE(index);
        const unsigned reports = grap::misuse_count();
        VZSETGRAPHCOLOR(graph, std::int16_t(index), 0xABCDEF);
        EXPECT_EQ(VZGETGRAPHCOLOR(graph, std::int16_t(index)), 0u);
        // One report comes from the setter and one from the getter. Both use the same text, so the
        // getter's report, the later of the two, also speaks of setting.
        EXPECT_EQ(grap::misuse_count(), reports + 2);
        EXPECT_EQ(grap::last_misuse_text(), "set graph color index out of range");
    }
    EXPECT_EQ(std::memcmp(settings().label, before.label, sizeof before.label), 0);
    EXPECT_EQ(settings().axis_color, before.axis_color);
}

TEST_F(GrapExports, LabelSettingsRecords) {
    VZLABELSETTINGS label{};
    VZGETLABELSETTINGS(graph, 3, &label);
    EXPECT_EQ(label.automatic, 1);
    EXPECT_EQ(label.orientation, 1);
    EXPECT_EQ(label.justification, 3);
    EXPECT_EQ(label.title_reference, 2);
    EXPECT_EQ(label.moved_number_rule, 1);
    EXPECT_EQ(VZCOLOR(label.color), record(graph).style.text_color);
    EXPECT_EQ(label.size, record(graph).style.font.size);

    // Every field that has a default checked above differs from it here except the justification
    // or orientation numbers that may coincide, so the byte comparison below shows the whole
    // record was stored and returned.
    const VZLABELSETTINGS mine{0, 5, 2, 14, 2, 1, 0x123456, 10, -20, 3, 0};
    VZLABELSETTINGS copy = mine;
    VZSETLABELSETTINGS(graph, 7, &copy);
    VZLABELSETTINGS back{};
    VZGETLABELSETTINGS(graph, 7, &back);
    EXPECT_EQ(std::memcmp(&back, &mine, sizeof mine), 0);

    // Other numbers copy nothing either way.
    for (int which : {0, 9, -1}) {
        VZLABELSETTINGS untouched = mine;
        VZGETLABELSETTINGS(graph, std::int16_t(which), &untouched);
        EXPECT_EQ(std::memcmp(&untouched, &mine, sizeof mine), 0);
        VZSETLABELSETTINGS(graph, std::int16_t(which), &untouched);
    }
    VZGETLABELSETTINGS(graph, 7, &back);
    EXPECT_EQ(std::memcmp(&back, &mine, sizeof mine), 0);
}

// Number 8 is not a stored label: it reads and writes the graph's live font, colour, justification
// and text offsets. With automatic placement on, the setter works out the placement itself and
// writes it back into the caller's record. Here the offsets 7 and 7 become 0 and -12, the latter
// being minus the text size of 12.
TEST_F(GrapExports, LabelSettingsEightIsTheCurrentTextSettings) {
    VZLABELSETTINGS label{1, 2, 1, 12, 3, 1, 0x00FF00, 7, 7, 2, 1};
    VZSETLABELSETTINGS(graph, 8, &label);
    EXPECT_EQ(VZGETGRAPHPARAM(graph, 12), -12);
    EXPECT_EQ(VZGETGRAPHPARAM(graph, 11), 0);
    EXPECT_EQ(record(graph).justification, core::Justification::Centre);
    EXPECT_EQ(record(graph).font.size, 12);
    EXPECT_EQ(record(graph).font.orientation, 1);
    EXPECT_EQ(record(graph).text_color, 0x00FF00u);
    EXPECT_EQ(label.orientation, 1);
    EXPECT_EQ(label.justification, 3);
    EXPECT_EQ(label.x_offset, 0);
    EXPECT_EQ(label.y_offset, -12);

    VZLABELSETTINGS current{};
    // Filled with 9 so that the zeros expected below prove the getter writes these two fields.
    current.title_reference = current.moved_number_rule = 9;
    VZGETLABELSETTINGS(graph, 8, &current);
    // Reads 0 although the record was set with 1: the placement is already worked out, so handing
    // this record back would apply it unchanged.
    EXPECT_EQ(current.automatic, 0);
    EXPECT_EQ(current.face, 2);
    EXPECT_EQ(current.size, 12);
    EXPECT_EQ(current.justification, 3);
    EXPECT_EQ(current.y_offset, -12);
    EXPECT_EQ(current.title_reference, 0);
    EXPECT_EQ(current.moved_number_rule, 0);

    // Without automatic placement the record is applied as it stands.
    VZLABELSETTINGS manual{0, 1, 1, 10, 2, 2, 0x0000FF, 5, 6, 2, 1};
    VZSETLABELSETTINGS(graph, 8, &manual);
    EXPECT_EQ(record(graph).font.orientation, 2);
    // Justification 2 stands for End, while 3 stood for Centre above.
    EXPECT_EQ(record(graph).justification, core::Justification::End);
    EXPECT_EQ(VZGETGRAPHPARAM(graph, 11), 5);
    EXPECT_EQ(VZGETGRAPHPARAM(graph, 12), 6);
    EXPECT_EQ(manual.orientation, 2);
}

TEST_F(GrapExports, ConversionsAfterDefaultScales) {
    VZSETSCALES(graph);
    const auto& s = settings().scale;
    const int X = VZUSERTOWINDOWX(graph, 0, 0);
    const int Y = VZUSERTOWINDOWY(graph, 0, 0);
    // The user origin falls exactly on the scale's offset, so only the rounding to a whole pixel
    // remains.
    EXPECT_EQ(X, int(std::nearbyint(s.offset_x)));
    EXPECT_EQ(Y, int(std::nearbyint(s.offset_y)));
    // Rounding to a pixel loses up to half a pixel, or 0.5 / sx user units. The bound of one pixel
    // leaves room for that: at 15 pixels per unit the error is at most about 0.033 against 0.067.
    EXPECT_LT(std::fabs(VZWINDOWTOUSERX(graph, std::int16_t(X), std::int16_t(Y))), 1 / s.sx);
    EXPECT_LT(std::fabs(VZWINDOWTOUSERY(graph, std::int16_t(X), std::int16_t(Y))), 1 / s.sy);
    double by_var = 99;
    VZWINDOWTOUSERXBYVAR(graph, std::int16_t(X + 10), std::int16_t(Y), &by_var);
    EXPECT_DOUBLE_EQ(by_var, VZWINDOWTOUSERX(graph, std::int16_t(X + 10), std::int16_t(Y)));
    EXPECT_GT(by_var, 0);

    // Results are held within 30000 either way, which still fits the 16-bit coordinates the back
    // conversion takes. Window rows grow downwards, so a huge y gives the negative limit, while
    // the infinite z in this plane view gives the positive one.
    EXPECT_EQ(VZUSERTOWINDOWX(graph, 1e9, 0), 30000);
    EXPECT_EQ(VZUSERTOWINDOWY(graph, 0, 1e9), -30000);
    EXPECT_EQ(VZUSERTOWINDOWX3(graph, -1e300, 0, 0), -30000);
    EXPECT_EQ(VZUSERTOWINDOWY3(graph, 0, 0, std::numeric_limits<double>::infinity()), 30000);
}

TEST_F(GrapExports, BackConversionLeavesTheCurrentGraphAlone) {
    VZGRAPH other = open(100, 100, 2, 300, 300);
    ASSERT_NE(other, nullptr);
    VZSETSCALES(other);
    // Scaled last so that graph is the current one before the calls on the other graph, which must
    // not change that.
    VZSETSCALES(graph);
    VZWINDOWTOUSERX(other, 5, 5);
    VZGETACTUALZOOM(other, nullptr);
    EXPECT_EQ(core::current_graph(), &record(graph));
    VZCLOSEGRAPH(other);
}

TEST_F(GrapExports, ActualZoomAndAbsoluteScales) {
    VZSETRANGES(graph, 0.5, 9.5, -3, 3);
    VZSETVIEWANGLES(graph, 0.5, -1);
    // Switches parameter 130 from its default 4 to 2 and rounds the ends outwards: 0.5 to 9.5
    // becomes 0 to 10, as the last two checks expect.
    VZSETSCALESABS(graph);
    EXPECT_EQ(VZGETGRAPHPARAM(graph, 130), 2);
    VZACTUALZOOM zoom{};
    VZGETACTUALZOOM(graph, &zoom);
    const auto& s = settings().scale;
    EXPECT_EQ(zoom.x_low, s.low_end[0]);
    EXPECT_EQ(zoom.x_high, s.high_end[0]);
    EXPECT_EQ(zoom.x_crossing, s.crossing[0]);
    EXPECT_EQ(zoom.y_low, s.low_end[1]);
    EXPECT_EQ(zoom.z_high, s.high_end[2]);
    EXPECT_EQ(zoom.elevation, 0.5);
    EXPECT_EQ(zoom.azimuth, -1);
    EXPECT_EQ(zoom.x_low, 0);
    EXPECT_EQ(zoom.x_high, 10);
}

TEST_F(GrapExports, DefaultsResetRestoresSettingsAndReleasesTitles) {
    VZSETGRAPHPARAM(graph, 1, 3);
    VZSETGRAPHPARAM(graph, 149, 5);
    VZSETVIEW3D(graph);
    ASSERT_TRUE(grap::set_title(settings(), 6, "a title"));
    // Counted after the title is stored, so the reset must bring the count down by exactly the one
    // block that holds its text. Types start at 4, which puts title 6 in slot 2.
    const std::size_t blocks = fenwin::heap::live_blocks();
    VZDEFAULTS(graph);
    EXPECT_EQ(VZGETGRAPHPARAM(graph, 1), 7);
    EXPECT_EQ(VZGETGRAPHPARAM(graph, 149), 0);
    EXPECT_FALSE(settings().space_view);
    EXPECT_EQ(settings().title[2], nullptr);
    EXPECT_EQ(fenwin::heap::live_blocks(), blocks - 1);
}

// The titles belong to the graph: its window's destruction gives their texts back, and the
// settings cannot be copied into a second owner.
TEST_F(GrapExports, ClosingTheGraphReleasesItsTitles) {
    static_assert(!std::is_copy_constructible_v<grap::GrapSettings>);
    static_assert(std::is_copy_assignable_v<grap::GrapValues>);
    VZGRAPH other = open(200, 100, 1);
    ASSERT_NE(other, nullptr);
    const std::size_t blocks = fenwin::heap::live_blocks();
    ASSERT_TRUE(grap::set_title(record(other).grap, 4, "x title"));
    ASSERT_TRUE(grap::set_title(record(other).grap, 7, "top title"));
    ASSERT_TRUE(grap::set_title(record(other).grap, 7, "another top title"));
    // Three titles were set but only two blocks remain, because the second title of type 7
    // replaces the first and its text is released.
    EXPECT_EQ(fenwin::heap::live_blocks(), blocks + 2);
    VZCLOSEGRAPH(other);
    // Lower than the starting count, not equal to it: that count was taken with the graph open,
    // and closing frees the graph's own blocks as well.
    EXPECT_LT(fenwin::heap::live_blocks(), blocks);
}

TEST_F(GrapExports, SpareColorsFollowTheStyleNumber) {
    // A marker colour, so that it is plain whether a style number has overwritten these entries.
    for (int index = 8; index <= 11; ++index) VZSETGRAPHCOLOR(graph, std::int16_t(index), 0x010203);
    VZSKORPSTYLE(graph, 0);
    EXPECT_EQ(VZGETGRAPHCOLOR(graph, 9), 0x010203u); // left alone for style 0
    VZSKORPSTYLE(graph, 3);
    EXPECT_EQ(VZGETGRAPHCOLOR(graph, 9), record(graph).style.graph_color);
    EXPECT_EQ(VZGETGRAPHCOLOR(graph, 1), record(graph).style.third_color);
    EXPECT_EQ(VZGETGRAPHCOLOR(graph, 12), record(graph).style.fourth_color);
    EXPECT_EQ(VZGETGRAPHCOLOR(graph, 14), record(graph).style.graph_color);
}

// Needs no graph. A successful call fills the width exactly, starting with a blank: 123456789
// becomes 1.235E8 in width 8 but 1.2E8 in width 6, and 99.99 rounds to 100 in width 5. Code 10201
// answers a number that does not fit, a negative width or NaN; 10202 answers a width of 300 or a
// null buffer.
TEST(FormatRealExport, CasesThroughTheBoundary) {
    const struct {
        double x;
        int width;
        const char* text;
        int code;
    } cases[] = {
        {3.14159, 8, " 3.14159", 0}, {0.05, 8, " 0.05   ", 0},
        {0, 8, " 0.0    ", 0},       {12345.678, 8, " 12345.7", 0},
        {1e-9, 8, " 1.00E-9", 0},    {123456789, 8, " 1.235E8", 0},
        {123456789, 6, " 1.2E8", 0}, {99.99, 5, "  100", 0},
        {-1234.5, 6, " -1235", 0},   {2, 4, " 2.0", 0},
        {1, 300, nullptr, 10202},    {123456, 3, nullptr, 10201},
        {1, -1, nullptr, 10201},     {std::nan(""), 12, nullptr, 10201},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << " in width " << c.width);
        // Larger than the widest case, 300, so the marker bytes can be checked without reading
        // past the end.
        char buffer[400];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(VZFORMATREAL(c.x, std::int16_t(c.width), buffer), c.code);
        if (c.text) {
            EXPECT_STREQ(buffer, c.text);
            // The terminator sits at index width, so the byte after it must still hold the marker.
            EXPECT_EQ(buffer[c.width + 1], '#');
        } else {
            EXPECT_EQ(buffer[0], '#'); // untouched on error
        }
    }
    EXPECT_EQ(VZFORMATREAL(1, 8, nullptr), 10202);
}

} // namespace
} // namespace fenplot::testing
