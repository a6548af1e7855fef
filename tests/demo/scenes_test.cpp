// The scenes of the Window and VzPrim menus: each draws what it draws where it draws it,
// and the drawing modes show the drawing at once or only on dispatch.

#include "demo_support.h"
#include "menu_table.h"

#include <fenwin/menu.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace fenshow::testing {
namespace {

using fenwin::Bitmap;
using fenwin::Color;
using fenwin::Rect;

// A row pairs a menu command with the picture it must leave. The first test runs the command in a
// fresh program, then hands `check` the captured picture and the graph's size, so a check can
// anchor its regions to the right or bottom edge. Rectangles leave out their right and bottom
// edges: the box from (w - 260, 80) to (w - 240, 100) holds 20 x 20 = 400 pixels.
struct SceneCase {
    std::uint16_t command;
    const char* what;
    // Checks the picture of a w x h graph after the command ran from start-up.
    std::function<void(const Bitmap&, int w, int h)> check;
};

// Pixels of `color` drawn smoothed over black: the colour scaled down by the pixel's
// coverage, so each channel keeps its share.
int tinted(const Bitmap& picture, Rect rect, Color color) {
    return count_pixels(picture, rect, [color](Color c) {
        const int total = fenwin::red(color) + fenwin::green(color) + fenwin::blue(color);
        const int got = fenwin::red(c) + fenwin::green(c) + fenwin::blue(c);
        // A channel sum under 60 is too near black to judge the hue, so the background drops out
        // here. A black `color` has no shares to compare, and leaving early keeps the division
        // below from dividing by zero.
        if (got < 60 || total == 0) return false;
        // Multiplying before dividing keeps the share in integers. For a colour of (0, 200, 100)
        // and a pixel of (0, 100, 50) the wanted green is 200 * 150 / 300 = 100, an exact match; a
        // grey (50, 50, 50) has the same sum but misses red and green by 50, past the tolerance of
        // 24.
        auto close = [&](int want, int have) { return std::abs(want * got / total - have) <= 24; };
        return close(fenwin::red(color), fenwin::red(c)) &&
               close(fenwin::green(color), fenwin::green(c)) &&
               close(fenwin::blue(color), fenwin::blue(c));
    });
}

// The comparison is exact, so even a faintly tinted pixel counts as different, and a result of 0
// means the whole rectangle has the one colour.
int not_color(const Bitmap& picture, Rect rect, Color color) {
    return count_pixels(picture, rect, [color](Color c) { return c != color; });
}

std::vector<SceneCase> scene_cases() {
    const Palette& p = palette();
    // Makes a check for the given text colour. The lambdas hold the palette by value, so the check
    // stays usable after this function has returned.
    auto text_top_left = [p](Color text) {
        return [p, text](const Bitmap& b, int, int) {
            EXPECT_GT(count_color(b, {0, 0, 400, 30}, text), 20);
        };
    };
    return {
        {201, "clear leaves only the background",
         [p](const Bitmap& b, int w, int h) {
             EXPECT_EQ(not_color(b, {0, 0, w, h}, p.black), 0);
         }},
        {203, "foreground mode text", text_top_left(p.green)},
        {204, "autoredraw mode text", text_top_left(p.green)},
        {205, "background mode text", text_top_left(p.green)},
        {206, "delayredraw mode text", text_top_left(p.green)},
        {207, "registry style: green on black",
         [p](const Bitmap& b, int w, int h) {
             EXPECT_EQ(b.pixel(w - 1, h - 1), p.black);
             EXPECT_GT(count_color(b, {0, 0, 400, 30}, p.green), 20);
         }},
        {208, "light style: black on white",
         [p](const Bitmap& b, int w, int h) {
             // The corner pixel pins the background first: on a black background the count of
             // black pixels below would pass without any text.
             EXPECT_EQ(b.pixel(w - 1, h - 1), p.white);
             EXPECT_GT(count_color(b, {0, 0, 400, 30}, p.black), 20);
         }},
        {209, "dark style: white on black",
         [p](const Bitmap& b, int w, int h) {
             EXPECT_EQ(b.pixel(w - 1, h - 1), p.black);
             EXPECT_GT(count_color(b, {0, 0, 400, 30}, p.white), 20);
         }},
        {210, "old style: green on black",
         [p](const Bitmap& b, int w, int h) {
             EXPECT_EQ(b.pixel(w - 1, h - 1), p.black);
             EXPECT_GT(count_color(b, {0, 0, 400, 30}, p.green), 20);
         }},
        {211, "chords in the left two thirds, coloured midpoints in the triangle",
         [p](const Bitmap& b, int w, int h) {
             // The largest radius that fits round (w / 3, h / 2), less one. A 600 x 300 graph
             // gives min(200, 150) - 1 = 149, and the region below then spans 154 pixels to either
             // side of the centre.
             const int r = std::min(w / 3, h / 2) - 1;
             EXPECT_GT(count_color(b, {w / 3 - r - 5, h / 2 - r - 5, w / 3 + r + 6, h / 2 + r + 6},
                                   p.cyan),
                       1000);
             for (Color c : {p.yellow, p.red, p.light_cyan})
                 EXPECT_GT(count_color(b, {w / 2, 0, w, h}, c), 100);
             EXPECT_GT(count_color(b, {w - 300, 0, w, 40}, p.green), 50); // the two lines
         }},
        {212, "filled and open polygons on the right",
         [p](const Bitmap& b, int w, int) {
             // The filled one is solid round its centre, the open one hollow.
             EXPECT_EQ(count_color(b, {w - 260, 80, w - 240, 100}, p.green), 400);
             EXPECT_EQ(count_color(b, {w - 100, 80, w - 80, 100}, p.green), 0);
             // Outline pixels must be there too, or an open polygon that was not drawn at all
             // would pass as hollow.
             EXPECT_GT(count_color(b, {w - 140, 40, w - 40, 140}, p.green), 150);
         }},
        {213, "centred font samples, the last one light blue",
         [p](const Bitmap& b, int w, int) {
             // Centred text has to show on both sides of the middle, so each half is counted by
             // itself. The glyph edges are smoothed, hence `tinted` and not an exact colour count.
             EXPECT_GT(tinted(b, {w / 2 - 100, 0, w / 2, 25}, p.green), 20);
             EXPECT_GT(tinted(b, {w / 2, 0, w / 2 + 100, 25}, p.green), 20);
             EXPECT_GT(tinted(b, {w / 2 - 100, 190, w / 2 + 100, 210}, p.light_blue), 50);
             EXPECT_EQ(count_color(b, {0, 0, w / 2 - 200, 25}, p.green), 0);
         }},
        {214, "rectangle outline with an emptied inside",
         [p](const Bitmap& b, int w, int h) {
             const int a = w / 5, bb = w - a, c = h / 5, d = h - c;
             // The inside starts one pixel past the left and top edges and stops before column bb
             // and row d, which belong to the outline.
             EXPECT_EQ(not_color(b, {a + 1, c + 1, bb, d}, p.black), 0);
             // Both end rows count: with h = 300, c is 60 and d is 240, so the left edge has 181
             // pixels.
             EXPECT_EQ(count_color(b, {a, c, a + 1, d + 1}, p.cyan), d - c + 1);
             EXPECT_EQ(count_color(b, {a, c, bb + 1, c + 1}, p.cyan), bb - a + 1);
         }},
        {215, "two columns of sizes",
         [p](const Bitmap& b, int, int h) {
             EXPECT_GT(count_color(b, {0, 40, 295, h}, p.green), 500);
             EXPECT_GT(not_color(b, {300, 40, 560, h}, p.black), 300);
         }},
        {216, "filled rectangle with red text at its four corners",
         [p](const Bitmap& b, int w, int h) {
             // Three quarters leaves room for the red text that overlaps the filling. On a 400 x
             // 300 graph the region has 321 x 201 pixels, and more than 320 * 200 * 3 / 4 = 48000
             // must be cyan.
             EXPECT_GT(count_color(b, {40, 60, w - 39, h - 39}, p.cyan),
                       (w - 80) * (h - 100) * 3 / 4);
             const Rect corners[] = {{w - 240, 30, w - 20, 80},
                                     {20, 60, 80, 260},
                                     {20, h - 60, 300, h},
                                     {w - 80, h - 260, w, h - 20}};
             for (const Rect& corner : corners) EXPECT_GT(count_color(b, corner, p.red), 30);
         }},
    };
}

TEST(Scenes, EachDrawsItsPictureWhereItBelongs) {
    for (const SceneCase& scene : scene_cases()) {
        SCOPED_TRACE(std::to_string(scene.command) + " " + scene.what);
        // A new program for every scene keeps one scene's drawing, mode or style out of the next
        // one's picture.
        RunningProgram program;
        ASSERT_TRUE(program.started());
        // The polygon checks want exactly 400 and 0 green pixels in their squares, so nothing
        // drawn at start-up may lie under them.
        if (scene.command == 212) program.choose(command::clear_window); // a clean slate
        program.choose(scene.command);
        EXPECT_EQ(program.window().last_command(), scene.command);
        EXPECT_FALSE(program.window().busy());
        auto picture = program.picture();
        ASSERT_TRUE(picture);
        scene.check(*picture, VZWINDOWWIDTH(program.graph()), VZWINDOWHEIGHT(program.graph()));
    }
}

TEST(Scenes, BitmapAnimationLeavesNoSpriteBehind) {
    RunningProgram program;
    ASSERT_TRUE(program.started());
    program.choose(command::clear_window);
    program.choose(command::bitmap);
    auto picture = program.picture();
    ASSERT_TRUE(picture);
    // The sprite travelled over (10, 30) to (291, 311); the polygons lie right of it.
    EXPECT_EQ(not_color(*picture, {0, 20, 292, 312}, palette().black), 0);
}

TEST(Scenes, LinesEndsAtAnySize) {
    // A small, a large and a very flat window. A drawing loop that failed to end at one of these
    // sizes would hang inside `choose`, before the expectation is reached.
    for (auto [w, h] : {std::pair{160, 120}, std::pair{1200, 900}, std::pair{2000, 160}}) {
        RunningProgram program(w, h);
        ASSERT_TRUE(program.started());
        program.choose(command::lines);
        EXPECT_EQ(program.window().last_command(), command::lines) << w << "x" << h;
    }
}

// What the window shows at the first dispatch of a scene, in each drawing mode: at once
// in Foreground and AutoRedraw mode, only after the dispatch in the two memory modes.
TEST(Modes, DrawingIsVisibleAtOnceOrOnlyOnDispatch) {
    struct ModeCase {
        std::uint16_t mode_command;
        bool visible_before_dispatch;
    };
    for (ModeCase mode :
         {ModeCase{203, true}, ModeCase{204, true}, ModeCase{205, false}, ModeCase{206, false}}) {
        SCOPED_TRACE(mode.mode_command);
        RunningProgram program;
        ASSERT_TRUE(program.started());
        program.choose(mode.mode_command);
        // The four mode items act as one group: the chosen one carries the check mark and the
        // other three must have lost it.
        for (std::uint16_t item = 203; item <= 206; ++item) {
            int state =
                fenwin::GetMenuState(fenwin::GetMenu(program.main()), item, fenwin::MF_BYCOMMAND);
            EXPECT_EQ((state & fenwin::MF_CHECKED) != 0, item == mode.mode_command) << item;
        }
        // Taken after the mode change, so that whatever the change itself redraws is already in
        // the picture and only the next command can make a difference.
        auto before = program.picture();
        std::unique_ptr<Bitmap> at_dispatch;
        // The probe runs while the command below is being handled. It keeps the first dispatch
        // only, because a later one could already show the finished drawing in the memory modes.
        program.window().set_dispatch_probe([&] {
            if (!at_dispatch) at_dispatch = program.picture();
        });
        program.choose(command::registry_settings);
        auto after = program.picture();
        ASSERT_TRUE(before && at_dispatch && after);
        // Without a visible change the three pictures would be equal, and the comparison below
        // would hold in either kind of mode.
        EXPECT_FALSE(same_pixels(*before, *after));
        if (mode.visible_before_dispatch)
            EXPECT_TRUE(same_pixels(*at_dispatch, *after));
        else
            EXPECT_TRUE(same_pixels(*at_dispatch, *before));
    }
}

TEST(Modes, StyleStaysAcrossModeChanges) {
    RunningProgram program;
    ASSERT_TRUE(program.started());
    program.choose(209); // dark style
    program.choose(command::foreground_mode);
    // Command 209 is the third of the style commands 207 to 210, which makes it number 2 counted
    // from 0.
    EXPECT_EQ(program.window().style_number(), 2);
    auto picture = program.picture();
    ASSERT_TRUE(picture);
    EXPECT_GT(count_color(*picture, {0, 0, 400, 30}, palette().white), 20);
    for (std::uint16_t item = 207; item <= 210; ++item) {
        int state =
            fenwin::GetMenuState(fenwin::GetMenu(program.main()), item, fenwin::MF_BYCOMMAND);
        EXPECT_EQ((state & fenwin::MF_CHECKED) != 0, item == 209) << item;
    }
}

} // namespace
} // namespace fenshow::testing
