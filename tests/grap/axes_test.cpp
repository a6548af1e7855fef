#include "axis_texts.h"
#include "grap/axes.h"
#include "grap/misuse.h"
#include "window/graph_fixture.h"

#include <fenplot.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace fenplot::testing {
namespace {

constexpr fenwin::Color axis_color = 0x0000FF;
constexpr fenwin::Color pip_color = 0x00FF00;
constexpr fenwin::Color grid_color = 0xFF0000;

// A headless graph on white with red axes and green pips, whose axis numbers and titles
// are recorded as they are drawn.
class Axes : public GraphTest {
protected:
    void SetUp() override {
        GraphTest::SetUp();
        record_axis_texts(&texts);
        make_graph(400, 300);
    }
    void TearDown() override {
        record_axis_texts(nullptr);
        VZCLOSEGRAPH(graph);
        GraphTest::TearDown();
    }
    void make_graph(int width, int height) {
        if (graph) VZCLOSEGRAPH(graph);
        graph = open(width, height, 2);
        ASSERT_NE(graph, nullptr);
        VZBACKCOLOR(graph, white);
        VZCLEARWINDOW(graph);
        VZSETCOLORS(graph, axis_color, pip_color, black, black);
        cw = VZCELLWIDTH(graph);
        ch = VZCELLHEIGHT(graph);
    }
    int wx(double x, double y) const { return VZUSERTOWINDOWX(graph, x, y); }
    int wy(double x, double y) const { return VZUSERTOWINDOWY(graph, x, y); }
    fenwin::Color at(int x, int y) const { return shown(graph, x, y); }
    int count(fenwin::Color color) const { return count_shown(graph, color, 400, 300); }
    grap::ScaleState& scale() { return record(graph).grap.scale; }
    // The texts recorded for an axis (0..2) or a title type (4..7).
    std::vector<std::string> texts_of(int what) const {
        std::vector<std::string> result;
        for (const DrawnText& t : texts)
            if (t.what == what) result.push_back(t.text);
        return result;
    }
    const DrawnText* first_of(int what) const {
        for (const DrawnText& t : texts)
            if (t.what == what) return &t;
        return nullptr;
    }
    // Pips of the colour in a column between two rows (both included).
    int column_pixels(int x, int y1, int y2, fenwin::Color color) const {
        int n = 0;
        for (int y = y1; y <= y2; ++y) n += at(x, y) == color;
        return n;
    }
    int row_pixels(int y, int x1, int x2, fenwin::Color color) const {
        int n = 0;
        for (int x = x1; x <= x2; ++x) n += at(x, y) == color;
        return n;
    }

