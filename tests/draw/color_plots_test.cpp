// Filled contour bands, level lines, labels, heat maps, legends and shaded surfaces: the
// band geometry on its own, and what the plots put on headless graph windows.

#include "core/current_graph.h"
#include "draw/color_plots.h"
#include "draw/filled_contours.h"
#include "grap/projection.h"
#include "window/graph_fixture.h"

#include <fenplot_plot.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <numbers>
#include <random>
#include <vector>

namespace fenplot::testing {
namespace {

using draw::BandRange;
using draw::GridData;
using draw::Vertex;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// A test grid that owns its axes and values. z is stored row by row with x running fastest, so the
// value at x[j], y[i] is z[i * nx() + j]; hand-written z lists start with the row of the lowest y.
struct Field {
    std::vector<double> x, y, z;
    // Passes a raw pointer into z, so the Field must outlive the returned grid and z must not grow
    // while the grid is in use.
    GridData grid() const { return {x, y, z.data(), 0}; }
    int nx() const { return int(x.size()); }
    int ny() const { return int(y.size()); }
};

// Samples f on evenly spaced nodes with both ends included: 121 nodes from 0 to 6 are 0.05 apart.
// nx and ny must be at least 2, because with one node the spacing becomes 0 / 0 and the coordinate
// NaN.
Field sample(int nx, int ny, double x0, double x1, double y0, double y1,
             const std::function<double(double, double)>& f) {
    Field field;
    for (int j = 0; j < nx; ++j) field.x.push_back(x0 + (x1 - x0) * j / (nx - 1));
    for (int i = 0; i < ny; ++i) field.y.push_back(y0 + (y1 - y0) * i / (ny - 1));
    // y is the outer loop, which gives z the order that Field and GridData index by.
    for (int i = 0; i < ny; ++i)
        for (int j = 0; j < nx; ++j)
            field.z.push_back(f(field.x[std::size_t(j)], field.y[std::size_t(i)]));
    return field;
}

// One closed ring of a band, or one open line of a level; in the second case `band` holds the
// index of the level. The points are copies, so they stay usable after the sink call has returned.
struct Piece {
    int band;
    std::vector<Vertex> points;
};

// Each ring of each band as a piece; `calls` counts the bands handed over.
class Pieces final : public draw::BandSink {
public:
    void band_rings(int band, std::span<const Vertex> points,
                    std::span<const std::uint32_t> ring_sizes) override {
        ++calls[band];
        std::size_t start = 0;
        // The rings lie one after another in `points`, and ring_sizes says where to cut: sizes 4
        // and 3 give points 0 to 3 and then 4 to 6.
        for (std::uint32_t size : ring_sizes) {
            pieces.push_back({band,
                              {points.begin() + std::ptrdiff_t(start),
                               points.begin() + std::ptrdiff_t(start + size)}});
            start += size;
        }
    }
    std::vector<Piece> pieces;
    std::map<int, int> calls;
};

// Keeps each line handed over, in the order it comes, with its level's index in Piece::band.
class Lines final : public draw::LevelLineSink {
public:
    void level_line(int level, std::span<const Vertex> points) override {
        lines.push_back({level, {points.begin(), points.end()}});
    }
    std::vector<Piece> lines;
};

// Signed area by the shoelace formula: positive for an anticlockwise ring with y upwards, negative
// for a clockwise one, which is how the tests tell holes from outer rings. The square (0,0),
// (1,0), (1,1), (0,1) sums to 2 and gives 1; an empty ring gives 0.
double area(const std::vector<Vertex>& p) {
    double a = 0;
    for (std::size_t k = 0; k < p.size(); ++k) {
        const Vertex& u = p[k];
        // The modulo joins the last point to the first, so a ring need not repeat its first point.
        const Vertex& v = p[(k + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a / 2;
}

// Even-odd test: counts the edges that a ray from (x, y) towards larger x crosses. The strict
// comparison on one end and its negation on the other count a shared vertex once, and they skip
// horizontal edges before the division by the difference in y. On an empty ring the start index
// wraps, but the loop never runs.
bool contains(const std::vector<Vertex>& p, double x, double y) {
    bool in = false;
    for (std::size_t k = 0, l = p.size() - 1; k < p.size(); l = k++)
        if ((p[k].y > y) != (p[l].y > y) &&
            x < (p[l].x - p[k].x) * (y - p[k].y) / (p[l].y - p[k].y) + p[k].x)
            in = !in;
    return in;
}

// A saddle cell, a node exactly on a level, a NaN node and smooth data.
TEST(FilledContourGeometry, BandsTileTheGridOnceAndFollowTheValues) {
    // n levels bound bands 0 to n - 2. The two flags passed to trace_bands add the region below
    // the first level and the one above the last, so the areas can add up to the whole grid even
    // where the data runs past the levels, as in the last case.
    struct Case {
        const char* name;
        Field field;
        std::vector<double> levels;
    } cases[] = {
        {"saddle", {{0, 1}, {0, 1}, {3, 0, 0, 3}}, {-1, 1, 2, 4}},
        {"saddle the other way", {{0, 1}, {0, 1}, {0, 3, 3, 0}}, {-1, 1, 2, 4}},
        {"node on a level", {{0, 1, 2}, {0, 1}, {1, 2, 3, 0, 1, 2}}, {0, 1, 2, 3}},
        // The band of 0 has no width in the left cell and is joined to the right one's.
        {"a band that starts on a cell edge",
         {{-2, 0, 2}, {0, 3}, {-0.8, 0, 0.8, -0.8, 0, 0.8}},
         {-1.5, -1, -0.5, 0, 0.25, 0.5, 1}},
        {"smooth",
         sample(23, 17, -2, 2, -1.5, 1.5,
                [](double x, double y) { return std::sin(2 * x) * std::cos(3 * y) + x / 3; }),
         {-1.5, -1, -0.5, 0, 0.25, 0.5, 1, 1.5}},
        {"levels inside the data only",
         sample(12, 12, 0, 1, 0, 1, [](double x, double y) { return x * x + y; }),
         {0.5, 1}},
    };
    // A fixed seed makes a failing point come back on the next run. The generator is shared by the
    // cases, so reordering them or changing the number of draws moves the points of the later
    // ones.
    std::mt19937 random(27);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pieces all;
        const GridData grid = c.field.grid();
        draw::trace_bands(grid, c.levels, {true, true}, all);
        // Each band comes whole, once, with the bands above it; the lowest region's rings'
        // signed areas (holes clockwise, negative) add up to the grid's, and each region is
        // smaller than the one below it.
        for (const auto& [band, calls] : all.calls) EXPECT_EQ(calls, 1) << band;
        // The map sorts by band, which both the choice of the lowest region through begin() and
        // the comparison of neighbours below rely on.
        std::map<int, double> region_area;
        for (const Piece& p : all.pieces) region_area[p.band] += area(p.points);
        const double total = region_area.begin()->second;
        // Regions are nested, as each includes the bands above it. The small allowance covers
        // rounding where two neighbouring regions have the same area.
        for (auto it = std::next(region_area.begin()); it != region_area.end(); ++it)
            EXPECT_LE(it->second, std::prev(it)->second + 1e-12);
        const double grid_area =
            (grid.x.back() - grid.x.front()) * (grid.y.back() - grid.y.front());
        EXPECT_NEAR(total, grid_area, 1e-9 * grid_area);
        // Every point lies in exactly one piece, and away from the level lines the piece's
        // band is the band of the interpolated value there.
        std::uniform_real_distribution<double> ux(grid.x.front(), grid.x.back()),
            uy(grid.y.front(), grid.y.back());
        for (int k = 0; k < 2000; ++k) {
            const double x = ux(random), y = uy(random);
            // A region holds the point inside an odd number of its rings; the point's band
            // is the highest region that holds it, and every lower region holds it too.
            std::map<int, bool> inside;
            // Each ring that holds the point flips the flag, so a point inside an outer ring and
            // also inside its hole ends up outside the region.
            for (const Piece& p : all.pieces)
                if (contains(p.points, x, y)) inside[p.band] = !inside[p.band];
            // -9 marks that no region has been found. The loop goes up through the bands, so the
            // last region that holds the point sets `band` to the highest one.
            int owners = 0, band = -9;
            for (const auto& [b, in] : inside)
                if (in) {
                    ++owners;
                    band = b;
                }
            // Counts the traced regions up to and including the point's band. With regions 0 to 3
            // and a point in band 2 both counts must be 3; if region 1 had a false hole there,
            // owners would be 2.
            int lower = 0;
            for (const auto& [b, calls] : all.calls) lower += b <= band ? 1 : 0;
            EXPECT_EQ(owners, lower) << x << ", " << y;
            // Had no region held the point, band would still be -9 and both counts 0, which the
            // check above accepts. Cut down to 0 or 1, owners now has to show that at least one
            // region did.
            owners = owners > 0 ? 1 : 0;
            EXPECT_EQ(owners, 1) << x << ", " << y;
            // The value from the cell's two triangles decides where no level passes nearby.
            const std::size_t j = std::min<std::size_t>(
                std::upper_bound(grid.x.begin(), grid.x.end(), x) - grid.x.begin() - 1,
                grid.nx() - 2);
            // upper_bound finds the first node beyond the point, so one less is the cell's lower
            // node: for nodes 0, 1, 2 and 1.3 it finds index 2 and gives cell 1. A point exactly
            // on the last node would give one cell too many, which the minimum brings back.
            const std::size_t i = std::min<std::size_t>(
                std::upper_bound(grid.y.begin(), grid.y.end(), y) - grid.y.begin() - 1,
                grid.ny() - 2);
            const double v[4] = {grid.value(j, i), grid.value(j + 1, i), grid.value(j + 1, i + 1),
                                 grid.value(j, i + 1)};
            // Linear interpolation within a cell stays between the smallest and largest corner
            // value. If both lie in one band the point must be in that band; otherwise only the
            // range of bands is certain.
            const double lo = *std::min_element(v, v + 4), hi = *std::max_element(v, v + 4);
            const int b_lo = draw::band_of(lo, c.levels), b_hi = draw::band_of(hi, c.levels);
            if (b_lo == b_hi)
                EXPECT_EQ(band, b_lo);
            else
                EXPECT_TRUE(band >= b_lo && band <= b_hi);
        }
    }
}

// A band is traced across cells: the ring-shaped bands of a bump (with the bands above
// them) are one anticlockwise ring with one clockwise hole, whatever the grid's size; no
// cell edge inside a band is left in its rings.
TEST(FilledContourGeometry, EachBandIsTheRingsOfItsBoundaryWithHoles) {
    // The nodes are 0.5, about 0.1 and 0.02 apart. The tolerances below are wider for the coarsest
    // grid, whose straight chords follow the circles least closely.
    for (int size : {9, 40, 201}) {
        SCOPED_TRACE(size);
        const Field bump =
            sample(size, size, -2, 2, -2, 2, [](double x, double y) { return x * x + y * y; });
        // With no flags set, the centre below level 1 and the corners above level 3 belong to no
        // band, so just bands 0 and 1 are left, and their rings stay clear of the grid's edge.
        const std::vector<double> levels = {1, 2, 3};
        Pieces pieces;
        draw::trace_bands(bump.grid(), levels, {}, pieces);
        std::map<int, std::vector<double>> areas;
        for (const Piece& p : pieces.pieces) areas[p.band].push_back(area(p.points));
        ASSERT_EQ(areas.size(), 2u);
        for (int band : {0, 1}) {
            std::vector<double>& a = areas[band];
            ASSERT_EQ(a.size(), 2u) << band;
            // After sorting, the negative area of the hole comes first and the outer ring second,
            // whichever order they were traced in.
            std::sort(a.begin(), a.end());
            EXPECT_LT(a[0], 0); // the hole
            EXPECT_GT(a[1], 0);
            // Close to the annulus from the band's lower level to the highest.
            const double annulus = std::numbers::pi * (levels.back() - levels[std::size_t(band)]);
            // The bump is the squared radius, so the disc up to level L has area pi * L. Band 0
            // with the band above it covers pi * (3 - 1), about 6.28, and band 1 covers pi * (3 -
            // 2), about 3.14.
            EXPECT_NEAR(a[0] + a[1], annulus, annulus * (size == 9 ? 0.1 : 0.01));
        }
        // No vertex of a ring lies inside the grid on a cell edge without a level there: the
        // rings hold level crossings and the grid's edge only.
        for (const Piece& p : pieces.pieces)
            for (const Vertex& v : p.points) {
                // r is the bump's true value at the vertex. Crossings are interpolated linearly,
                // so r falls a little short of the level: half-way between nodes 0.5 apart along
                // one axis the difference is 0.5 * 0.5 / 4 = 0.0625.
                const double r = v.x * v.x + v.y * v.y;
                EXPECT_NEAR(std::min({std::fabs(r - 1), std::fabs(r - 2), std::fabs(r - 3)}), 0,
                            size == 9 ? 0.3 : 0.02);
            }
    }
    // The band with the grid's edge in it: one ring, the square less the disc of level 3's
    // radius cut out as a hole.
    const Field bump =
        sample(60, 60, -2, 2, -2, 2, [](double x, double y) { return x * x + y * y; });
    Pieces above;
    draw::trace_bands(bump.grid(), std::vector<double>{1, 3}, {false, true}, above);
    // With two levels, band 0 lies between them and band 1 is the open region above 3, which
    // reaches the grid's edge. Only band 1 is examined here.
    std::erase_if(above.pieces, [](const Piece& p) { return p.band != 1; });
    ASSERT_EQ(above.pieces.size(), 2u);
    double outer = 0, hole = 0;
    // The conditional picks the variable to assign: a positive area goes to outer, the other to
    // hole.
    for (const Piece& p : above.pieces) (area(p.points) > 0 ? outer : hole) = area(p.points);
    // The outer ring is the full 4 by 4 square, and the hole is the disc of squared radius 3,
    // negative because it runs clockwise.
    EXPECT_NEAR(outer, 16, 1e-9);
    EXPECT_NEAR(hole, -3 * std::numbers::pi, 0.05);
    for (const Piece& p : above.pieces) {
        if (area(p.points) < 0) continue;
        // Each side of the grid has 60 nodes, yet the ring must keep just the corners, so points
        // along a straight side have to be merged.
        EXPECT_EQ(p.points.size(), 4u); // the corners only
    }
}

TEST(FilledContourGeometry, LevelLinesLieOnBandEdgesWithTheDrawersSaddleRule) {
    // A saddle: values 3 at bottom-left and top-right, 0 elsewhere; level 1.5 crosses each
    // edge half-way. As in the drawer, left joins bottom and top joins right.
    const Field saddle{{0, 2}, {0, 2}, {3, 0, 0, 3}};
    const std::vector<double> levels = {1, 1.5, 2};
    Lines lines;
    // Lines reports level indices through Piece::band, so band 1 below means level 1.5.
    draw::trace_level_lines(saddle.grid(), levels, lines);
    std::vector<Vertex> middle;
    for (const Piece& l : lines.lines)
        if (l.band == 1) middle.insert(middle.end(), l.points.begin(), l.points.end());
    ASSERT_EQ(middle.size(), 4u);
    const Vertex expected[] = {{0, 1}, {1, 0}, {1, 2}, {2, 1}};
    // Sorting by x and then y makes the comparison independent of the order and direction in which
    // the two chords arrive.
    std::sort(middle.begin(), middle.end(),
              [](Vertex a, Vertex b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    for (int k = 0; k < 4; ++k) {
        EXPECT_DOUBLE_EQ(middle[std::size_t(k)].x, expected[k].x);
        EXPECT_DOUBLE_EQ(middle[std::size_t(k)].y, expected[k].y);
    }
    // Every chord of every line is an edge of some band piece.
    const Field smooth = sample(
        15, 11, 0, 3, 0, 2, [](double x, double y) { return std::sin(3 * x) + std::cos(4 * y); });
    for (const Field* field : {&saddle, &smooth}) {
        const std::vector<double> lv = {-1, -0.5, 0, 0.5, 1, 1.5};
        Lines found;
        Pieces pieces;
        draw::trace_level_lines(field->grid(), lv, found);
        draw::trace_bands(field->grid(), lv, {true, true}, pieces);
        // Compares coordinates exactly and in either direction. This holds only while the line
        // tracer and the band tracer compute a crossing to the same last bit; a different order of
        // arithmetic in one of them would fail here even though the pictures look alike.
        auto is_edge = [&](Vertex a, Vertex b) {
            for (const Piece& p : pieces.pieces)
                for (std::size_t k = 0; k < p.points.size(); ++k) {
                    const Vertex u = p.points[k], v = p.points[(k + 1) % p.points.size()];
                    if ((u.x == a.x && u.y == a.y && v.x == b.x && v.y == b.y) ||
                        (u.x == b.x && u.y == b.y && v.x == a.x && v.y == a.y))
                        return true;
                }
            return false;
        };
        // Counted in the inner loop's step, so that the final check fails if no chord was found
        // and the loop had nothing to compare.
        int chords = 0;
        for (const Piece& l : found.lines)
            for (std::size_t k = 1; k < l.points.size(); ++k, ++chords)
                EXPECT_TRUE(is_edge(l.points[k - 1], l.points[k]));
        EXPECT_GT(chords, 0);
    }
}

TEST(FilledContourGeometry, CellsWithANanNodeBelongToNoBand) {
    // The NaN is the middle node of the lower row, at (1, 0), a corner of both cells.
    const Field field{{0, 1, 2}, {0, 1}, {0, nan, 2, 0, 1, 2}};
    Pieces pieces;
    draw::trace_bands(field.grid(), std::vector<double>{-1, 1, 3}, {true, true}, pieces);
    double total = 0;
    // Absolute values keep rings of opposite direction from cancelling out to 0.
    for (const Piece& p : pieces.pieces) total += std::fabs(area(p.points));
    EXPECT_DOUBLE_EQ(total, 0); // both cells touch the NaN node
    Lines lines;
    draw::trace_level_lines(field.grid(), std::vector<double>{-1, 1, 3}, lines);
    EXPECT_TRUE(lines.lines.empty());
}

// ---- on graph windows ----

class ColorPlots : public GraphTest {
protected:
    static constexpr int width = 240, height = 180;
    // A failed assertion leaves SetUp early with `map` still null. TearDown runs all the same, and
    // fenplot_colormap_free accepts null.
    void SetUp() override {
        GraphTest::SetUp();
        graph = open(width, height, 0);
        ASSERT_NE(graph, nullptr);
        VZSKORPSTYLE(graph, 1);
        VZCLEARWINDOW(graph);
        map = fenplot_colormap_named("viridis");
    }
    void TearDown() override {
        fenplot_colormap_free(map);
        GraphTest::TearDown();
    }
    // Reads the window as it is at the moment of the call, so it has to be called again after each
    // plot.
    std::unique_ptr<fenwin::Bitmap> pixels() {
        return fenwin::read_window_pixels(VZGETGRAPHHWND(graph));
    }
    VZGRAPH graph = nullptr;
    fenplot_colormap* map = nullptr;
};

TEST_F(ColorPlots, FilledContourPixelsTakeTheBandOfTheValueThere) {
    auto f = [](double x, double y) { return std::sin(x) * std::cos(y) + 0.2 * x; };
    const Field field = sample(121, 91, 0, 6, 0, 4.5, f);
    const std::vector<double> levels = {-1.5, -1, -0.5, 0, 0.5, 1, 1.5, 2};
    ASSERT_EQ(fenplot_plot_filled_contour(graph, field.x.data(), field.y.data(), field.z.data(),
                                          field.x.size(), field.y.size(), levels.data(),
                                          levels.size(), map, 0, nullptr),
              0);
    auto shown_pixels = pixels();
    ASSERT_TRUE(shown_pixels);
    // The plot was given `map` without a range, and its colours are expected to spread over the
    // levels, here -1.5 to 2. A second map with that range set supplies the reference colours.
    fenplot_colormap* ranged = fenplot_colormap_named("viridis");
    fenplot_colormap_set_range(ranged, levels.front(), levels.back(), 0);
    // Pixel centres to user coordinates, through the frame's scales; the box and its pips
    // lie on top near the frame's edges.
    const grap::GrapSettings& settings = record(graph).grap;
    const draw::PixelBox box = draw::axes_box(record(graph));
    auto ux = [&](double px) { return grap::window_to_user_x(settings, px + 0.5, 0); };
    auto uy = [&](double py) { return grap::window_to_user_y(settings, 0, py + 0.5); };
    int checked = 0, wrong = 0;
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px) {
            const double x = ux(px), y = uy(py);
            if (x < 0 || x > 6 || y < 0 || y > 4.5) continue;
            if (px < box.left + 6 || px > box.right - 6 || py < box.top + 6 || py > box.bottom - 6)
                continue;
            // Pixels a level line crosses (the value changes band within a pixel) are left out.
            double lo = 1e9, hi = -1e9;
            // Takes the function at the pixel and its eight neighbours. If the lowest or highest
            // value falls in another band than the centre, a level line is too close for the
            // pixel's colour to be certain.
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const double v = f(ux(px + dx), uy(py + dy));
                    lo = std::min(lo, v);
                    hi = std::max(hi, v);
                }
            const int band = draw::band_of(f(x, y), levels);
            if (draw::band_of(lo, levels) != band || draw::band_of(hi, levels) != band) continue;
            ++checked;
            // Bands take the map's colour at their middle.
            const VZCOLOR expected =
                band < 0 || band >= int(levels.size()) - 1
                    ? white
                    : fenplot_colormap_color(
                          ranged, (levels[std::size_t(band)] + levels[std::size_t(band) + 1]) / 2);
            // The counter goes up only on a mismatch, and just the first four are reported in
            // detail, so a broken fill does not flood the log.
            if (shown_pixels->pixel(px, py) != expected && ++wrong < 5)
                ADD_FAILURE() << px << ", " << py << " band " << band << " shows " << std::hex
                              << shown_pixels->pixel(px, py) << " not " << expected;
        }
    fenplot_colormap_free(ranged);
    // At least 14400 of the 43200 pixels must have been compared; otherwise the skips above could
    // leave the count of wrong pixels at 0 with little tested.
    EXPECT_GT(checked, width * height / 3);
    EXPECT_EQ(wrong, 0);
}

TEST_F(ColorPlots, LabelsKeepApartAndInsideTheFrame) {
    const Field field = sample(81, 61, -3, 3, -2, 2, [](double x, double y) {
        return std::exp(-x * x - y * y) * 4 + x * y / 3;
    });
    VZSETMARGINS(graph, 20, 10, 10, 20);
    VZSETRANGES(graph, -3, 3, -2, 2);
    VZSETSCALES(graph);
    const std::vector<double> levels = {-1, -0.5, 0, 0.5, 1, 2, 3};
    for (double density : {0.5, 1.0, 3.0}) {
        SCOPED_TRACE(density);
        VZCLEARWINDOW(graph);
        // draw_level_lines takes no graph and works on the current one, so the record must be made
        // current before the call.
        core::set_current_graph(&record(graph));
        // This pen colour is the one searched for at the ends of the labels below; the two must
        // stay the same.
        VZPEN(graph, 0xFF0000, 1, 1);
        const auto boxes = draw::draw_level_lines(field.grid(), levels, density);
        // The checks on pairs need several labels to mean anything, even at the lowest density.
        ASSERT_GE(boxes.size(), 3u);
        const draw::PixelBox frame = draw::axes_box(record(graph));
        for (std::size_t a = 0; a < boxes.size(); ++a) {
            EXPECT_TRUE(boxes[a].inside(frame));
            for (std::size_t b = a + 1; b < boxes.size(); ++b)
                EXPECT_FALSE(boxes[a].overlaps(boxes[b]));
        }
        // The line leaves a gap under each label: no line colour in the box's middle row
        // away from the text (the text is drawn in the line's colour, so look at its ends).
        auto shown_pixels = pixels();
        for (const draw::PixelBox& box : boxes) {
            const int y = (box.top + box.bottom) / 2;
            EXPECT_NE(shown_pixels->pixel(box.left, y), 0xFF0000u);
            EXPECT_NE(shown_pixels->pixel(box.right, y), 0xFF0000u);
        }
    }
}

TEST_F(ColorPlots, LegendTakesTheCornerWithTheLeastData) {
    // Two labelled plots whose own pixels stay out of the corners: a curve of one point
    // draws nothing, points at the middle.
    const double middle[] = {0.5};
    fenplot_style first{};
    first.color = FENPLOT_RGB(255, 0, 0);
    first.label = "first";
    fenplot_style second = first;
    second.color = FENPLOT_RGB(0, 160, 0);
    second.label = "second";
    // `empty` is the number of the corner left free. In the table below 1 is top right, 2 top
    // left, 3 bottom left and 4 bottom right.
    for (int empty = 1; empty <= 4; ++empty) {
        SCOPED_TRACE(empty);
        // Clearing also forgets the labelled plots of the previous round, which would otherwise
        // add entries to the legend.
        fenplot_clear(graph);
        VZSETRANGES(graph, 0, 1, 0, 1);
        ASSERT_EQ(fenplot_plot_curve(graph, middle, middle, 1, &first), 0);
        ASSERT_EQ(fenplot_plot_points(graph, middle, middle, 1, &second), 0);
        // Data fills three corners of the frame; the legend goes to the fourth.
        const draw::PixelBox box = draw::axes_box(record(graph));
        const int w = 80, h = 50;
        const int corners[4][2] = {{box.right - w, box.top + 1},
                                   {box.left + 1, box.top + 1},
                                   {box.left + 1, box.bottom - h},
                                   {box.right - w, box.bottom - h}};
        for (int c = 1; c <= 4; ++c)
            if (c != empty)
                VZGPFILL(graph, int16_t(corners[c - 1][0]), int16_t(corners[c - 1][1]),
                         int16_t(corners[c - 1][0] + w - 1), int16_t(corners[c - 1][1] + h - 1),
                         0x808080, 1);
        const int grey = count_shown(graph, 0x808080, width, height);
        // Three blocks of 80 by 50 are 12000 pixels. Fewer would mean that blocks overlap or are
        // clipped, and the corners would not be filled as the test assumes.
        ASSERT_GE(grey, 3 * w * h);
        // Corner 0 leaves the choice to the legend; the numbers from 1 up name a fixed corner.
        ASSERT_EQ(fenplot_legend(graph, 0), 0);
        // The box is filled, so a box over the data would have covered some of its grey.
        EXPECT_EQ(count_shown(graph, 0x808080, width, height), grey);
        // Colours hold red in the lowest byte, so 0x0000FF is the red of the first plot.
        EXPECT_GT(count_shown(graph, 0x0000FF, width, height), 8); // the first one's sample
    }
    // Without labelled plots there is no legend.
    fenplot_clear(graph);
    ASSERT_EQ(fenplot_legend(graph, 0), 0);
    EXPECT_EQ(count_shown(graph, white, width, height), width * height);
}

TEST_F(ColorPlots, LegendSamplesShowTheirPatternAtEveryWidth) {
    // The only pixels in the curve's colour are its sample (a curve of one point draws
    // nothing): its top row has gaps between its ends unless the pen is solid.
    const double middle[] = {0.5};
    struct Case {
        int line, width;
    };
    const Case cases[] = {{FENPLOT_LINE_SOLID, 2},
                          {FENPLOT_LINE_DASHED, 1},
                          {FENPLOT_LINE_DASHED, 2},
                          {FENPLOT_LINE_DOTTED, 2},
                          {FENPLOT_LINE_DASH_DOT, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "line " << c.line << " width " << c.width);
        fenplot_clear(graph);
        VZSETRANGES(graph, 0, 1, 0, 1);
        fenplot_style style{};
        style.color = FENPLOT_RGB(0, 160, 0);
        style.line = c.line;
        style.line_width = c.width;
        style.label = "sample";
        ASSERT_EQ(fenplot_plot_curve(graph, middle, middle, 1, &style), 0);
        ASSERT_EQ(fenplot_legend(graph, 1), 0);
        // Finds the highest row with the curve's colour. Both loops test `top`, so the search ends
        // at the first hit.
        int top = -1;
        for (int y = 0; y < height && top < 0; ++y)
            for (int x = 0; x < width && top < 0; ++x)
                if (shown(graph, x, y) == 0x00A000) top = y;
        ASSERT_GE(top, 0);
        int first = -1, last = -1, gaps = 0;
        for (int x = 0; x < width; ++x)
            if (shown(graph, x, top) == 0x00A000) {
                if (first < 0) first = x;
                // Counts a gap when a coloured pixel does not follow directly on the one before:
                // colours at 10, 11 and 14 make one gap. The test on `last` keeps the empty
                // stretch before the first pixel from counting.
                gaps += last >= 0 && x > last + 1;
                last = x;
            }
        // A dashed sample must be long enough to show a gap, so a very short one fails even if its
        // pattern is right.
        EXPECT_GE(last - first, 15);
        EXPECT_EQ(gaps > 0, c.line != FENPLOT_LINE_SOLID);
    }
}

TEST_F(ColorPlots, ShadedSurfaceShowsTheNearestFacet) {
    const Field field = sample(9, 7, -2, 2, -1.5, 1.5, [](double x, double y) {
        return std::sin(1.5 * x) * std::cos(y) * 1.2;
    });
    const std::pair<double, double> views[] = {{1.0, -2.2}, {0.6, 0.7},  {1.2, 2.5},
                                               {0.3, -0.5}, {2.0, -1.0}, {1.4, 3.9}};
    for (auto [elevation, azimuth] : views) {
        SCOPED_TRACE(azimuth);
        fenplot_clear(graph);
        // The view and its angles are set before plotting, and the reference triangles below are
        // projected with the same view.
        VZSETVIEW3D(graph);
        VZSETVIEWANGLES(graph, elevation, azimuth);
        ASSERT_EQ(fenplot_plot_shaded_surface(graph, field.x.data(), field.y.data(), field.z.data(),
                                              field.x.size(), field.y.size(), map, nullptr, 0,
                                              nullptr),
                  0);
        // view_depth and the Project functions take no graph, so they need this one to be current.
        core::set_current_graph(&record(graph));
        const draw::ViewDepth view = draw::view_depth();
        // Every triangle of the mesh's diagonals, projected, with its depth and colour.
        struct Triangle {
            // depth adds up the three corners' depths without dividing. As each triangle has three
            // corners the order is the same as for the mean, and a larger sum is nearer to the
            // viewer.
            double x[3], y[3], depth;
            VZCOLOR color;
        };
        fenplot_colormap* ranged = fenplot_colormap_named("viridis");
        const auto [zlo, zhi] = std::minmax_element(field.z.begin(), field.z.end());
        fenplot_colormap_set_range(ranged, *zlo, *zhi, 0);
        std::vector<Triangle> triangles;
        const GridData grid = field.grid();
        for (std::size_t i = 0; i + 1 < grid.ny(); ++i)
            for (std::size_t j = 0; j + 1 < grid.nx(); ++j) {
                // Corners go anticlockwise from the lower left: 0, 1 along x, 2 opposite, 3 above
                // 0.
                const double xs[4] = {grid.x[j], grid.x[j + 1], grid.x[j + 1], grid.x[j]};
                const double ys[4] = {grid.y[i], grid.y[i], grid.y[i + 1], grid.y[i + 1]};
                const double zs[4] = {grid.value(j, i), grid.value(j + 1, i),
                                      grid.value(j + 1, i + 1), grid.value(j, i + 1)};
                // Both triangles share the diagonal from corner 1 to corner 3. The surface must
                // split its cells the same way, since the other diagonal would change both the
                // shape and the mean values that choose the colours.
                for (const auto& tri : {std::array{3, 0, 1}, std::array{1, 2, 3}}) {
                    Triangle t{};
                    double mean = 0;
                    for (int k = 0; k < 3; ++k) {
                        const int v = tri[std::size_t(k)];
                        t.x[k] = grap::ProjectX(xs[v], ys[v], zs[v]);
                        t.y[k] = grap::ProjectY(xs[v], ys[v], zs[v]);
                        t.depth += view.depth(xs[v], ys[v], zs[v]);
                        mean += zs[v] / 3;
                    }
                    t.color = fenplot_colormap_color(ranged, mean);
                    triangles.push_back(t);
                }
            }
        fenplot_colormap_free(ranged);
        auto shown_pixels = pixels();
        int checked = 0, wrong = 0;
        for (int py = 2; py < height; py += 3)
            for (int px = 2; px < width; px += 3) {
                const double cx = px + 0.5, cy = py + 0.5;
                const Triangle* nearest = nullptr;
                bool near_edge = false;
                for (const Triangle& t : triangles) {
                    // Signed distances to the three edges; inside when all have one sign.
                    double d[3];
                    double twice = (t.x[1] - t.x[0]) * (t.y[2] - t.y[0]) -
                                   (t.x[2] - t.x[0]) * (t.y[1] - t.y[0]);
                    // A triangle seen edge-on covers no pixel centre, and skipping it also avoids
                    // dividing by an edge of length 0.
                    if (std::fabs(twice) < 1e-9) continue;
                    for (int k = 0; k < 3; ++k) {
                        const int a = k, b = (k + 1) % 3;
                        const double ex = t.x[b] - t.x[a], ey = t.y[b] - t.y[a];
                        d[k] = ((cx - t.x[a]) * ey - (cy - t.y[a]) * ex) / std::hypot(ex, ey);
                        // Turns the sign for triangles that run the other way round on the screen,
                        // so that positive means inside for both directions.
                        if (twice > 0) d[k] = -d[k];
                    }
                    // The smallest distance decides: 4, 2 and 0.7 give 0.7, which is inside but
                    // too near an edge to judge the colour. From 1.5 up the pixel is well inside,
                    // and from -1.5 down it is clear of the triangle.
                    const double inner = std::min({d[0], d[1], d[2]});
                    if (inner > -1.5 && inner < 1.5) near_edge = true;
                    if (inner >= 1.5 && (!nearest || t.depth > nearest->depth)) nearest = &t;
                }
                // Pixels near an edge are left out even when a nearer facet hides that edge, so
                // the sample is smaller but the remaining colours are certain.
                if (!nearest || near_edge) continue;
                ++checked;
                if (shown_pixels->pixel(px, py) != nearest->color) ++wrong;
            }
        EXPECT_GT(checked, 50);
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(ColorPlots, HeatMapCellsAndSmoothImage) {
    // Two columns by two rows: each cell its value's colour, edges half-way between nodes.
    const double x[] = {1, 2}, y[] = {1, 2}, z[] = {0, 1, 2, 3};
    fenplot_colormap_set_range(map, 0, 3, 0);
    // Reads the colour at a point in user coordinates. The graph is made current first for the
    // projection, and the pixels are read afresh so that the latest plot is seen.
    auto at_node = [&](double ux, double uy) {
        core::set_current_graph(&record(graph));
        return pixels()->pixel(int(grap::ProjectX2(ux, uy)), int(grap::ProjectY2(ux, uy)));
    };
    ASSERT_EQ(fenplot_plot_heat_map(graph, x, y, z, 2, 2, map, 0, nullptr), 0);
    EXPECT_EQ(at_node(1, 1), fenplot_colormap_color(map, 0));
    // x runs fastest in z, so the node (2, 1) holds z[1] and (1, 2) holds z[2].
    EXPECT_EQ(at_node(2, 1), fenplot_colormap_color(map, 1));
    EXPECT_EQ(at_node(1, 2), fenplot_colormap_color(map, 2));
    EXPECT_EQ(at_node(2, 2), fenplot_colormap_color(map, 3));
    // One row of cells is a heat map too.
    fenplot_clear(graph);
    ASSERT_EQ(fenplot_plot_heat_map(graph, x, nullptr, z, 2, 1, map, 0, nullptr), 0);
    // Without y values the single row lies at y = 0, so the second cell is looked up at (2, 0).
    EXPECT_EQ(at_node(2, 0), fenplot_colormap_color(map, 1));
    // A NaN cell takes the bad colour; smooth images blend between the nodes.
    const double with_nan[] = {0, nan, 2, 3};
    fenplot_colormap_set_bad(map, 0xFF00FF);
    fenplot_clear(graph);
    ASSERT_EQ(fenplot_plot_heat_map(graph, x, y, with_nan, 2, 2, map, 0, nullptr), 0);
    EXPECT_EQ(at_node(2, 1), 0xFF00FFu);
    fenplot_clear(graph);
    ASSERT_EQ(fenplot_plot_heat_map(graph, x, y, z, 2, 2, map, FENPLOT_SMOOTH, nullptr), 0);
    // The centre is equally far from the four nodes, so its value is (0 + 1 + 2 + 3) / 4 = 1.5.
    // Each colour channel may differ by 6, which leaves room for the pixel not lying exactly on
    // the centre.
    const VZCOLOR centre = at_node(1.5, 1.5), expected = fenplot_colormap_color(map, 1.5);
    for (int shift : {0, 8, 16})
        EXPECT_NEAR(int((centre >> shift) & 0xFF), int((expected >> shift) & 0xFF), 6);
}

// Refused calls give their code and draw nothing.
TEST_F(ColorPlots, BadInputDrawsNothing) {
    const double x[] = {0, 1, 2}, y[] = {0, 1, 2};
    const double z[] = {0, 1, 2, 1, 2, 3, 2, 3, 4};
    const double all_nan[] = {nan, nan, nan, nan, nan, nan, nan, nan, nan};
    const double down[] = {2, 1, 0};
    const double unordered[] = {0, 2, 1}, with_nan[] = {0, nan, 2}, one[] = {1};
    const double nan_light[] = {nan, 0, 1};
    // The pointer is kept after the map is freed. The cases below pass it on and expect
    // FENPLOT_PLOT_BAD_MAP, so a stale handle has to be recognised and not used.
    fenplot_colormap* freed = fenplot_colormap_named("magma");
    fenplot_colormap_free(freed);
    const uint32_t stops[] = {1, 2};
    const double bad_positions[] = {0, 0.5};
    EXPECT_EQ(fenplot_colormap_from_stops(stops, nullptr, 1), nullptr);
    EXPECT_EQ(fenplot_colormap_from_stops(nullptr, nullptr, 2), nullptr);
    EXPECT_EQ(fenplot_colormap_from_stops(stops, bad_positions, 2), nullptr);
    // A count this large must be refused before it is used to size or read anything, as `stops`
    // holds two entries.
    EXPECT_EQ(fenplot_colormap_from_stops(stops, nullptr, SIZE_MAX), nullptr);
    EXPECT_EQ(fenplot_colormap_named(nullptr), nullptr);
    EXPECT_EQ(fenplot_colormap_named("no such map"), nullptr);
    // In a 64-bit size_t huge * huge is 2^124, which wraps to 0. A limit checked on the product
    // alone would take the grid for an empty one, so the counts must be tested before they are
    // multiplied.
    const size_t huge = size_t(1) << 62;
    // Each case spoils one thing and leaves the other arguments good, so the code returned belongs
    // to that fault. The call is stored and not made here, which lets the loop clear the graph
    // first.
    struct Case {
        const char* name;
        std::function<int()> call;
        int code;
    } cases[] = {
        {"NULL graph",
         [&] {
             return fenplot_plot_filled_contour(nullptr, x, y, z, 3, 3, nullptr, 5, map, 0,
                                                nullptr);
         },
         FENPLOT_PLOT_NO_GRAPH},
        {"freed map",
         [&] { return fenplot_plot_heat_map(graph, x, y, z, 3, 3, freed, 0, nullptr); },
         FENPLOT_PLOT_BAD_MAP},
        {"freed map, surface",
         [&] {
             return fenplot_plot_shaded_surface(graph, x, y, z, 3, 3, freed, nullptr, 0, nullptr);
         },
         FENPLOT_PLOT_BAD_MAP},
        {"NULL values",
         [&] {
             return fenplot_plot_filled_contour(graph, x, y, nullptr, 3, 3, nullptr, 5, map, 0,
                                                nullptr);
         },
         FENPLOT_PLOT_BAD_ARGUMENT},
        {"one column",
         [&] {
             // Contours need two nodes in each direction to form a cell, whereas a heat map draws
             // a cell for each value and accepts a single row.
             return fenplot_plot_filled_contour(graph, x, y, z, 1, 3, nullptr, 5, map, 0, nullptr);
         },
         20802},
        {"no cells", [&] { return fenplot_plot_heat_map(graph, x, y, z, 0, 3, map, 0, nullptr); },
         20802},
        {"absurd count",
         [&] { return fenplot_plot_heat_map(graph, x, y, z, huge, huge, map, 0, nullptr); },
         FENPLOT_PLOT_TOO_LARGE},
        {"x decreasing",
         [&] {
             return fenplot_plot_filled_contour(graph, down, y, z, 3, 3, nullptr, 5, map, 0,
                                                nullptr);
         },
         20806},
        {"unordered levels",
         [&] {
             return fenplot_plot_filled_contour(graph, x, y, z, 3, 3, unordered, 3, map, 0,
                                                nullptr);
         },
         FENPLOT_PLOT_BAD_LEVELS},
        {"NaN level",
         [&] { return fenplot_plot_contour_labels(graph, x, y, z, 3, 3, with_nan, 3, 1, nullptr); },
         FENPLOT_PLOT_BAD_LEVELS},
        {"one level",
         [&] { return fenplot_plot_filled_contour(graph, x, y, z, 3, 3, one, 1, map, 0, nullptr); },
         FENPLOT_PLOT_BAD_LEVELS},
        {"only NaN values",
         [&] {
             return fenplot_plot_filled_contour(graph, x, y, all_nan, 3, 3, nullptr, 5, map, 0,
                                                nullptr);
         },
         20802},
        {"only NaN values, heat map",
         [&] { return fenplot_plot_heat_map(graph, x, y, all_nan, 3, 3, map, 0, nullptr); }, 20802},
        {"negative label density",
         [&] { return fenplot_plot_contour_labels(graph, x, y, z, 3, 3, nullptr, 4, -1, nullptr); },
         FENPLOT_PLOT_BAD_ARGUMENT},
        {"NaN label density",
         [&] {
             // NaN is not less than 0, so a test for negative densities does not catch it and it
             // needs a check of its own.
             return fenplot_plot_contour_labels(graph, x, y, z, 3, 3, nullptr, 4, nan, nullptr);
         },
         FENPLOT_PLOT_BAD_ARGUMENT},
        {"NaN light",
         [&] {
             return fenplot_plot_shaded_surface(graph, x, y, z, 3, 3, map, nan_light, 0, nullptr);
         },
         FENPLOT_PLOT_BAD_ARGUMENT},
        {"unknown flag",
         [&] { return fenplot_plot_heat_map(graph, x, y, z, 3, 3, map, 1 << 20, nullptr); },
         FENPLOT_PLOT_BAD_ARGUMENT},
        {"legend corner 5", [&] { return fenplot_legend(graph, 5); }, FENPLOT_PLOT_BAD_ARGUMENT},
        {"legend of no graph", [&] { return fenplot_legend(nullptr, 0); }, FENPLOT_PLOT_NO_GRAPH},
        {"NaN range", [&] { return fenplot_colormap_set_range(map, nan, 1, 0); },
         FENPLOT_PLOT_BAD_ARGUMENT},
        {"log range from 0", [&] { return fenplot_colormap_set_range(map, 0, 1, 1); },
         FENPLOT_PLOT_BAD_ARGUMENT},
        {"range of a freed map", [&] { return fenplot_colormap_set_range(freed, 0, 1, 0); },
         FENPLOT_PLOT_BAD_MAP},
        {"free twice", [&] { return fenplot_colormap_free(freed); }, FENPLOT_PLOT_BAD_MAP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fenplot_clear(graph);
        EXPECT_EQ(c.call(), c.code);
        // The whole window must still be white, so a call has to check its arguments before it
        // draws a frame or anything else.
        EXPECT_EQ(count_shown(graph, white, width, height), width * height);
    }
    EXPECT_EQ(fenplot_colormap_color(nullptr, 1), 0u);
    // Freeing null succeeds, while freeing a map twice is an error in the cases above.
    EXPECT_EQ(fenplot_colormap_free(nullptr), 0);
}

} // namespace
} // namespace fenplot::testing
