// What the point plots and histograms draw, stroke by stroke, on a graph without a window.

#include "draw/histograms.h"
#include "draw/plot_services.h"
#include "draw/point_plots.h"
#include "draw_fixture.h"
#include "grap/graph_parameters.h"

#include <cmath>
#include <limits>

namespace fenplot::draw {
namespace {

constexpr std::uint32_t plot_color = 0x00ff00;
// Used as an x value to break a line: a quiet NaN compares unequal even to itself, so it can stand
// in for a missing point but not be matched with EXPECT_EQ.
const double nan = std::numeric_limits<double>::quiet_NaN();

using PlotGeometry = WindowlessGraph;

// ---- point plots ----

TEST_F(PlotGeometry, PlanePointsJoinedAndMarkedBySymbolCode) {
    Array x = vector_of({1, 2, 3}), y = vector_of({1, 4, 9});
    // A code from 10 up joins the points, and what is left after taking off 10 is the mark: 12
    // gives lines and mark 2, 10 gives lines with mark 0, which is none. Below 10 there are no
    // lines, and the code itself is the mark. Three points make two strokes, so lines is 2 and not
    // 3.
    struct Case {
        int symbol;
        int lines, symbols, code;
    } cases[] = {
        {12, 2, 3, 2}, // solid lines and plus marks
        {10, 2, 0, 0}, // lines without marks
        {3, 0, 3, 3},  // marks only
        {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        RecordingPen pen;
        // Must differ from plot_color, or the check at the end of the loop could not tell a
        // restored colour from one left as the plot set it.
        graph.pen.color = 0x111111;
        EXPECT_EQ(draw_points2(&graph, x.get(), y.get(), 3, c.symbol, plot_color, 0, pen), 0);
        EXPECT_EQ(int(pen.of(PenEvent::Draw).size()), c.lines);
        auto symbols = pen.of(PenEvent::Symbol);
        ASSERT_EQ(int(symbols.size()), c.symbols);
        for (const PenEvent& s : symbols) EXPECT_EQ(s.value, c.code);
        // Without marks the list is empty, so index 2 exists for the marked cases alone. The third
        // point has y = 9, which shows that the pen receives data values and not screen positions.
        if (c.symbols) {
            EXPECT_EQ(symbols[2].points[0].y, 9);
        }
        // Plot colour first, solid pen for lines, the pen's colour back at the end.
        ASSERT_FALSE(pen.events.empty());
        // Holds for code 0 as well: a plot with neither lines nor marks still sets the plot colour
        // and puts the old one back.
        EXPECT_EQ(pen.events.front().kind, PenEvent::Color);
        EXPECT_EQ(pen.events.front().value, int(plot_color));
        EXPECT_EQ(pen.of(PenEvent::Style).size(), c.lines ? 1u : 0u);
        EXPECT_EQ(pen.events.back().kind, PenEvent::Color);
        EXPECT_EQ(pen.events.back().value, 0x111111);
    }
}

TEST_F(PlotGeometry, SymbolColorFlagColorsTheSymbolsNotThePen) {
    Array x = vector_of({1, 2}), y = vector_of({1, 2});
    g.symbol_color_flag = true;
    RecordingPen pen;
    EXPECT_EQ(draw_points2(&graph, x.get(), y.get(), 2, 12, plot_color, 0, pen), 0);
    // With the flag set, no colour event reaches the pen, neither the change at the start nor the
    // return at the end. The plot colour goes into the graph's settings instead.
    EXPECT_TRUE(pen.of(PenEvent::Color).empty());
    EXPECT_EQ(g.symbol_color, plot_color); // a lasting change
}

TEST_F(PlotGeometry, NonFinitePointBreaksTheLineOfAPointPlot) {
    Array x = vector_of({1, nan, 3, 4}), y = vector_of({1, 2, 3, 4});
    RecordingPen pen;
    EXPECT_EQ(draw_points2(&graph, x.get(), y.get(), 4, 11, plot_color, 0, pen), 0);
    // The first point is a move, the NaN point is skipped, x = 3 starts afresh with a second move,
    // and x = 4 is the one stroke. The three finite points keep their marks, including the first,
    // which no line reaches.
    EXPECT_EQ(pen.of(PenEvent::Move).size(), 2u);
    EXPECT_EQ(pen.of(PenEvent::Draw).size(), 1u);
    EXPECT_EQ(pen.of(PenEvent::Symbol).size(), 3u);
}

TEST_F(PlotGeometry, GridPointsStandOnSticksFromZero) {
    // value[j, i] for x index j and y index i.
    Array x = vector_of({1, 2}), y = vector_of({10, 20}), v = grid_of({{5, 6}, {7, 8}});
    RecordingPen pen;
    EXPECT_EQ(draw_grid_points(&graph, x.get(), y.get(), v.get(), 2, 2, 14, plot_color, 0, pen), 0);
    auto moves = pen.of(PenEvent::Move), draws = pen.of(PenEvent::Draw);
    auto symbols = pen.of(PenEvent::Symbol);
    // These two checks must stop the test on failure, since the loop below indexes both lists up
    // to 3.
    ASSERT_EQ(draws.size(), 4u);
    ASSERT_EQ(symbols.size(), 4u);
    // Row by row in y, then along x: (1,10), (2,10), (1,20), (2,20).
    const double want[4][3] = {{1, 10, 5}, {2, 10, 7}, {1, 20, 6}, {2, 20, 8}};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        // A stick is a move to (x, y, 0) followed by a stroke up to the value, with the mark on
        // its tip. For k = 1 that is (2, 10, 0) to z = 7, the first value of the second row of the
        // grid, because grid rows run along x.
        EXPECT_EQ(moves[k].points[0].x, want[k][0]);
        EXPECT_EQ(moves[k].points[0].y, want[k][1]);
        EXPECT_EQ(moves[k].points[0].z, 0);
        EXPECT_EQ(draws[k].points[0].z, want[k][2]);
        EXPECT_EQ(symbols[k].points[0].z, want[k][2]);
        // Code 14 is split as in the plane: sticks from the 10, mark 4 from the rest.
        EXPECT_EQ(symbols[k].value, 4);
    }
}

TEST_F(PlotGeometry, SpacePointsAreMarkedOrJoined) {
    Array x = vector_of({1, 2, 3}), y = vector_of({4, 5, 6}), z = vector_of({7, 8, 9});
    // Two pens, because events pile up in a pen over calls and the counts of the two plots would
    // mix.
    RecordingPen marks, line;
    EXPECT_EQ(draw_points3(&graph, x.get(), y.get(), z.get(), 3, 5, plot_color, 0, marks), 0);
    EXPECT_EQ(marks.of(PenEvent::Symbol).size(), 3u);
    EXPECT_TRUE(marks.of(PenEvent::Draw).empty());
    EXPECT_EQ(draw_points3(&graph, x.get(), y.get(), z.get(), 3, 15, plot_color, 0, line), 0);
    EXPECT_TRUE(line.of(PenEvent::Symbol).empty()); // no marks on a line in space
    ASSERT_EQ(line.of(PenEvent::Draw).size(), 2u);
    // The second stroke ends at the third point, so its z is 9.
    EXPECT_EQ(line.of(PenEvent::Draw)[1].points[0].z, 9);
}

TEST_F(PlotGeometry, PointPlotFitsRangesAndSetsTheView) {
    Array x = vector_of({1, 2, 3}), y = vector_of({4, 5, 6}), z = vector_of({-7, 8, 9});
    RecordingPen pen;
    EXPECT_EQ(draw_points3(&graph, x.get(), y.get(), z.get(), 3, 1, plot_color, option_fit, pen),
              0);
    // The space plot comes first so that the flag is known to be true before the plane plot has to
    // turn it off.
    EXPECT_TRUE(g.space_view);
    // A fitted range starts at the first value -7 with 0.001 on either side, giving -7.001 to
    // -6.999. The later value 9 then replaces the upper end without a margin of its own.
    EXPECT_DOUBLE_EQ(g.low[2], -7.001);
    EXPECT_DOUBLE_EQ(g.high[2], 9);
    EXPECT_EQ(draw_points2(&graph, x.get(), y.get(), 3, 1, plot_color, option_fit, pen), 0);
    EXPECT_FALSE(g.space_view);
    EXPECT_DOUBLE_EQ(g.high[1], 6);
}

TEST_F(PlotGeometry, PointPlotBadInput) {
    Array x = vector_of({1, 2, 3}), y = vector_of({4, 5, 6}), v = grid_of({{1, 2}, {3, 4}});
    struct Case {
        const char* name;
        std::int16_t code;
        std::int16_t result;
        bool recorded;
    };
    // One pen serves every call of this test, so the single check for symbols at the end covers
    // them all.
    RecordingPen pen;
    // The calls run while the table is being built, in the order written, as a braced list
    // guarantees. The loop afterwards merely compares stored return values. Without a graph the
    // result is 0, as for a plot that succeeded.
    const Case cases[] = {
        {"2D array as y", 20804, draw_points2(&graph, x.get(), v.get(), 2, 1, 0, 0, pen), false},
        {"null x", 20804, draw_points2(&graph, nullptr, y.get(), 2, 1, 0, 0, pen), false},
        {"count past the arrays", 20802, draw_points2(&graph, x.get(), y.get(), 4, 1, 0, 0, pen),
         false},
        {"count 0", 20802, draw_points2(&graph, x.get(), y.get(), 0, 1, 0, 0, pen), true},
        {"1D values over a grid", 20804,
         draw_grid_points(&graph, x.get(), y.get(), y.get(), 2, 2, 1, 0, 0, pen), false},
        {"grid count 0", 20802,
         draw_grid_points(&graph, x.get(), y.get(), v.get(), 0, 2, 1, 0, 0, pen), true},
        {"z of wrong shape", 20804,
         draw_points3(&graph, x.get(), y.get(), v.get(), 2, 1, 0, 0, pen), false},
        {"no graph", 0, draw_points2(nullptr, x.get(), y.get(), 2, 1, 0, 0, pen), false},
    };
    // Results were taken above; the last error is that of the last call only.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.result, c.code);
    }
    // Some calls in the table have recorded an error, so the flag must be cleared before it can
    // show what one call does.
    core::ClearError();
    // A wrong array shape comes back as a return code and leaves the error flag alone, whereas a
    // count of 0 is also recorded with its text. The order matters: after the second call the flag
    // could no longer be expected to be false.
    EXPECT_EQ(draw_points2(&graph, x.get(), v.get(), 2, 1, 0, 0, pen), 20804);
    EXPECT_FALSE(core::error_flag());
    EXPECT_EQ(draw_points2(&graph, x.get(), y.get(), 0, 1, 0, 0, pen), 20802);
    EXPECT_EQ(core::error_text(), "Not enough data");
    EXPECT_TRUE(pen.of(PenEvent::Symbol).empty());
}

// ---- bar charts ----

TEST_F(PlotGeometry, BarWidthsAndOffsetsFollowTheNeighbours) {
    // The left edge is x + offset * width * distance, and the bar is width * distance wide, where
    // distance runs to the next position. For x = 2 in the uneven case the distance is 2, so the
    // bar is 0.8 * 2 = 1.6 wide and starts at 2 - 0.5 * 1.6 = 1.2. An offset of -0.5 therefore
    // centres a bar whatever its width.
    struct Case {
        const char* name;
        std::initializer_list<double> x;
        double width, offset;
        std::vector<std::pair<double, double>> bars; // left, right
    } cases[] = {
        {"centred", {1, 2, 3}, 0.8, -0.5, {{0.6, 1.4}, {1.6, 2.4}, {2.6, 3.4}}},
        // The last bar takes its width from the distance to the one before it.
        {"uneven", {1, 2, 4}, 0.8, -0.5, {{0.6, 1.4}, {1.2, 2.8}, {3.2, 4.8}}},
        {"from the position", {1, 2, 3}, 0.5, 0, {{1, 1.5}, {2, 2.5}, {3, 3.5}}},
        {"single bar is one unit wide", {5}, 1, -0.5, {{4.5, 5.5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Array x = vector_of(c.x);
        // Longer than x in the single bar case, which is allowed: the count passed in decides how
        // many elements are used.
        Array y = vector_of({2, 3, 4});
        RecordingPen pen;
        graph.pen.color = 0x222222;
        int n = int(c.x.size());
        EXPECT_EQ(draw_bars(&graph, x.get(), y.get(), n, c.width, c.offset, plot_color, 0, pen), 0);
        auto fills = pen.of(PenEvent::Fill), outlines = pen.of(PenEvent::Outline);
        ASSERT_EQ(fills.size(), c.bars.size());
        ASSERT_EQ(outlines.size(), c.bars.size());
        for (std::size_t i = 0; i < c.bars.size(); ++i) {
            // The corners go round the bar: bottom left, top left, top right, bottom right. Hence
            // index 0 gives the left edge, index 2 the right edge, and 0 and 3 stand on the zero
            // line.
            const auto& p = fills[i].points;
            ASSERT_EQ(p.size(), 4u);
            EXPECT_NEAR(p[0].x, c.bars[i].first, 1e-12);
            EXPECT_NEAR(p[2].x, c.bars[i].second, 1e-12);
            EXPECT_EQ(p[0].y, 0);
            EXPECT_EQ(p[1].y, y->elements[i]);
            EXPECT_EQ(p[3].y, 0);
        }
        // Fill in the plot colour, outline in the pen's colour.
        EXPECT_EQ(pen.events[0].kind, PenEvent::Color);
        // The first four events belong to the first bar. The colour switches between fill and
        // outline, so the order of events counts here, not just their number.
        EXPECT_EQ(pen.events[0].value, int(plot_color));
        EXPECT_EQ(pen.events[1].kind, PenEvent::Fill);
        EXPECT_EQ(pen.events[2].value, 0x222222);
        EXPECT_EQ(pen.events[3].kind, PenEvent::Outline);
    }
}

TEST_F(PlotGeometry, BarFitStartsAtZeroOrTheNegativeLow) {
    // Bars grow from zero, so the fitted low end is pulled down to 0 when all values are positive:
    // 2 would otherwise give 1.999. A first value of -2 already lies below zero and keeps its
    // margin, giving -2.001.
    struct Case {
        const char* name;
        std::initializer_list<double> y;
        double low;
    } cases[] = {
        {"all positive", {2, 3, 4}, 0},
        {"one negative", {-2, 3, 4}, -2.001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Array x = vector_of({1, 2, 3}), y = vector_of(c.y);
        RecordingPen pen;
        EXPECT_EQ(draw_bars(&graph, x.get(), y.get(), 3, 0.8, -0.5, plot_color, option_fit, pen),
                  0);
        EXPECT_DOUBLE_EQ(g.low[1], c.low);
        EXPECT_DOUBLE_EQ(g.high[1], 4);
        // Half a neighbour distance beyond the outer positions.
        EXPECT_DOUBLE_EQ(g.low[0], 1 - 0.001 - 0.5);
        // The last position 3 plus half the distance of 1. There is no 0.001 here, since that
        // margin belongs to the first value and was overtaken at this end.
        EXPECT_DOUBLE_EQ(g.high[0], 3.5);
        EXPECT_FALSE(g.space_view);
    }
}

TEST_F(PlotGeometry, FewBarsSetTheIntervalCount) {
    // Below 20 bars the axis gets one interval per bar; from 20 on the count set beforehand stays,
    // which the 7 makes visible.
    struct Case {
        int n;
        int intervals;
    } cases[] = {{12, 12}, {19, 19}, {20, 7}, {25, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        // Set again for each case, because the fit of the case before may have overwritten it in
        // the shared graph.
        g.interval_count[0] = 7;
        Array x(arrays::new_real_array(1, c.n, 1, 1)), y(arrays::new_real_array(1, c.n, 1, 1));
        for (int i = 0; i < c.n; ++i) x->elements[i] = y->elements[i] = i + 1;
        RecordingPen pen;
        EXPECT_EQ(draw_bars(&graph, x.get(), y.get(), c.n, 0.8, 0, plot_color, option_fit, pen), 0);
        EXPECT_EQ(g.interval_count[0], c.intervals);
    }
}

TEST_F(PlotGeometry, BarChartBadInput) {
    Array x = vector_of({1, 2, 3}), y = vector_of({1, 2, 3}), v = grid_of({{1}});
    RecordingPen pen;
    EXPECT_EQ(draw_bars(&graph, x.get(), v.get(), 3, 1, 0, 0, 0, pen), 20804);
    // Asked before the call with count 0, which does set the flag.
    EXPECT_FALSE(core::error_flag());
    EXPECT_EQ(draw_bars(&graph, x.get(), y.get(), 4, 1, 0, 0, 0, pen), 20802);
    EXPECT_EQ(draw_bars(&graph, x.get(), y.get(), 0, 1, 0, 0, 0, pen), 20802);
    EXPECT_TRUE(core::error_flag());
    // Without a graph the call returns 0 and leaves the pen untouched.
    EXPECT_EQ(draw_bars(nullptr, x.get(), y.get(), 3, 1, 0, 0, 0, pen), 0);
    EXPECT_TRUE(pen.of(PenEvent::Fill).empty());
}

// ---- block charts ----

struct Face {
    std::vector<Point3> corners;
};

// The filled faces in drawing order.
std::vector<Face> faces(const RecordingPen& pen) {
    // Outlines and colour changes are left out, so a block takes up three neighbouring entries:
    // top, x side, y side. The tests index by that step of three.
    std::vector<Face> out;
    for (const PenEvent& e : pen.of(PenEvent::Fill)) out.push_back({e.points});
    return out;
}

double lowest_z(const Face& f) {
    // Starts from a real corner instead of a large constant, so the face must have at least one
    // corner.
    double z = f.corners[0].z;
    for (const Point3& p : f.corners) z = std::min(z, p.z);
    return z;
}

TEST_F(PlotGeometry, BlockFacesAndTheirBasesSeenFromAbove) {
    // value[j, i]: v(1,1) = 5, v(1,2) = -1, v(2,1) = -2, v(2,2) = -3.
    Array x = vector_of({1, 2}), y = vector_of({1, 2}), v = grid_of({{5, -1}, {-2, -3}});
    grap::set_view_angles(1.0, 0.5); // from above, both signs positive
    RecordingPen pen;
    EXPECT_EQ(draw_blocks(&graph, x.get(), y.get(), v.get(), 2, 2, 0.5, 0.5, plot_color, 0, pen),
              0);
    std::vector<Face> f = faces(pen);
    ASSERT_EQ(f.size(), 12u); // top, x side, y side of four blocks
    EXPECT_EQ(pen.of(PenEvent::Outline).size(), 12u);
    // The last two fields are the heights at which the sides start. A side of a negative block
    // starts at the value of the neighbour it faces: block (2, 1) has -3 behind its y side, so
    // that side spans -3 to -2. Blocks come in x order within a row of y.
    struct Block {
        double x, y, z, x_base, y_base;
    } order[] = {
        {1, 1, 5, 0, 0},   // positive: both sides reach the floor
        {2, 1, -2, 0, -3}, // x neighbour outside the grid counts as 0
        {1, 2, -1, -3, 0}, // y neighbour outside the grid counts as 0
        {2, 2, -3, 0, 0},
    };
    for (int b = 0; b < 4; ++b) {
        SCOPED_TRACE(b);
        const Face& top = f[3 * b];
        const Face& x_side = f[3 * b + 1];
        const Face& y_side = f[3 * b + 2];
        ASSERT_EQ(top.corners.size(), 5u);
        EXPECT_EQ(top.corners[4].x, top.corners[0].x); // closed
        for (const Point3& p : top.corners) {
            EXPECT_EQ(p.z, order[b].z);
            // Half of the width 0.5 times the neighbour distance 1. The absolute value accepts
            // corners on both sides of the centre.
            EXPECT_NEAR(std::fabs(p.x - order[b].x), 0.25, 1e-12);
            EXPECT_NEAR(std::fabs(p.y - order[b].y), 0.25, 1e-12);
        }
        // Both view signs are positive, so the visible sides are those at the larger x and the
        // larger y.
        for (const Point3& p : x_side.corners) EXPECT_DOUBLE_EQ(p.x, order[b].x + 0.25);
        for (const Point3& p : y_side.corners) EXPECT_DOUBLE_EQ(p.y, order[b].y + 0.25);
        // Corner 0 lies on the base, which is not necessarily the lowest point: with base 0 and
        // top -2 the side hangs down, and its lowest z is the top's.
        EXPECT_EQ(lowest_z(x_side), std::min(order[b].x_base, order[b].z));
        EXPECT_EQ(x_side.corners[0].z, order[b].x_base);
        EXPECT_EQ(y_side.corners[0].z, order[b].y_base);
    }
}

TEST_F(PlotGeometry, PainterOrderStartsAtTheFarCorner) {
    // Equal heights and spacing, so that the position of the first face is what tells the cases
    // apart.
    Array x = vector_of({1, 2}), y = vector_of({1, 2}), v = grid_of({{1, 1}, {1, 1}});
    struct Case {
        double azimuth;
        double first_x, first_y;
    } cases[] = {
        {0.5, 1, 1},               // sx = +1, sy = +1
        {-0.5, 1, 2},              // sy = -1: rows from the last y
        {2.5, 2, 1},               // sx = -1
        {-2.5, 2, 2}, {0.0, 1, 1}, // along the x axis: sy = 0 counts as +1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.azimuth);
        grap::set_view_angles(1.0, c.azimuth);
        RecordingPen pen;
        EXPECT_EQ(
            draw_blocks(&graph, x.get(), y.get(), v.get(), 2, 2, 0.5, 0.5, plot_color, 0, pen), 0);
        std::vector<Face> f = faces(pen);
        ASSERT_EQ(f.size(), 12u);
        // Averages the four distinct corners to find the centre, for example 0.75 and 1.25 give 1.
        // The fifth corner repeats the first and would pull the average aside.
        double cx = 0, cy = 0;
        for (int k = 0; k < 4; ++k) {
            cx += f[0].corners[k].x / 4;
            cy += f[0].corners[k].y / 4;
        }
        EXPECT_NEAR(cx, c.first_x, 1e-12);
        EXPECT_NEAR(cy, c.first_y, 1e-12);
    }
}

TEST_F(PlotGeometry, ZeroBlockStillHasItsFlatTop) {
    Array x = vector_of({3}), y = vector_of({4}), v = grid_of({{0}});
    grap::set_view_angles(1.0, -1.0);
    RecordingPen pen;
    EXPECT_EQ(draw_blocks(&graph, x.get(), y.get(), v.get(), 1, 1, 0.5, 0.5, plot_color, 0, pen),
              0);
    std::vector<Face> f = faces(pen);
    // Height 0 does not drop any face: the two sides are still sent to the pen along with the top.
    ASSERT_EQ(f.size(), 3u);
    for (const Point3& p : f[0].corners) {
        EXPECT_EQ(p.z, 0);
        // A single position is one unit from its (missing) neighbour.
        EXPECT_NEAR(std::fabs(p.x - 3), 0.25, 1e-12);
        EXPECT_NEAR(std::fabs(p.y - 4), 0.25, 1e-12);
    }
}

TEST_F(PlotGeometry, BlockChartFitAndPlaneView) {
    Array x = vector_of({1, 2, 3}), y = vector_of({10, 20}), v = grid_of({{1, 2}, {3, 4}, {5, 6}});
    RecordingPen plane;
    grap::set_view_2d();
    EXPECT_EQ(draw_blocks(&graph, x.get(), y.get(), v.get(), 3, 2, 0.5, 0.5, plot_color, 0, plane),
              0);
    EXPECT_TRUE(plane.of(PenEvent::Fill).empty()); // a plane view shows no blocks

    RecordingPen pen;
    // The same call now draws although the view was plane a moment ago, because fitting switches
    // the graph to the space view before the blocks are drawn.
    EXPECT_EQ(
        draw_blocks(&graph, x.get(), y.get(), v.get(), 3, 2, 0.5, 0.5, plot_color, option_fit, pen),
        0);
    EXPECT_TRUE(g.space_view);
    EXPECT_DOUBLE_EQ(g.low[0], 1 - 0.001 - 0.5);
    EXPECT_DOUBLE_EQ(g.high[0], 3.5);
    // The y positions are 10 apart, so half a distance is 5 and the range runs from 4.999 to 25.
    EXPECT_DOUBLE_EQ(g.low[1], 10 - 0.001 - 5);
    EXPECT_DOUBLE_EQ(g.high[1], 25);
    EXPECT_EQ(g.interval_count[0], 3);
    EXPECT_EQ(g.interval_count[1], 2);
    // The values alone would give 0.999, which would cut off the foot of the blocks.
    EXPECT_DOUBLE_EQ(g.low[2], 0); // lowered to the floor
    EXPECT_DOUBLE_EQ(g.high[2], 6);
    // Three by two blocks with three faces each.
    EXPECT_EQ(pen.of(PenEvent::Fill).size(), 18u);
}

TEST_F(PlotGeometry, BlockChartBadInput) {
    Array x = vector_of({1, 2}), y = vector_of({1, 2}), v = grid_of({{1, 2}, {3, 4}});
    // Needed for the last check: in a plane view nothing would be filled even for good input.
    grap::set_view_3d();
    RecordingPen pen;
    EXPECT_EQ(draw_blocks(&graph, x.get(), y.get(), y.get(), 2, 2, 1, 1, 0, 0, pen), 20804);
    EXPECT_EQ(draw_blocks(&graph, x.get(), y.get(), v.get(), 3, 2, 1, 1, 0, 0, pen), 20802);
    // Neither the wrong shape nor the count beyond the arrays has set the flag; the zero count in
    // the next call does.
    EXPECT_FALSE(core::error_flag());
    EXPECT_EQ(draw_blocks(&graph, x.get(), y.get(), v.get(), 2, 0, 1, 1, 0, 0, pen), 20802);
    EXPECT_TRUE(core::error_flag());
    EXPECT_TRUE(pen.of(PenEvent::Fill).empty());
}

} // namespace
} // namespace fenplot::draw
