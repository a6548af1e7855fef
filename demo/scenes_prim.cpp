// The VzPrim menu: drawing in pixel coordinates of the graph window.

#include "palette.h"
#include "test_window.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

namespace fenshow {

namespace {

constexpr double pi = std::numbers::pi;

int16_t i16(long value) {
    return static_cast<int16_t>(value);
}

} // namespace

// Rotating chords on a circle, then a figure of coloured midpoints on a triangle.
void TestWindow::lines(Message&) {
    run_scene(command::lines, [&] {
        const int w = VZWINDOWWIDTH(m_graph);
        const int h = VZWINDOWHEIGHT(m_graph);
        VZCLEARWINDOW(m_graph);
        const int cx = w / 3;
        const int cy = h / 2;
        const int r = std::min(w / 3, h / 2) - 1;
        VZGPCIRCLE(m_graph, i16(cx), i16(cy), i16(r), 0);
        double a1 = 0.0;
        double a2 = 2.4434609527925204; // 140 degrees
        // 33 chords, for first angles 0, pi/16, ..., 2 pi (the half step absorbs rounding).
        while (a1 <= 2 * pi + pi / 32) {
            const long x1 = std::lround(cx + r * std::cos(a1));
            const long y1 = std::lround(cy + r * std::sin(a1));
            const long x2 = std::lround(cx + r * std::cos(a2));
            const long y2 = std::lround(cy + r * std::sin(a2));
            VZGPLINE(m_graph, i16(x1), i16(y1), i16(x2), i16(y2));
            VZGPCIRCLE(m_graph, i16(x1), i16(y1), 4, 0);
            VZGPCIRCLE(m_graph, i16(x2), i16(y2), 4, 1);
            a1 += pi / 16;
            a2 += pi / 16;
        }
        dispatch();
        midpoint_triangle(w / 2, h, 4 * w / 5, 0, w, h);
        text_at(w - 300, 15, "This is an example");
        text_at(w - 300, 35, "output using Gp_graphic_text");
    });
}

// Marks the midpoints of the sides and recurses into the four halves. Every level halves
// the triangle, so the sums below shrink until one of them reaches 4 and it stops.
void TestWindow::midpoint_triangle(int x1, int y1, int x2, int y2, int x3, int y3) {
    const int px = (x1 + x2) / 2, py = (y1 + y2) / 2;
    const int qx = (x2 + x3) / 2, qy = (y2 + y3) / 2;
    const int rx = (x1 + x3) / 2, ry = (y1 + y3) / 2;
    const int x_sum = std::abs(px - qx) + std::abs(qx - rx) + std::abs(px - rx);
    const int y_sum = std::abs(py - qy) + std::abs(qy - ry) + std::abs(py - ry);
    if (x_sum <= 4 || y_sum <= 4) return;
    if (y_sum > 128) dispatch(); // lets the figure grow visibly
    const Palette& colors = palette();
    VZGPCOLORPIXEL(m_graph, i16(px), i16(py), colors.yellow);
    VZGPCOLORPIXEL(m_graph, i16(qx), i16(qy), colors.red);
    VZGPCOLORPIXEL(m_graph, i16(rx), i16(ry), colors.light_cyan);
    midpoint_triangle(px, py, qx, qy, rx, ry);
    midpoint_triangle(x1, y1, px, py, rx, ry);
    midpoint_triangle(x2, y2, qx, qy, px, py);
    midpoint_triangle(x3, y3, rx, ry, qx, qy);
}

// Filled and open polygons, then a pentagon sprite that slides down and back up.
void TestWindow::bitmap(Message&) {
    run_scene(command::bitmap, [&] {
        const Palette& colors = palette();
        const int w = VZWINDOWWIDTH(m_graph);
        VZGRAPHCOLOR(m_graph, colors.green);
        VZWRITEMODE(m_graph, 1);
        int16_t first[16];
        int16_t second[16];
        for (int i = 1; i <= 8; ++i) {
            // Fractions cut toward zero.
            first[2 * (i - 1)] = i16(std::trunc(w - 250 + 40 * std::cos(2 * i * pi / 7)));
            first[2 * (i - 1) + 1] = i16(std::trunc(90 + 40 * std::sin(2 * i * pi / 7)));
            second[2 * (i - 1)] = i16(first[2 * (i - 1)] + 160);
            second[2 * (i - 1) + 1] = first[2 * (i - 1) + 1];
        }
        VZGPPOLY(m_graph, 8, first, 1);
        VZGPPOLY(m_graph, 8, second, 0);
        text_at(w - 270, 150, "fill");
        text_at(w - 110, 150, "unfill");
        for (int i = 1; i <= 6; ++i) {
            first[2 * (i - 1)] = i16(std::trunc(50 + 40 * std::cos(2 * i * pi / 5)));
            first[2 * (i - 1) + 1] = i16(std::trunc(70 + 40 * std::sin(2 * i * pi / 5)));
        }
        dispatch();

        // In exclusive-or mode drawing twice restores the picture: the sprite is the
        // pentagon's rectangle with the pentagon drawn in, taken and then rubbed out.
        VZWRITEMODE(m_graph, 5);
        VZGPPOLY(m_graph, 6, first, 1);
        VZIMAGE image = VZGETIMAGE(m_graph, 10, 30, 90, 110);
        VZGPPOLY(m_graph, 6, first, 1);
        for (int i = 0; i <= 200; ++i) {
            VZPUTIMAGE(m_graph, i16(i + 10), i16(i + 30), image, 5);
            VZDISPATCHTORECT(m_graph, i16(i + 9), i16(i + 29), i16(i + 90), i16(i + 110));
            frame_pause();
            VZPUTIMAGE(m_graph, i16(i + 10), i16(i + 30), image, 5);
        }
        for (int i = 200; i >= 0; --i) {
            VZPUTIMAGE(m_graph, i16(i + 10), i16(i + 30), image, 5);
            VZDISPATCHTORECT(m_graph, i16(i + 10), i16(i + 30), i16(i + 91), i16(i + 111));
            frame_pause();
            VZPUTIMAGE(m_graph, i16(i + 10), i16(i + 30), image, 5);
        }
        VZCLEARIMAGE(image);
        dispatch();
        VZGRAPHCOLOR(m_graph, colors.cyan);
    });
}

// Faces, styles, sizes and colours, centred on the middle of the window.
void TestWindow::font(Message&) {
    run_scene(command::font, [&] {
        const Palette& colors = palette();
        VZCLEARWINDOW(m_graph);
        const int x = VZWINDOWWIDTH(m_graph) / 2;
        VZTEXTJUSTIFIED(m_graph, 3);
        VZFONT(m_graph, 1, 3, 12);
        VZTEXTCOLOR(m_graph, colors.green);
        text_at(x, 15, "Roman Italic 12 points in Green");
        next_line("The above text is drawn by the following lines:", x);
        next_line("  VzFont(id, Roman_face, Italic_style, 12); ", x);
        next_line("  VzTextColor(id, VzGreen);", x);
        next_line("  VzGpText(id, 5, 15,'Roman Italic 12 points in Green');", x);
        VZTEXTCOLOR(m_graph, colors.red);
        VZFONT(m_graph, 1, 4, 24);
        next_line("Roman BoldItalic 24 points in red", x);
        VZFONT(m_graph, 2, 2, 13);
        VZTEXTCOLOR(m_graph, colors.yellow);
        next_line("Helv (Arial) Bold 13 points in yellow", x);
        VZFONT(m_graph, 4, 1, 14);
        next_line("Symbol Plain 14 points in yellow", x);
        reset_graph();
        VZTEXTJUSTIFIED(m_graph, 3);
        VZTEXTCOLOR(m_graph, colors.light_blue);
        text_at(x, 200, "Back to The default font!");
    });
}

// One line per size from 20 points down to 0, in two columns.
void TestWindow::font_size_variation(Message&) {
    run_scene(command::font_size_variation, [&] {
        VZCLEARWINDOW(m_graph);
        first_line("Plain Roman with variable size ...");
        dispatch();
        int x = 5;
        for (int size = 20; size >= 0; --size) {
            VZFONT(m_graph, 1, 1, i16(size));
            const std::string text = "Now in Roman " + std::to_string(size) + " points";
            if (size == 11) {
                x = 300;
                text_at(x, 40 + VZCELLHEIGHT(m_graph), text);
            } else {
                next_line(text, x);
            }
        }
    });
}

// Right-justified text in the four orientations, each ending at a corner of a rectangle.
void TestWindow::font_orientation(Message&) {
    run_scene(command::font_orientation, [&] {
        const int x1 = 40;
        const int y1 = 60;
        const int x2 = VZWINDOWWIDTH(m_graph) - 40;
        const int y2 = VZWINDOWHEIGHT(m_graph) - 40;
        VZCLEARWINDOW(m_graph);
        VZGPRECTANGLE(m_graph, i16(x1), i16(y1), i16(x2), i16(y2), 1);
        first_line("This demo illustrates Right-Justified mode in different orientations.");
        dispatch();
        VZTEXTCOLOR(m_graph, palette().red);
        VZTEXTJUSTIFIED(m_graph, 2);
        const int corners[4][2] = {{x2, y1}, {x1, y1}, {x1, y2}, {x2, y2}};
        for (int orientation = 1; orientation <= 4; ++orientation) {
            VZFONT2(m_graph, 1, 1, 24, i16(orientation));
            text_at(corners[orientation - 1][0], corners[orientation - 1][1], "Happy Skorping");
        }
    });
}

// A text that scrolls up and out of a rectangle, two pixels a step.
void TestWindow::scroll_rectangle(Message&) {
    run_scene(command::scroll_rectangle, [&] {
        const int w = VZWINDOWWIDTH(m_graph);
        const int h = VZWINDOWHEIGHT(m_graph);
        const int a = w / 5, b = w - a, c = h / 5, d = h - c;
        VZGPRECTANGLE(m_graph, i16(a), i16(c), i16(b), i16(d), 0);
        text_at(a + 2, d - VZCELLHEIGHT(m_graph) - 2, "Scroll up and up and up ...");
        dispatch();
        for (int step = (d - c + 2) / 2; step > 0; --step) {
            VZSCROLLRECT(m_graph, i16(a + 1), i16(c + 1), i16(b - 1), i16(d - 1), 0, -2);
            VZDISPATCHTORECT(m_graph, i16(a + 1), i16(c + 1), i16(b - 1), i16(d - 1));
            frame_pause();
        }
    });
}

} // namespace fenshow
