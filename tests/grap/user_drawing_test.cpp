/*
 * Draws through the exported VZ functions and checks the outcome in two ways: by reading pixels
 * back from the window and by looking into the graph's record for the pen and scale state.
 * UserDrawing opens a new graph for each test, scaled so that tests convert a point once with wx
 * and wy and then step in whole pixels, with rows counted downward. Pixels accumulate until
 * VZCLEARWINDOW, so cases that could affect each other's check are separated by a clear. Arrays
 * supplies the coordinates for the polygon tests.
 */
#include "arrays/real_array.h"
#include "core/last_error.h"
#include "grap/misuse.h"
#include "grap/user_drawing.h"
#include "window/graph_fixture.h"

#include <fenplot.h>
#include <fenwin/heap.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace fenplot::testing {
namespace {

constexpr fenwin::Color pen_color = 0x0000FF;
constexpr fenwin::Color symbol_color = 0x00FF00;

// A 400 x 300 graph with 0..40 by 0..30 user units on the whole window, cleared to white
// and drawing in a red pen of width 1.
class UserDrawing : public GraphTest {
protected:
    void SetUp() override {
        GraphTest::SetUp();
        graph = open(400, 300, 2);
        ASSERT_NE(graph, nullptr);
        // Without margins, 40 by 30 units fill 400 by 300 pixels, which gives 10 pixels per unit
        // both ways. Pixel distances in the tests, such as 0.4 units for 4 pixels, rest on this.
        VZSETMARGINS(graph, 0, 0, 0, 0);
        VZSETRANGES(graph, 0, 40, 0, 30);
        VZSETGRAPHPARAM(graph, 132, 0); // ends as given
        VZSETSCALES(graph);
        VZBACKCOLOR(graph, white);
        VZCLEARWINDOW(graph);
        VZPEN(graph, pen_color, 1, 1);
        // Symbol size in pixels; it is also the length that an error bar half must exceed to be
        // drawn, and the reach of its cap to each side.
        VZSETGRAPHPARAM(graph, 137, 4);
    }
    void TearDown() override {
        VZCLOSEGRAPH(graph);
        GraphTest::TearDown();
    }
    int wx(double x, double y) const { return VZUSERTOWINDOWX(graph, x, y); }
    int wy(double x, double y) const { return VZUSERTOWINDOWY(graph, x, y); }
    fenwin::Color at(int x, int y) const { return shown(graph, x, y); }
    int pen_pixels() const { return count_shown(graph, pen_color, 400, 300); }
    // Number of pen pixels in row y between x1 and x2.
    int row_pixels(int y, int x1, int x2) const {
        int n = 0;
        for (int x = x1; x <= x2; ++x) n += at(x, y) == pen_color;
        return n;
    }
    grap::ScaleState& scale() { return record(graph).grap.scale; }