    VZGRAPH graph = nullptr;
    std::vector<DrawnText> texts;
    int cw = 0, ch = 0;
};

TEST_F(Axes, DefaultAxesCrossAtTheOriginWithCentredPips) {
    VZSETSCALES(graph);
    ASSERT_EQ(scale().step[0], 2);
    ASSERT_EQ(scale().step[1], 2);
    VZDRAWAXES(graph);
    const int x0 = wx(0, 0), y0 = wy(0, 0);
    // The axis lines run from end to end; pips sit on them every 2 units.
    EXPECT_EQ(at(wx(-9.5, 0), y0), axis_color);
    EXPECT_EQ(at(x0, wy(0, 9.5)), axis_color);
    const int major = 2 * int(std::lround(ch * 50 / 200.0));
    for (int k = -5; k <= 5; ++k) {
        if (k == 0) continue; // the y axis and its own pips run there
        SCOPED_TRACE("x pip at " + std::to_string(2 * k));
        const int x = wx(2 * k, 0);
        EXPECT_EQ(column_pixels(x, y0 - major, y0 + major, pip_color), major + 1);
        EXPECT_EQ(at(x, y0 - major / 2 - 1), white);
        EXPECT_EQ(at(x, y0 + major / 2 + 1), white);
    }
    // Four minor pips between two major ones, shorter than these.
    const int minor_top = y0 - major / 2 + 1;
    int minors = 0;
    for (int x = wx(2, 0) + 1; x < wx(4, 0); ++x) minors += at(x, minor_top - 1) == pip_color;
    EXPECT_EQ(minors, 0);
    for (int x = wx(2, 0) + 1; x < wx(4, 0); ++x) minors += at(x, y0 - 1) == pip_color;
    EXPECT_EQ(minors, 4);
}

TEST_F(Axes, MinorPipsOnlyWhenFarEnoughApart) {
    // 20 units on 60 pixels: a minor step of 0.4 units is 1.2 pixels.
    make_graph(100, 300);
    VZSETMARGINS(graph, 20, 20, 20, 20);
    VZSETSCALES(graph);
    VZDRAWAXES(graph);
    const int y0 = wy(0, 0);
    int on_axis = 0;
    for (int x = wx(2, 0) + 1; x < wx(4, 0); ++x) on_axis += at(x, y0 - 1) == pip_color;
    EXPECT_EQ(on_axis, 0);
}

TEST_F(Axes, PipModeThreeLeavesTheAxisUnpippedButNumbered) {
    VZSETSCALES(graph);
    VZSETGRAPHPARAM(graph, 17, 3);
    VZDRAWAXES(graph);
    VZLABELAXES(graph);
    const int x0 = wx(0, 0);
    EXPECT_EQ(at(x0, wy(0, 7)), axis_color);
    EXPECT_EQ(row_pixels(wy(0, 6), x0 - 10, x0 + 10, pip_color), 0);
    EXPECT_FALSE(texts_of(1).empty());
}

TEST_F(Axes, BoxedPlaneViewHasMirroredPipsOnAllSides) {
    VZSETGRAPHPARAM(graph, 131, 3);
    VZSETGRAPHPARAM(graph, 16, 1);
    VZSETGRAPHPARAM(graph, 17, 1);
    VZSETSCALES(graph);
    VZDRAWAXES(graph);
    const int left = wx(-10, 0), right = wx(10, 0), bottom = wy(0, -10), top = wy(0, 10);
    const int x = wx(4, 0), y = wy(0, 4);
    // Pips start at the box edge and point inwards from each side.
    EXPECT_EQ(at(x, bottom - 2), pip_color);
    EXPECT_EQ(at(x, bottom + 2), white);
    EXPECT_EQ(at(x, top + 2), pip_color);
    EXPECT_EQ(at(x, top - 2), white);
    EXPECT_EQ(at(left + 2, y), pip_color);
    EXPECT_EQ(at(left - 2, y), white);
    EXPECT_EQ(at(right - 2, y), pip_color);
    EXPECT_EQ(at(right + 2, y), white);
    // The box itself, and no axes through the origin.
    EXPECT_EQ(at(wx(5, 0) + 3, top), axis_color);
    EXPECT_EQ(at(wx(5, 0) + 3, wy(0, 0)), white);
}

TEST_F(Axes, GridModes) {
    VZSETGRAPHCOLOR(graph, 12, grid_color);
    VZSETGRAPHCOLOR(graph, 13, 0x00FFFF);
    VZSETGRAPHPARAM(graph, 142, 1); // solid fine lines
    VZSETSCALES(graph);
    const int between_x = wx(5, 0), row = wy(0, 4); // on a main line, off the axes
    VZDRAWAXES(graph);
    EXPECT_EQ(at(between_x, row), white) << "grid mode 0";
    VZSETGRAPHPARAM(graph, 140, 1);
    VZDRAWAXES(graph);
    EXPECT_EQ(at(between_x, row), grid_color);
    EXPECT_EQ(count(0x00FFFF), 0);
    VZCLEARWINDOW(graph);
    VZSETGRAPHPARAM(graph, 140, 2);
    VZDRAWAXES(graph);
    EXPECT_EQ(at(wx(5, 0), wy(0, 4.4)), 0x00FFFF) << "fine line between main ones";
    // VZDRAWGRID draws the main grid whatever the mode, and nothing in a space view.
    VZCLEARWINDOW(graph);
    VZSETGRAPHPARAM(graph, 140, 0);
    VZDRAWGRID(graph);
    EXPECT_EQ(at(between_x, row), grid_color);
    VZCLEARWINDOW(graph);
    VZSETVIEW3D(graph);
    VZSETSCALES(graph);
    VZDRAWGRID(graph);
    EXPECT_EQ(count(white), 400 * 300);
}

TEST_F(Axes, NumberTexts) {
    struct Case {
        double lo, hi;
        int intervals;
        double step;
        std::vector<std::string> numbers;
    };
    const std::vector<Case> cases = {
        // The first pass draws the first and last numbers, the second the inner ones.
        {0, 1e6, 7, 2e5, {"0", "10E5", "2", "4", "6", "8"}},
        {0, 0.001, 7, 0.0002, {"0", "10E-4", "2", "4", "6", "8"}},
        {-10, 10, 7, 2, {"-10", "10", "-8", "-6", "-4", "-2", "0", "2", "4", "6", "8"}},
        // Adding the step from the low end misses zero by a rounding error below zero:
        // it is still written as zero, inner, last or scaled.
        {-1,
         1,
         10,
         0.2,
         {"-1.0", "1.0", "-0.8", "-0.6", "-0.4", "-0.2", "0.0", "0.2", "0.4", "0.6", "0.8"}},
        {-1, 0, 5, 0.2, {"-1.0", "0.0", "-0.8", "-0.6", "-0.4", "-0.2"}},
        {-0.001,
         0.001,
         10,
         0.0002,
         {"-10", "10E-4", "-8", "-6", "-4", "-2", "0", "2", "4", "6", "8"}},
    };
    VZSETGRAPHPARAM(graph, 131, 3); // numbers along the bottom, clear of other axes
    for (const Case& c : cases) {
        SCOPED_TRACE(c.numbers.front() + " to " + c.numbers[1]);
        texts.clear();
        VZSETRANGES(graph, c.lo, c.hi, 0, 1);
        VZSETGRAPHPARAM(graph, 1, c.intervals);
        VZSETSCALES(graph);
        ASSERT_DOUBLE_EQ(scale().step[0], c.step);
        VZLABELAXES(graph);
        EXPECT_EQ(texts_of(0), c.numbers);
    }
    // Half steps get one decimal, trailing zeros trimmed to that one.
    texts.clear();
    VZSETRANGES(graph, 0, 3, 0, 1);
    VZSETGRAPHPARAM(graph, 1, 6);
    VZSETSCALES(graph);
    ASSERT_DOUBLE_EQ(scale().step[0], 0.5);
    VZLABELAXES(graph);
    const std::vector<std::string> halves = {"0.0", "3.0", "0.5", "1.0", "1.5", "2.0", "2.5"};
    EXPECT_EQ(texts_of(0), halves);
}

TEST_F(Axes, NumbersStandBelowTheXAxisAndLeftOfTheYAxis) {
    VZSETGRAPHPARAM(graph, 131, 3);
    VZSETSCALES(graph);
    VZLABELAXES(graph);
    const DrawnText* x_first = first_of(0);
    const DrawnText* y_first = first_of(1);
    ASSERT_TRUE(x_first && y_first);
    EXPECT_EQ(x_first->text, "-10");
    EXPECT_GT(x_first->y, wy(0, -10));
    EXPECT_LT(y_first->x, wx(-10, 0));
}

TEST_F(Axes, NumbersMoveClearOfTheAxes) {
    VZSETSCALES(graph);
    VZLABELAXES(graph);
    // The x number 0 is moved right of the y axis, the y number 0 above the x axis.
    for (const DrawnText& t : texts) {
        if (t.text != "0") continue;
        if (t.what == 0)
            EXPECT_GT(t.x, wx(0, 0) + cw);
        else
            EXPECT_LT(t.y, wy(0, 0));
    }
    // With the moved-number rule 2 those are dropped instead.
    texts.clear();
    for (int which : {1, 2}) {
        VZLABELSETTINGS r{};
        VZGETLABELSETTINGS(graph, which, &r);
        r.moved_number_rule = 2;
        VZSETLABELSETTINGS(graph, which, &r);
    }
    VZLABELAXES(graph);
    for (const DrawnText& t : texts) EXPECT_NE(t.text, "0") << t.what;
}

TEST_F(Axes, NarrowWindowsAndCrowdedNumbers) {
    // 3 cw n reaches the width: no numbers on any axis; one pixel more and they come.
    make_graph(3 * cw * 5, 300);
    VZSETSCALES(graph);
    VZLABELAXES(graph);
    EXPECT_TRUE(texts.empty());
    make_graph(3 * cw * 5 + 1, 300);
    VZSETSCALES(graph);
    VZLABELAXES(graph);
    EXPECT_FALSE(texts_of(0).empty());
    EXPECT_FALSE(texts_of(1).empty());
    // A number width below 0 turns the numbers of an axis off.
    texts.clear();
    VZSETGRAPHPARAM(graph, 14, -1);
    VZLABELAXES(graph);
    EXPECT_TRUE(texts_of(1).empty());
    // Numbers that would touch are reduced to the first and last.
    make_graph(400, 300);
    texts.clear();
    VZSETGRAPHPARAM(graph, 131, 3);
    VZSETRANGES(graph, 0, 40000, 0, 1);
    VZSETGRAPHPARAM(graph, 1, 40);
    VZSETGRAPHPARAM(graph, 13, 8);
    VZSETSCALES(graph);
    VZLABELAXES(graph);
    const std::vector<std::string> ends = {"0", "40000"};
    EXPECT_EQ(texts_of(0), ends);
}

TEST_F(Axes, AMovedNumberIsCheckedForCrowdingWhereItWasMoved) {
    // The y number 0 stands over the x axis (which reaches left of the y axis) and is
    // moved up clear of it, into the box of the 10: the y axis counts as crowded. Dropped
    // instead (rule 2), it takes no room and the inner numbers are drawn.
    make_graph(400, 300);
    VZSETRANGES(graph, -2, 22, 0, 100);
    VZSETGRAPHPARAM(graph, 2, 10);
    struct Case {
        int rule;
        std::vector<std::string> numbers;
    };
    const std::vector<Case> cases = {
        {1, {"0", "100"}},
        {2, {"100", "10", "20", "30", "40", "50", "60", "70", "80", "90"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("moved-number rule " + std::to_string(c.rule));
        VZLABELSETTINGS r{};
        VZGETLABELSETTINGS(graph, 2, &r);
        r.moved_number_rule = c.rule;
        VZSETLABELSETTINGS(graph, 2, &r);
        texts.clear();
        VZSETSCALES(graph);
        ASSERT_DOUBLE_EQ(scale().step[1], 10);
        VZLABELAXES(graph);
        EXPECT_EQ(texts_of(1), c.numbers);
    }
}

TEST_F(Axes, MisuseIsReportedAndDrawingGoesOn) {
    struct Case {
        const char* text;
        void (*provoke)(VZGRAPH, grap::ScaleState&);
    };
    const Case cases[] = {
        {"wrong axis type",
         [](VZGRAPH g, grap::ScaleState&) {
             VZSETGRAPHPARAM(g, 131, 7);
             VZDRAWAXES(g);
         }},
        {"wrong pip mode",
         [](VZGRAPH g, grap::ScaleState&) {
             VZSETGRAPHPARAM(g, 16, 5);
             VZDRAWAXES(g);
         }},
        {"wrong ranges on axis",
         [](VZGRAPH g, grap::ScaleState& s) {
             s.step[0] = 0;
             VZLABELAXES(g);
         }},
        {"wrong ranges on axis",
         [](VZGRAPH g, grap::ScaleState& s) {
             s.step[0] = std::nan("");
             VZLABELAXES(g);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        VZDEFAULTS(graph);
        VZSETSCALES(graph);
        const unsigned before = grap::misuse_count();
        c.provoke(graph, scale());
        EXPECT_GT(grap::misuse_count(), before);
        EXPECT_EQ(grap::last_misuse_text(), c.text);
    }
    // A step far below the range's precision neither loops nor draws numbers.
    VZDEFAULTS(graph);
    VZSETSCALES(graph);
    texts.clear();
    scale().step[0] = 1e-300;
    VZLABELAXES(graph);
    VZDRAWAXES(graph);
    VZDRAWGRID(graph);
    EXPECT_TRUE(texts_of(0).empty());
}

TEST_F(Axes, ProjectionWithoutFiniteValuesDrawsNothing) {
    for (const bool space : {false, true}) {
        SCOPED_TRACE(space ? "space view" : "plane view");
        VZCLEARWINDOW(graph);
        texts.clear();
        if (space) VZSETVIEW3D(graph);
        VZSETGRAPHPARAM(graph, 140, 2);
        for (int type : {4, 5, 6}) VZSETTITLESTRING(graph, int16_t(type), "title");
        VZSETSCALES(graph);
        scale().c1 = scale().c3 = std::nan("");
        VZDRAWAXES(graph);
        VZLABELAXES(graph);
        VZDRAWBOX(graph);
        EXPECT_EQ(count(white), 400 * 300);
        EXPECT_TRUE(texts.empty());
    }
}

TEST_F(Axes, SpaceBoxLeavesOutTheEdgesAtTheFarCorner) {
    VZSETVIEW3D(graph);
    VZSETGRAPHPARAM(graph, 131, 3);
    VZSETSCALES(graph);
    VZDRAWBOX(graph);
    const grap::GrapSettings& g = record(graph).grap;
    const double e = g.elevation, a = g.azimuth;
    const bool high[3] = {std::cos(a) * std::sin(e) >= 0, std::sin(a) * std::sin(e) >= 0,
                          std::cos(e) >= 0};
    int drawn = 0;
    for (int c = 0; c < 3; ++c) {
        // Edges along c at the four positions of the two other coordinates.
        for (int k = 0; k < 4; ++k) {
            bool other[2] = {bool(k & 1), bool(k & 2)};
            double p[3];
            int flips = 0, slot = 0;
            for (int d = 0; d < 3; ++d) {
                if (d == c) {
                    p[d] = 0.5 * (scale().low_end[d] + scale().high_end[d]);
                    continue;
                }
                const bool h = other[slot++];
                p[d] = h ? scale().high_end[d] : scale().low_end[d];
                flips += h != high[d];
            }
            const int x = VZUSERTOWINDOWX3(graph, p[0], p[1], p[2]);
            const int y = VZUSERTOWINDOWY3(graph, p[0], p[1], p[2]);
            bool ink = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) ink = ink || at(x + dx, y + dy) != white;
            SCOPED_TRACE("edge along " + std::to_string(c) + " flips " + std::to_string(flips));
            // An edge with both ends away from the reference corner meets the far one.
            EXPECT_EQ(ink, flips < 2);
            drawn += ink;
        }
    }
    EXPECT_EQ(drawn, 9);
}

TEST_F(Axes, BorderOutlinesTheWindow) {
    VZPEN(graph, axis_color, 1, 1);
    VZDRAWBORDER(graph);
    EXPECT_EQ(at(0, 0), axis_color);
    EXPECT_EQ(at(399, 299), axis_color);
    EXPECT_EQ(at(200, 299), axis_color);
    EXPECT_EQ(at(200, 150), white);
}

TEST_F(Axes, StoredTitlesAreDrawnByTheAxes) {
    for (int type : {4, 5, 6, 7}) VZSETTITLESTRING(graph, int16_t(type), "title");
    VZSETSCALES(graph);
    VZDRAWAXES(graph);
    EXPECT_EQ(texts_of(4).size(), 1u);
    EXPECT_EQ(texts_of(5).size(), 1u);
    EXPECT_TRUE(texts_of(6).empty()) << "no z title in a plane view";
    EXPECT_EQ(texts_of(7).size(), 1u);
    texts.clear();
    VZSETVIEW3D(graph);
    VZSETSCALES(graph);
    VZDRAWAXES(graph);
    EXPECT_EQ(texts_of(6).size(), 1u);
}

TEST_F(Axes, DefaultTitlePlacement) {
    VZSETSCALES(graph);
    VZGRAPHTITLE(graph, 7, "Graph");
    VZGRAPHTITLE(graph, 4, "The x-axis");
    const DrawnText* graph_title = first_of(7);
    const DrawnText* x_title = first_of(4);
    ASSERT_TRUE(graph_title && x_title);
    EXPECT_EQ(graph_title->x, 200);
    EXPECT_EQ(graph_title->y, int(std::lround(1.2 * ch)));
    EXPECT_GE(x_title->x, wx(0, 0));
    EXPECT_GT(x_title->y, wy(0, 0) + ch);
    // Drawn centred about the middle of the window.
    int left_ink = 0, right_ink = 0;
    for (int y = 0; y < 2 * ch; ++y)
        for (int x = 150; x < 250; ++x) (x < 200 ? left_ink : right_ink) += at(x, y) != white;
    EXPECT_GT(left_ink, 0);
    EXPECT_GT(right_ink, 0);
}

TEST_F(Axes, TitleReferences) {
    VZSETSCALES(graph);
    struct Case {
        int type;
        int reference;
        int x; // expected anchor
    };
    const Case cases[] = {
        {7, 1, 0},          {7, 2, 200},      {7, 3, 400},
        {4, 1, wx(-10, 0)}, {4, 2, wx(0, 0)}, {4, 3, wx(10, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " reference " +
                     std::to_string(c.reference));
        VZLABELSETTINGS r{};
        VZGETLABELSETTINGS(graph, int16_t(c.type), &r);
        r.automatic = 0;
        r.x_offset = r.y_offset = 0;
        r.title_reference = int16_t(c.reference);
        VZSETLABELSETTINGS(graph, int16_t(c.type), &r);
        texts.clear();
        VZGRAPHTITLE(graph, int16_t(c.type), "T");
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].x, c.x);
    }
}

TEST_F(Axes, TitleMisuseAndTextSettings) {
    VZSETSCALES(graph);
    VZLABELSETTINGS before{};
    VZGETLABELSETTINGS(graph, 8, &before);
    VZGRAPHTITLE(graph, 3, "T");
    EXPECT_EQ(grap::last_misuse_text(), "wrong title type");
    VZLABELSETTINGS r{};
    VZGETLABELSETTINGS(graph, 7, &r);
    r.automatic = 0;
    r.title_reference = 4;
    VZSETLABELSETTINGS(graph, 7, &r);
    VZGRAPHTITLE(graph, 7, "T");
    EXPECT_EQ(grap::last_misuse_text(), "TitleRef out of range");
    EXPECT_TRUE(texts.empty());
    // A z title in a plane view where the plane placement applies (axes not in mode 1) is
    // reported, and drawn all the same.
    VZSETGRAPHPARAM(graph, 131, 2);
    VZGRAPHTITLE(graph, 6, "z");
    EXPECT_EQ(grap::last_misuse_text(), "z-label drawing not expected");
    EXPECT_EQ(texts_of(6).size(), 1u);
    VZLABELSETTINGS after{};
    VZGETLABELSETTINGS(graph, 8, &after);
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
}

TEST_F(Axes, AutomaticMarginsMakeRoomForTitles) {
    VZSETGRAPHPARAM(graph, 143, 1);
    VZSETGRAPHPARAM(graph, 131, 3);
    VZSETSCALES(graph);
    const int top = VZGETGRAPHPARAM(graph, 7), bottom = VZGETGRAPHPARAM(graph, 6);
    const int left = VZGETGRAPHPARAM(graph, 4);
    for (int type : {4, 5, 7}) VZSETTITLESTRING(graph, int16_t(type), "title");
    VZSETSCALES(graph);
    EXPECT_EQ(VZGETGRAPHPARAM(graph, 7), top + ch);
    EXPECT_EQ(VZGETGRAPHPARAM(graph, 6), bottom + (3 * ch) / 2);
    EXPECT_EQ(VZGETGRAPHPARAM(graph, 4), left + (3 * ch) / 2);
}

TEST_F(Axes, TitleStrings) {
    char buffer[16];
    VZSETTITLESTRING(graph, 7, "12345678");
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(VZGETTITLESTRING(graph, 7, buffer, 5), 4);
    EXPECT_STREQ(buffer, "1234");
    EXPECT_EQ(VZGETTITLESTRING(graph, 7, buffer, 16), 8);
    EXPECT_STREQ(buffer, "12345678");
    // Sizes below 1 and other types write nothing.
    for (int16_t size : {int16_t(0), int16_t(-3)}) {
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(VZGETTITLESTRING(graph, 7, buffer, size), 0);
        EXPECT_EQ(buffer[0], 'x');
    }
    EXPECT_EQ(VZGETTITLESTRING(graph, 7, nullptr, 5), 0);
    EXPECT_EQ(VZGETTITLESTRING(graph, 7, buffer, 1), 0);
    EXPECT_STREQ(buffer, "");
    for (int16_t type : {int16_t(3), int16_t(8)}) {
        VZSETTITLESTRING(graph, type, "other");
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(VZGETTITLESTRING(graph, type, buffer, 16), 0);
        EXPECT_EQ(buffer[0], 'x');
    }
    EXPECT_EQ(VZGETTITLESTRING(graph, 7, buffer, 16), 8);
    VZSETTITLESTRING(graph, 7, "");
    EXPECT_EQ(VZGETTITLESTRING(graph, 7, buffer, 16), 0);
    VZSETTITLESTRING(graph, 4, "x");
    VZSETTITLESTRING(graph, 4, nullptr);
    EXPECT_EQ(VZGETTITLESTRING(graph, 4, buffer, 16), 0);
    // A long title is kept whole and drawn cut to 255 characters.
    const std::string long_title(1000, 'W');
    VZSETTITLESTRING(graph, 5, long_title.c_str());
    char big[1200];
    EXPECT_EQ(VZGETTITLESTRING(graph, 5, big, int16_t(sizeof big)), 1000);
    VZSETSCALES(graph);
    VZDRAWAXES(graph);
    ASSERT_EQ(texts_of(5).size(), 1u);
    EXPECT_EQ(texts_of(5)[0].size(), 255u);
}

TEST_F(Axes, NullGraphIsSafe) {
    char buffer[4] = "abc";
    VZDRAWBORDER(nullptr);
    VZDRAWAXES(nullptr);
    VZDRAWBOX(nullptr);
    VZDRAWGRID(nullptr);
    VZLABELAXES(nullptr);
    VZGRAPHTITLE(nullptr, 7, "t");
    VZSETTITLESTRING(nullptr, 7, "t");
    EXPECT_EQ(VZGETTITLESTRING(nullptr, 7, buffer, 4), 0);
    EXPECT_STREQ(buffer, "abc");
}

} // namespace
} // namespace fenplot::testing
