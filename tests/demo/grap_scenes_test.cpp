// The scenes of the VzGrap menu: each shows what a person would look for in it.

#include "demo_support.h"
#include "menu_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace fenshow::testing {
namespace {

using fenwin::Bitmap;
using fenwin::Color;
using fenwin::Rect;

// Counts the pixels in r that differ from the palette's black, so any drawn colour counts as ink.
int not_black(const Bitmap& b, Rect r) {
    return count_pixels(b, r, [](Color c) { return c != palette().black; });
}

// Pixels that are not the background within `radius` of a user point of the last scales.
int ink_near(const Bitmap& b, VZGRAPH g, double x, double y, int radius = 2) {
    // The conversion goes through the scales the graph holds now, not those in force while the
    // scene was drawn, so a check must have the right scales set before it calls this.
    const int px = VZUSERTOWINDOWX(g, x, y), py = VZUSERTOWINDOWY(g, x, y);
    // Right and bottom are exclusive, hence the + 1: radius 2 looks at 5 by 5 = 25 pixels, radius
    // 0 at the single pixel of the point.
    return not_black(b, {px - radius, py - radius, px + radius + 1, py + radius + 1});
}

// Bounding box of the pixels of one colour.
Rect extent(const Bitmap& b, Color color) {
    // Starts empty and stays so when the colour does not occur. Right and bottom end up one past
    // the last pixel, so callers subtract 1 to get that pixel.
    Rect box{};
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (b.pixel(x, y) == color) box = box.united({x, y, x + 1, y + 1});
    return box;
}

// One row of the table: the menu command to run, a description used only in the failure trace, and
// the check that looks at the result.
struct GrapScene {
    std::uint16_t command;
    const char* what;
    // Gets the picture taken after the scene ended, the live graph for converting user points, and
    // the texts drawn during the scene in drawing order.
    std::function<void(const Bitmap&, VZGRAPH, const std::vector<std::string>& lines)> check;
};

std::vector<GrapScene> grap_scenes() {
    // The checks capture p by value, so each holds its own copy of the palette and outlives this
    // function.
    const Palette& p = palette();
    return {
        // The outward flake is drawn last and covers the inward one's corners by a pixel or
        // two.
        {111, "two snowflakes about the origin, the inward one inside the triangle of side 2",
         [p](const Bitmap& b, VZGRAPH g, const auto&) {
             const Rect cyan = extent(b, p.cyan);
             EXPECT_NEAR(cyan.left, VZUSERTOWINDOWX(g, -1, 0), 4);
             EXPECT_NEAR(cyan.right - 1, VZUSERTOWINDOWX(g, 1, 0), 4);
             // The top corner of an equilateral triangle of side 2 centred on the origin lies 2 /
             // sqrt(3), about 1.155, above it.
             EXPECT_NEAR(cyan.top, VZUSERTOWINDOWY(g, 0, 2 / std::sqrt(3.0)), 4);
             const Rect red = extent(b, p.light_red);
             EXPECT_LT(red.left, cyan.left);
             // Window y grows downwards, so a larger bottom means the red flake reaches lower than
             // the cyan one.
             EXPECT_GT(red.bottom, cyan.bottom);
         }},
        {112, "the cube inside the axis box",
         [p](const Bitmap& b, VZGRAPH, const auto&) {
             EXPECT_GT(count_color(b, b.bounds(), p.cyan), 50);
             // At least 201 drawn pixels must have a colour other than cyan, so the cube alone
             // cannot pass.
             EXPECT_GT(not_black(b, b.bounds()), count_color(b, b.bounds(), p.cyan) + 200);
         }},
        {113, "the cube drawn once more over the grey box",
         [p](const Bitmap& b, VZGRAPH, const auto&) {
             EXPECT_GT(count_color(b, b.bounds(), p.cyan), 50);
             EXPECT_GT(count_color(b, b.bounds(), p.light_grey), 200);
         }},
        {114, "axes crossing at (0, 0) with numbers",
         [](const Bitmap& b, VZGRAPH g, const auto&) {
             EXPECT_GT(ink_near(b, g, 0, 0, 0), 0);
             EXPECT_GT(ink_near(b, g, 90000, 0, 0), 0);
             EXPECT_GT(ink_near(b, g, 0, 9, 0), 0);
             // An open spot between the axes: all 49 pixels around it must be background.
             EXPECT_EQ(ink_near(b, g, 50000, 5, 3), 0);
             // Numbers below the x axis.
             const int y0 = VZUSERTOWINDOWY(g, 0, 0);
             // The strip starts 4 pixels below the axis so that the axis line itself is not
             // counted as numbers.
             EXPECT_GT(not_black(b, {VZUSERTOWINDOWX(g, 15000, 0), y0 + 4,
                                     VZUSERTOWINDOWX(g, 45000, 0), y0 + 30}),
                       20);
         }},
        {115, "axes in the lower left corner with both axis titles",
         [](const Bitmap& b, VZGRAPH g, const auto&) {
             EXPECT_GT(ink_near(b, g, -200, -900, 0), 0);
             EXPECT_EQ(ink_near(b, g, 300, -400, 3), 0);
             // The x title is looked for in the middle 120 columns of the bottom 25 rows, the y
             // title below in the middle 120 rows of the left 25 columns.
             EXPECT_GT(not_black(b, {b.width() / 2 - 60, b.height() - 25, b.width() / 2 + 60,
                                     b.height()}),
                       40);
             EXPECT_GT(not_black(b, {0, b.height() / 2 - 60, 25, b.height() / 2 + 60}), 40);
         }},
        {116, "a box with a green grid",
         [p](const Bitmap& b, VZGRAPH g, const auto&) {
             EXPECT_GT(count_color(b, b.bounds(), p.green), 2000);
             EXPECT_GT(ink_near(b, g, -16, 40, 0), 0);
             EXPECT_GT(ink_near(b, g, 4, 40, 0), 0);
         }},
        {117, "a box in space with numbers",
         [](const Bitmap& b, VZGRAPH, const auto&) { EXPECT_GT(not_black(b, b.bounds()), 1500); }},
        {118, "a box at the window edges and the margins call",
         [](const Bitmap& b, VZGRAPH, const std::vector<std::string>& lines) {
             // A failed ASSERT returns from this lambda only, which keeps lines[0] from being read
             // out of an empty vector.
             ASSERT_EQ(lines.size(), 1u);
             EXPECT_EQ(lines[0], "VzSetMargins(id, 0, 0, 0, 0)");
             // A strip one pixel wide: more than half of the outermost column must be drawn, as
             // must the bottom row below, which a box set in from the edge would not give.
             EXPECT_GT(not_black(b, {0, 0, 1, b.height()}), b.height() / 2);
             EXPECT_GT(not_black(b, {0, b.height() - 1, b.width(), b.height()}), b.width() / 2);
         }},
        {119, "corner axes without minor pips",
         [](const Bitmap& b, VZGRAPH g, const std::vector<std::string>& lines) {
             ASSERT_EQ(lines.size(), 1u);
             EXPECT_EQ(lines[0], "VzSetGraphParam(id, nSubyi_gp, 0)");
             // Just above the x axis, between two major pips, nothing.
             const int y = VZUSERTOWINDOWY(g, 0, -900) - 2;
             // A single row 2 pixels above the axis, with ends at 105 and 195 to stay clear of the
             // pips on either side.
             EXPECT_EQ(
                 not_black(b, {VZUSERTOWINDOWX(g, 105, 0), y, VZUSERTOWINDOWX(g, 195, 0), y + 1}),
                 0);
         }},
        {120, "an axis through x = 0 over ends that are not rounded",
         [](const Bitmap& b, VZGRAPH g, const std::vector<std::string>& lines) {
             ASSERT_EQ(lines.size(), 1u);
             EXPECT_EQ(lines[0], "VzSetRanges(id, -1067.55, +657.63, -99.76, -27)");
             EXPECT_GT(ink_near(b, g, 0, -60, 0), 0);
             // The corner is tested at the exact range ends with radius 0, so ends rounded
             // outwards would move it off this pixel.
             EXPECT_GT(ink_near(b, g, -1067.55, -99.76, 0), 0);
         }},
        {122, "symbols, an error bar and two labels",
         [](const Bitmap& b, VZGRAPH g, const auto&) {
             // Radius 1 covers 9 pixels and at least 7 must be drawn; a thin line through the
             // point would fill about 3.
             EXPECT_GT(ink_near(b, g, 520, -150, 1), 6); // filled square
             EXPECT_GT(ink_near(b, g, 100, -120, 0), 0); // the error bar above its point
             EXPECT_GT(ink_near(b, g, 100, -280, 0), 0);
             EXPECT_EQ(ink_near(b, g, 150, -200, 3), 0);
         }},
        {123, "the graph title centred at the top",
         [](const Bitmap& b, VZGRAPH, const auto&) {
             EXPECT_GT(not_black(b, {b.width() / 2 - 60, 0, b.width() / 2 + 60, 30}), 50);
             // Nothing may be drawn further than 90 pixels left of the middle, which tells a
             // centred title from one starting at the left edge.
             EXPECT_EQ(not_black(b, {0, 0, b.width() / 2 - 90, 30}), 0);
         }},
        {124, "a straight line through the symbols of y = x^2 on log-log axes",
         [](const Bitmap& b, VZGRAPH g, const auto&) {
             // The reset after the scene made the scales linear again: the scene's own.
             VZSETGRAPHPARAM(g, 149, 5);
             VZSETGRAPHPARAM(g, 131, 3);
             VZSETGRAPHPARAM(g, 143, 1);
             VZSETRANGES(g, 10, 100, 100, 10000);
             // Has to come before the ink_near calls, which project through these scales.
             VZSETSCALES(g);
             EXPECT_GT(ink_near(b, g, 70, 4900, 1), 6);
             // The geometric mean, about 24.5, is midway between 20 and 30 on a log axis, and its
             // y is 600.
             const double x = std::sqrt(20.0 * 30.0);
             EXPECT_GT(ink_near(b, g, x, x * x, 1), 0);
         }},
    };
}

TEST(GrapScenes, EachShowsWhatItIsAbout) {
    for (const GrapScene& scene : grap_scenes()) {
        SCOPED_TRACE(std::to_string(scene.command) + " " + scene.what);
        // A new program for each scene, so no angles, parameters or texts carry over from the one
        // before.
        RunningProgram program;
        // Unlike the EXPECTs, a failure here ends the whole test and the remaining scenes are not
        // run.
        ASSERT_TRUE(program.started());
        std::vector<std::string> lines;
        program.window().set_text_probe(
            [&](int, int, std::string_view text) { lines.emplace_back(text); });
        // The probe is installed before this call, since it only hears texts drawn while it is
        // set.
        program.choose(scene.command);
        EXPECT_EQ(program.window().last_command(), scene.command);
        EXPECT_FALSE(program.window().busy());
        auto picture = program.picture();
        ASSERT_TRUE(picture);
        scene.check(*picture, program.graph(), lines);
    }
}

// Each random-angle run adds 1.5 to both angles: the first goes 1.0, 2.5, 4.0 and the second from
// -1.2 to 1.8 after two runs. Animating the cube in between must leave them alone.
TEST(GrapScenes, ViewAnglesGrowAcrossRunsAndTheBoxedVariantStaysLast) {
    RunningProgram program;
    ASSERT_TRUE(program.started());
    const auto start = program.window().view_angles();
    EXPECT_EQ(start[0], 1.0);
    EXPECT_EQ(start[1], -1.2);
    program.choose(command::random_view_angle);
    EXPECT_NEAR(program.window().view_angles()[0], 2.5, 1e-9);
    program.choose(command::animate_cube);
    EXPECT_NEAR(program.window().view_angles()[0], 2.5, 1e-9);
    program.choose(command::random_view_angle_2);
    EXPECT_EQ(program.window().last_command(), command::random_view_angle_2);
    EXPECT_NEAR(program.window().view_angles()[0], 4.0, 1e-9);
    EXPECT_NEAR(program.window().view_angles()[1], -1.2 + 3.0, 1e-9);
    // A resize replays the boxed variant, which draws no axis numbers: only grey and cyan.
    VZRESIZE(program.graph(), 0, 0, 500, 350);
    // Sends the remembered command instead of a constant, so the picture checked below depends on
    // last_command still naming the boxed variant.
    fenwin::SendMessage(program.main(), fenwin::WM_COMMAND, program.window().last_command(), 0);
    pump_until_idle();
    EXPECT_EQ(program.window().last_command(), command::random_view_angle_2);
    auto picture = program.picture();
    ASSERT_TRUE(picture);
    const Palette& p = palette();
    EXPECT_EQ(
        count_pixels(*picture, picture->bounds(),
                     [&](Color c) { return c != p.black && c != p.cyan && c != p.light_grey; }),
        0);
}

TEST(GrapScenes, KochDepthFollowsTheWindowWidth) {
    // Finer curves have more corners: count the cyan pixels per unit of picture width.
    auto cyan_per_column = [](int width) {
        RunningProgram program(width, 400);
        // EXPECT, because ASSERT needs a function returning void and this lambda returns a double.
        EXPECT_TRUE(program.started());
        program.choose(command::fractal_curve);
        auto picture = program.picture();
        // Dividing by the width keeps a wider picture from winning merely by having more columns.
        return double(count_color(*picture, picture->bounds(), palette().cyan)) / width;
    };
    // For example, 2.0 cyan pixels per column at width 300 would require more than 2.3 at width
    // 1800.
    EXPECT_GT(cyan_per_column(1800), 1.15 * cyan_per_column(300));
}

} // namespace
} // namespace fenshow::testing