    VZGRAPH graph = nullptr;
};

TEST_F(UserDrawing, LineBeyondTheClipLimitAndBack) {
    const int x0 = wx(10, 5), y0 = wy(10, 5);
    VZMOVEABS(graph, 10, 5);
    VZDRAWABS(graph, 10, 1e7); // straight up, far beyond the limit
    // The visible part reaches the top of the window.
    for (int y = 0; y <= y0; ++y) ASSERT_EQ(at(x0, y), pen_color) << "row " << y;
    EXPECT_FALSE(scale().pen_inside);
    // Back from the far point: drawn from its own projection, so almost vertical in the
    // window rather than a diagonal from the window edge.
    VZDRAWABS(graph, 30, 5);
    // Halfway down, the line from (10, 1e7) to (30, 5) is a tiny fraction of a pixel from x = 30.
    // A line restarted at the window edge, from (10, 30), would cross that row near x = 20, inside
    // the range that must stay empty.
    const int x1 = wx(30, 5);
    const int mid = y0 / 2;
    EXPECT_GE(row_pixels(mid, x1 - 1, x1), 1);
    EXPECT_EQ(row_pixels(mid, x0 + 2, x1 - 3), 0);
}

// Visibility is decided by the ends, not by what the line crosses: with both ends beyond the clip
// limit the segment is dropped even where it passes through the window. One far finite end still
// gives a clipped line, whereas a NaN or infinite end drops the segment although its start is
// inside.
TEST_F(UserDrawing, SegmentsWithBothEndsOutsideAreNotDrawn) {
    struct Case {
        const char* what;
        double x1, y1, x2, y2;
        bool drawn;
    };
    const Case cases[] = {
        {"across the whole window", -1e6, 15, 1e6, 15, false},
        {"diagonally across", -1e6, -1e6, 1e6, 1e6, false},
        {"one end inside", 20, 15, 1e6, 15, true},
        {"both ends inside", 1, 15, 39, 15, true},
        {"an end of NaN", 20, 15, std::nan(""), 15, false},
        {"an infinite end", 20, 15, std::numeric_limits<double>::infinity(), 15, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VZCLEARWINDOW(graph);
        VZMOVEABS(graph, c.x1, c.y1);
        VZDRAWABS(graph, c.x2, c.y2);
        EXPECT_EQ(pen_pixels() > 0, c.drawn);
    }
}

// The two-coordinate relative calls change x and y only, while VZMOVEABS puts z back to the plane
// height. Traced: (1, 2, 3) moves to (2, 3, 3), draws to (3, 3, 3), then to (3, 3, 5).
TEST_F(UserDrawing, RelativeStepsKeepThePensOwnZ) {
    VZMOVEABS3(graph, 1, 2, 3);
    VZMOVEREL(graph, 1, 1);
    EXPECT_EQ(scale().pen_x, 2);
    EXPECT_EQ(scale().pen_y, 3);
    EXPECT_EQ(scale().pen_z, 3);
    VZDRAWREL(graph, 1, 0);
    EXPECT_EQ(scale().pen_z, 3);
    VZDRAWREL3(graph, 0, 0, 2);
    EXPECT_EQ(scale().pen_z, 5);
    VZMOVEABS(graph, 1, 2);
    EXPECT_EQ(scale().pen_z, record(graph).grap.plane_height);
}

TEST_F(UserDrawing, SymbolsOfTheTable) {
    const int s = 4;
    struct Case {
        int symbol;
        int on_dx, on_dy;   // a pixel the symbol covers, relative to its centre
        int off_dx, off_dy; // one it leaves alone
    };
    // Offsets are in window pixels, so a negative dy lies above the centre. Symbol 5, for example,
    // must paint the pixel four rows above the centre and leave the centre itself unpainted.
    const Case cases[] = {
        {1, 0, 0, 1, 0},     {2, s, 0, s, s},      {3, s, s, s, 0},
        {4, s, 0, 0, 0},     {5, 0, -s, 0, 0},     {6, s, 0, 0, 0},
        {7, 0, 0, s + 1, 0}, {8, 0, s / 2, s, -s}, {9, 0, 0, s + 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("symbol " + std::to_string(c.symbol));
        VZCLEARWINDOW(graph);
        VZPLOTSYMBOL(graph, 20, 15, int16_t(c.symbol));
        const int x = wx(20, 15), y = wy(20, 15);
        EXPECT_EQ(at(x + c.on_dx, y + c.on_dy), pen_color);
        EXPECT_NE(at(x + c.off_dx, y + c.off_dy), pen_color);
    }
}

TEST_F(UserDrawing, SymbolsThatDrawNothingLeaveThePenAlone) {
    VZPEN(graph, pen_color, 3, 2);
    VZSETGRAPHCOLOR(graph, 14, symbol_color); // symbol colour
    VZSETGRAPHPARAM(graph, 148, 1);           // symbol colour flag
    const unsigned reports = grap::misuse_count();
    VZCLEARWINDOW(graph);
    // These three are skipped without a report: symbol 0 is an accepted way to draw nothing, and a
    // good symbol at a far or NaN position is left out. The values 10 and -1 further down lie just
    // outside 0 to 9 and add one report each.
    VZPLOTSYMBOL(graph, 20, 15, 0);
    VZPLOTSYMBOL(graph, 1e9, 15, 7);
    VZPLOTSYMBOL3(graph, 20, 15, std::nan(""), 7);
    EXPECT_EQ(grap::misuse_count(), reports);
    VZPLOTSYMBOL(graph, 20, 15, 10);
    VZPLOTSYMBOL(graph, 20, 15, -1);
    EXPECT_EQ(grap::misuse_count(), reports + 2);
    EXPECT_EQ(grap::last_misuse_text(), "wrong symbol constant");
    EXPECT_EQ(count_shown(graph, symbol_color, 400, 300), 0);
    const core::PenSetting& pen = record(graph).pen;
    EXPECT_EQ(pen.color, pen_color);
    EXPECT_EQ(pen.style, 3);
    EXPECT_EQ(pen.width, 2);
    // A drawn symbol takes the symbol colour and gives the pen back.
    VZPLOTSYMBOL(graph, 20, 15, 7);
    EXPECT_EQ(at(wx(20, 15), wy(20, 15)), symbol_color);
    EXPECT_EQ(record(graph).pen.style, 3);
    EXPECT_EQ(record(graph).pen.width, 2);
}

TEST_F(UserDrawing, ErrorBarHalvesAboveTheSymbolSizeOnly) {
    // 10 pixels per unit: dx 0.4 is 4 pixels (the symbol size, no bar), dy 2 is 20.
    ASSERT_EQ(wx(1, 0) - wx(0, 0), 10);
    VZERRORBAR(graph, 20, 15, 0.4, 2, 0);
    const int x = wx(20, 15), y = wy(20, 15);
    EXPECT_EQ(at(x - 4, y), white);
    EXPECT_EQ(at(x + 4, y), white);
    EXPECT_EQ(at(x, y - 20), pen_color);
    EXPECT_EQ(at(x, y + 20), pen_color);     // symmetric
    EXPECT_EQ(at(x - 4, y - 20), pen_color); // cap
    EXPECT_EQ(at(x, y - 21), white);
    VZCLEARWINDOW(graph);
    // Now dx is 5 pixels, one more than the symbol size, so the horizontal bar appears with its
    // cap, while dy 0 gives no vertical bar.
    VZERRORBAR(graph, 20, 15, 0.5, 0, 0);
    EXPECT_EQ(at(x + 5, y), pen_color);
    EXPECT_EQ(at(x + 5, y + 4), pen_color);
    EXPECT_EQ(at(x, y - 5), white);
    // Absurd half-lengths and NaN neither crash nor draw where they should not.
    VZERRORBAR(graph, 20, 15, 1e300, std::nan(""), 0);
    EXPECT_EQ(at(0, y), pen_color);
    EXPECT_EQ(at(x, 0), white);
}

TEST_F(UserDrawing, AbsurdSymbolSizesAreDrawnClippedToTheWindow) {
    // The extremes of int16_t: -32768 has no positive counterpart in 16 bits, so negating the size
    // in that type would overflow.
    for (int16_t size : {int16_t(32767), int16_t(-32768)}) {
        SCOPED_TRACE(size);
        VZSETGRAPHPARAM(graph, 137, size);
        for (int16_t symbol = 1; symbol <= 9; ++symbol) VZPLOTSYMBOL(graph, 20, 15, symbol);
        VZERRORBAR(graph, 20, 15, 1e6, 1e6, 9);
    }
    EXPECT_EQ(at(0, 0), pen_color); // the filled square covers the window
}

TEST_F(UserDrawing, CrossWiresSpanTheAxes) {
    VZCROSSWIRES(graph, 10, 20);
    const int x = wx(10, 20), y = wy(10, 20);
    EXPECT_EQ(row_pixels(y, wx(0, 0), wx(40, 0) - 1), wx(40, 0) - wx(0, 0));
    for (int row = wy(0, 30); row < wy(0, 0); ++row) ASSERT_EQ(at(x, row), pen_color);
}

TEST_F(UserDrawing, GraphLabelsInsideTheClipLimitOnly) {
    VZTEXTCOLOR(graph, pen_color);
    VZGRAPHLABEL(graph, 1e6, 15, "far");
    VZGRAPHLABEL(graph, 20, 15, nullptr);
    EXPECT_EQ(count_shown(graph, white, 400, 300), 400 * 300);
    VZGRAPHLABEL(graph, 20, 15, "label");
    EXPECT_LT(count_shown(graph, white, 400, 300), 400 * 300);
    const std::string long_text(1000, 'W');
    VZGRAPHLABEL3(graph, 0, 15, 0, long_text.c_str()); // cut, no overrun
}

class Arrays {
public:
    // Rows may differ in length, which the checks on short arrays need. The handles belong to this
    // object until its destructor disposes them, so it is passed by reference.
    explicit Arrays(std::vector<std::vector<double>> values) {
        for (const auto& v : values) {
            VZARRAY a = VZNEWARRAY1(int16_t(v.size()));
            for (std::size_t i = 0; i < v.size(); ++i) VZSETARRAY1(a, int16_t(i + 1), v[i]);
            m_arrays.push_back(a);
        }
    }
    ~Arrays() {
        for (VZARRAY& a : m_arrays) VZDISPOSEARRAY(a);
    }
    VZARRAY operator[](std::size_t i) const { return m_arrays[i]; }

private:
    std::vector<VZARRAY> m_arrays;
};

TEST_F(UserDrawing, PolygonArrayChecks) {
    // a[0] to a[2] are the x, y and z of a rectangle's four corners; a[3] has only two elements,
    // so a count of 4 runs past it.
    Arrays a({{5, 35, 35, 5}, {5, 5, 25, 25}, {0, 0, 0, 0}, {1, 2}});
    VZARRAY square = VZNEWARRAY2(2, 2);
    struct Case {
        const char* what;
        int16_t code;
        int16_t (*call)(VZGRAPH, const Arrays&, VZARRAY);
    };
    // The 2D calls answer 20804 to a null array and a two-dimensional one alike, and 20802 to a
    // short one. The 3D calls tell the same three cases apart as 1, 2 and 3.
    const Case cases[] = {
        {"2D count beyond x", 20802,
         [](VZGRAPH g, const Arrays& r, VZARRAY) { return VZDRAWPOLYGON(g, r[3], r[1], 4); }},
        {"2D count beyond y", 20802,
         [](VZGRAPH g, const Arrays& r, VZARRAY) { return VZFILLPOLYGON(g, r[0], r[3], 4); }},
        {"2D two-dimensional", 20804,
         [](VZGRAPH g, const Arrays& r, VZARRAY m) { return VZDRAWPOLYGON(g, m, r[1], 2); }},
        {"2D null", 20804,
         [](VZGRAPH g, const Arrays& r, VZARRAY) { return VZFILLPOLYGON(g, r[0], nullptr, 2); }},
        {"3D null zs", 1,
         [](VZGRAPH g, const Arrays& r, VZARRAY) {
             return VZFILLPOLYGON3(g, r[0], r[1], nullptr, 4);
         }},
        {"3D two-dimensional", 2,
         [](VZGRAPH g, const Arrays& r, VZARRAY m) { return VZDRAWPOLYGON3(g, r[0], r[1], m, 2); }},
        {"3D short", 3,
         [](VZGRAPH g, const Arrays& r, VZARRAY) {
             return VZDRAWPOLYGON3(g, r[0], r[1], r[3], 4);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.call(graph, a, square), c.code);
        EXPECT_EQ(pen_pixels(), 0);
    }
    EXPECT_EQ(VZFILLPOLYGON3(graph, a[0], a[1], a[2], 4), 0);
    EXPECT_EQ(at(wx(20, 15), wy(20, 15)), pen_color);
    EXPECT_EQ(VZDRAWPOLYGON(nullptr, a[0], a[1], 4), 0);
    VZDISPOSEARRAY(square);
}

TEST_F(UserDrawing, PolygonOutlineIsOpenAndDropsFarVertices) {
    Arrays a({{5, 35, 1e9, 35, 5}, {5, 5, 15, 25, 25}});
    EXPECT_EQ(VZDRAWPOLYGON(graph, a[0], a[1], 5), 0);
    // Through (5, 5), (35, 5), (35, 25), (5, 25): the far vertex is left out, and the
    // outline is not closed back to the first point.
    EXPECT_EQ(at(wx(20, 5), wy(20, 5)), pen_color);
    // The side from (35, 5) to (35, 25) is there only if the neighbours of the dropped vertex are
    // joined directly.
    EXPECT_EQ(at(wx(35, 15), wy(35, 15)), pen_color);
    EXPECT_EQ(at(wx(20, 25), wy(20, 25)), pen_color);
    EXPECT_EQ(at(wx(5, 15), wy(5, 15)), white);
}

TEST_F(UserDrawing, PolygonWithoutRoomReportsAndDrawsNothing) {
    Arrays a({{5, 35, 35, 5}, {5, 5, 25, 25}});
    // The arrays are made before the budget is lowered, so the limit falls on the fill call and
    // not on its input.
    fenwin::heap::set_budget(fenwin::heap::used_memory() + 8);
    EXPECT_EQ(VZFILLPOLYGON(graph, a[0], a[1], 4), grap::polygon_room_code);
    EXPECT_EQ(core::error_code(), grap::polygon_room_code);
    // Lifted before the pixels are read and the fixture closes the graph, so that neither runs
    // under the budget.
    fenwin::heap::reset_limits();
    EXPECT_EQ(pen_pixels(), 0);
}

TEST_F(UserDrawing, NullGraphIsSafe) {
    VZMOVEABS(nullptr, 1, 1);
    VZMOVEREL(nullptr, 1, 1);
    VZMOVEABS3(nullptr, 1, 1, 1);
    VZMOVEREL3(nullptr, 1, 1, 1);
    VZDRAWABS(nullptr, 1, 1);
    VZDRAWREL(nullptr, 1, 1);
    VZDRAWABS3(nullptr, 1, 1, 1);
    VZDRAWREL3(nullptr, 1, 1, 1);
    VZGRAPHLABEL(nullptr, 1, 1, "x");
    VZGRAPHLABEL3(nullptr, 1, 1, 1, "x");
    VZPLOTSYMBOL(nullptr, 1, 1, 2);
    VZPLOTSYMBOL3(nullptr, 1, 1, 1, 2);
    VZCROSSWIRES(nullptr, 1, 1);
    VZCROSSWIRES3(nullptr, 1, 1, 1);
    VZERRORBAR(nullptr, 1, 1, 1, 1, 2);
    // A null graph takes precedence over null arrays: a live graph with a null zs gives 1, but
    // here the result is 0.
    EXPECT_EQ(VZDRAWPOLYGON3(nullptr, nullptr, nullptr, nullptr, 3), 0);
}

} // namespace
} // namespace fenplot::testing
