// The scenes of the VzGrap menu: user coordinates, axes, pips, numbers, titles, symbols
// and the animated 3D views.

#include "palette.h"
#include "test_window.h"

#include <fenwin/window_manager.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

namespace fenshow {

namespace {

// Pixel positions pass through here on their way to the library; a value beyond the 16-bit range
// wraps instead of being limited.
int16_t i16(int value) {
    return static_cast<int16_t>(value);
}

constexpr double pi = std::numbers::pi;

// Graph parameters the scenes set by number.
namespace param {
constexpr int16_t pip_mode_x = 16;
constexpr int16_t pip_mode_y = 17;
constexpr int16_t secondary_x = 101;
constexpr int16_t secondary_y = 102;
constexpr int16_t axis_position = 131;
constexpr int16_t rounded_ends = 132;
constexpr int16_t space_fit = 134;
constexpr int16_t grid_mode = 140;
constexpr int16_t main_grid_style = 141;
constexpr int16_t fine_grid_style = 142;
constexpr int16_t automatic_margins = 143;
constexpr int16_t scale_type = 149;
} // namespace param

// Graph colour indices.
constexpr int16_t main_grid_color = 12;
constexpr int16_t fine_grid_color = 13;

// True only while command 121 runs the view-angle animation.
bool g_boxed_variant = false;

} // namespace

void TestWindow::register_grap_scenes() {
    on_command(command::fractal_curve, &TestWindow::fractal_curve);
    on_command(command::random_view_angle, &TestWindow::random_view_angle);
    on_command(command::animate_cube, &TestWindow::animate_cube);
    // Relies on the command numbers from open_axes to log_log_graph being consecutive. A new
    // number placed between them is bound to axes_scene automatically and needs a case there, or
    // it shows a cleared window. random_view_angle_2 lies in the same range but has its own
    // handler, so it is left out.
    for (std::uint16_t number = command::open_axes; number <= command::log_log_graph; ++number)
        if (number != command::random_view_angle_2) on_command(number, &TestWindow::axes_scene);
    on_command(command::random_view_angle_2, &TestWindow::random_view_angle_2);
}

// One handler serves a whole block of commands and tells them apart by the number in the message.
// Apart from no_margin, the scenes run inside run_scene.
void TestWindow::axes_scene(Message& message) {
    // The command number sits in the low 16 bits of wparam; the mask drops whatever the upper bits
    // carry.
    const auto number = static_cast<std::uint16_t>(message.wparam & 0xFFFF);
    const Palette& colors = palette();
    // Because this case bypasses run_scene, it has to set and clear busy, reset the graph and
    // record the command on its own, including before the early return.
    if (number == command::no_margin) {
        // Drawn straight into the window: no dispatch.
        set_busy(true);
        VZCLEARWINDOW(m_graph);
        VZSETGRAPHPARAM(m_graph, param::axis_position, 3);
        VZSETMARGINS(m_graph, 0, 0, 0, 0);
        VZSETRANGES(m_graph, -15, 3, 7, 65);
        VZSETSCALES(m_graph);
        VZSETGRAPHPARAM(m_graph, param::pip_mode_x, 1);
        VZSETGRAPHPARAM(m_graph, param::pip_mode_y, 1);
        VZDRAWAXES(m_graph);
        text_at(55, 55, "VzSetMargins(id, 0, 0, 0, 0)");
        reset_graph();
        set_busy(false);
        m_last_command = number;
        return;
    }
    run_scene(number, [&] {
        VZCLEARWINDOW(m_graph);
        // In each case the ranges are set before VZSETSCALES and the axes drawn after it. Keep
        // that order in new cases, since the scales are worked out from the settings made so far.
        switch (number) {
        case command::open_axes:
            VZSETMARGINS(m_graph, 15, 15, 15, 15);
            VZSETRANGES(m_graph, -10000, 100000, -10, 10);
            VZSETSCALES(m_graph);
            VZDRAWAXES(m_graph);
            VZLABELAXES(m_graph);
            break;
        case command::corner_axes:
            VZSETGRAPHPARAM(m_graph, param::axis_position, 2);
            VZSETRANGES(m_graph, -107.55, 657.63, -888.76, -38.65);
            // Slots 4 and 5 hold the x-axis and y-axis titles, the same numbers the titles case
            // uses. They are set ahead of the scales, together with automatic margins.
            VZSETTITLESTRING(m_graph, 4, "X-axis shown here");
            VZSETTITLESTRING(m_graph, 5, "Y-axis shown here");
            VZSETGRAPHPARAM(m_graph, param::automatic_margins, 1);
            VZSETSCALES(m_graph);
            VZDRAWAXES(m_graph);
            VZLABELAXES(m_graph);
            break;
        case command::boxed_axes:
            VZSETGRAPHPARAM(m_graph, param::axis_position, 3);
            VZSETMARGINS(m_graph, 50, 20, 20, 30);
            VZSETRANGES(m_graph, -15, 3, 7, 65);
            VZSETSCALES(m_graph);
            // The pip and grid settings may follow VZSETSCALES but must come before VZDRAWAXES,
            // which does the drawing they affect.
            VZSETGRAPHPARAM(m_graph, param::pip_mode_x, 1);
            VZSETGRAPHPARAM(m_graph, param::pip_mode_y, 1);
            VZSETGRAPHPARAM(m_graph, param::grid_mode, 2);
            VZSETGRAPHCOLOR(m_graph, main_grid_color, colors.green);
            VZSETGRAPHCOLOR(m_graph, fine_grid_color, colors.green);
            VZSETGRAPHPARAM(m_graph, param::main_grid_style, 1);
            VZSETGRAPHPARAM(m_graph, param::fine_grid_style, 2);
            VZDRAWAXES(m_graph);
            VZLABELAXES(m_graph);
            break;
        case command::boxed_axes_3d:
            // The 3D view is chosen before the scales, as in the other space scenes.
            VZSETVIEW3D(m_graph);
            VZSETGRAPHPARAM(m_graph, param::axis_position, 3);
            VZSETRANGES3(m_graph, -18, 28, 0, 30, 20, 40);
            VZSETSCALES(m_graph);
            VZDRAWAXES(m_graph);
            VZLABELAXES(m_graph);
            break;
        case command::no_secondary_pips:
            VZSETGRAPHPARAM(m_graph, param::axis_position, 2);
            VZSETMARGINS(m_graph, 50, 20, 20, 30);
            VZSETRANGES(m_graph, -107.55, 657.63, -888.76, -38.65);
            VZSETSCALES(m_graph);
            VZSETGRAPHPARAM(m_graph, param::secondary_x, 0);
            VZSETGRAPHPARAM(m_graph, param::secondary_y, 0);
            text_at(105, 15, "VzSetGraphParam(id, nSubyi_gp, 0)");
            VZDRAWAXES(m_graph);
            VZLABELAXES(m_graph);
            break;
        case command::no_nice_values: {
            VZSETGRAPHPARAM(m_graph, param::axis_position, 1);
            VZSETMARGINS(m_graph, 20, 0, 20, 30);
            VZSETRANGES(m_graph, -1067.55, 657.63, -99.76, -27);
            VZSETGRAPHPARAM(m_graph, param::rounded_ends, 0);
            VZLABELSETTINGS y_numbers{};
            // Reads the current settings first so that writing them back changes the one field and
            // leaves the rest as they were. Block 2 goes with the y numbers.
            VZGETLABELSETTINGS(m_graph, 2, &y_numbers);
            y_numbers.moved_number_rule = 2; // numbers that had to move are dropped
            VZSETLABELSETTINGS(m_graph, 2, &y_numbers);
            VZSETSCALES(m_graph);
            VZDRAWAXES(m_graph);
            VZLABELAXES(m_graph);
            text_at(5, 15, "VzSetRanges(id, -1067.55, +657.63, -99.76, -27)");
            break;
        }
        case command::symbols_and_error_bars: {
            VZSETGRAPHPARAM(m_graph, param::axis_position, 3);
            VZSETMARGINS(m_graph, 52, 14, 20, 28);
            VZSETRANGES(m_graph, -107.55, 657.63, -888.76, -38.65);
            VZSETSCALES(m_graph);
            VZDRAWAXES(m_graph);
            VZLABELAXES(m_graph);
            // Symbol i sits at (100 i - 180, 100 i - 850), from (-80, -750) to (620, -50), so all
            // eight lie inside the ranges. The index doubles as the symbol number.
            for (int i = 1; i <= 8; ++i)
                VZPLOTSYMBOL(m_graph, 100.0 * i - 180, 100.0 * i - 850, i16(i));
            VZERRORBAR(m_graph, 100, -200, 0, 100, 7);
            VZGRAPHLABEL(m_graph, 350, -350, "5 = Triangle");
            // Only the second label is affected, because the first is drawn before this change.
            VZLABELSETTINGS text{};
            VZGETLABELSETTINGS(m_graph, 8, &text);
            text.automatic = 1;
            VZSETLABELSETTINGS(m_graph, 8, &text);
            VZGRAPHLABEL(m_graph, 550, -150, "7 = Filled square");
            break;
        }
        case command::titles:
            VZSETGRAPHPARAM(m_graph, param::axis_position, 3);
            VZSETGRAPHPARAM(m_graph, param::pip_mode_x, 1);
            VZSETGRAPHPARAM(m_graph, param::pip_mode_y, 1);
            VZSETMARGINS(m_graph, 80, 40, 20, 60);
            VZSETRANGES(m_graph, -108, 309, -833, 556);
            VZSETSCALES(m_graph);
            VZDRAWAXES(m_graph);
            VZLABELAXES(m_graph);
            VZGRAPHTITLE(m_graph, 7, "Skorp Graphics DLL");
            VZGRAPHTITLE(m_graph, 4, "The x-axis");
            VZGRAPHTITLE(m_graph, 5, "The y-axis");
            break;
        case command::log_log_graph:
            VZSETGRAPHPARAM(m_graph, param::scale_type, 5);
            VZSETGRAPHPARAM(m_graph, param::axis_position, 3);
            VZSETGRAPHPARAM(m_graph, param::automatic_margins, 1);
            VZSETGRAPHPARAM(m_graph, param::grid_mode, 1);
            // The y limits are the squares of the x limits, so y = x^2 runs from corner to corner,
            // and with both scales logarithmic it is a straight line.
            VZSETRANGES(m_graph, 10, 100, 100, 10000);
            VZSETSCALES(m_graph);
            VZDRAWAXES(m_graph);
            VZLABELAXES(m_graph);
            dispatch();
            // The points go from (10, 100) to (80, 6400), within the ranges.
            for (int i = 1; i <= 8; ++i)
                VZPLOTSYMBOL(m_graph, 10.0 * i, (10.0 * i) * (10.0 * i), i16(i));
            // The pen starts on the first symbol, so the loop that follows begins at 2 and draws
            // seven segments.
            VZMOVEABS(m_graph, 10, 100);
            for (int i = 2; i <= 8; ++i) VZDRAWABS(m_graph, 10.0 * i, (10.0 * i) * (10.0 * i));
            break;
        default:
            break;
        }
    });
}

// [SECTION] Koch snowflakes

void TestWindow::koch_curve(double direction, double length, double bump, double shortest) {
    // A stretch at least as long as shortest is replaced by four of a third its length, the middle
    // two turned by 60 degrees to either side; a shorter one is drawn straight. The two turned
    // thirds advance one third together, so the end point is that of the straight line. shortest
    // must be positive, or the recursion never ends. From length 2 with shortest = 0.05 it splits
    // four times (2, 0.667, 0.222, 0.074) and draws 4^4 = 256 pieces of 0.025.
    if (length >= shortest) {
        const double third = length / 3;
        koch_curve(direction, third, bump, shortest);
        koch_curve(direction - bump * pi / 3, third, bump, shortest);
        koch_curve(direction + bump * pi / 3, third, bump, shortest);
        koch_curve(direction, third, bump, shortest);
        return;
    }
    // m_koch_x and m_koch_y carry the pen from piece to piece, so the four recursive calls must
    // run in path order. Moving there first makes each piece independent of where the graph's own
    // pen was left.
    VZMOVEABS(m_graph, m_koch_x, m_koch_y);
    m_koch_x += length * std::cos(direction);
    m_koch_y += length * std::sin(direction);
    VZDRAWABS(m_graph, m_koch_x, m_koch_y);
}

void TestWindow::snowflake(double cx, double cy, double side, double start, double bump,
                           double shortest) {
    // Distance from the centre of an equilateral triangle to its corners. With side 2 and start 0
    // the path begins at (1, -0.577), and its sides head at 120, 240 and 360 degrees, which leads
    // back to the first corner.
    const double radius = side / std::sqrt(3.0);
    m_koch_x = cx + radius * std::cos(start - pi / 6);
    m_koch_y = cy + radius * std::sin(start - pi / 6);
    // The path runs counterclockwise, so a bump of 1 turns right first and points outward, while
    // -1 points into the triangle.
    for (int k = 1; k <= 3; ++k) koch_curve(start + k * 2 * pi / 3, side, bump, shortest);
}

void TestWindow::fractal_curve(Message&) {
    run_scene(command::fractal_curve, [&] {
        VZCLEARWINDOW(m_graph);
        VZSETRANGES(m_graph, -1.5, 1.5, -1.5, 1.5);
        const int width = VZWINDOWWIDTH(m_graph);
        // The x range is 3 units wide, so 27 / width is the length of nine pixels if the range
        // fills the window: pieces stop splitting below that. A window 540 wide gives 0.05. For a
        // width of 0 the value is 27, above the side of 2, and plain triangles are drawn.
        const double shortest = 27.0 / (width > 0 ? width : 1);
        VZSETSCALES(m_graph);
        VZDRAWAXES(m_graph);
        VZLABELAXES(m_graph);
        VZGRAPHCOLOR(m_graph, palette().cyan);
        snowflake(0, 0, 2, 0, -1, shortest);
        VZGRAPHCOLOR(m_graph, palette().light_red);
        // The start angle is a sixth of a turn, so this triangle stands upside down relative to
        // the first; its bumps point outward.
        snowflake(0, 0, 2, 1.0471975511965979, 1, shortest);
    });
}

// [SECTION] The cube and the 3D animations

void TestWindow::draw_cube() {
    // The three vectors are the cube's edges, taken from m_cube as it stands. The pen begins at
    // the corner half of each edge vector away from the centre and then moves by whole edges, so
    // the order of the steps below is one connected path.
    const Vector3& T = m_cube.tangent;
    const Vector3& N = m_cube.normal;
    const Vector3& B = m_cube.binormal;
    Vector3 q;
    for (int c = 0; c < 3; ++c) q[c] = m_cube.centre[c] + (T[c] + N[c] + B[c]) / 2;
    // Stores a corner of the face that contains q, given as multiples of T and N from q. Each call
    // follows the step that brings the pen to that corner. The index starts at 1, and there is one
    // array per coordinate.
    auto corner = [&](int index, double t, double n) {
        for (int c = 0; c < 3; ++c)
            VZSETARRAY1(m_cube_arrays[std::size_t(c)], i16(index), q[c] + t * T[c] + n * N[c]);
    };
    auto step = [&](const Vector3& v, double sign, bool draw) {
        if (draw)
            VZDRAWREL3(m_graph, sign * v[0], sign * v[1], sign * v[2]);
        else
            VZMOVEREL3(m_graph, sign * v[0], sign * v[1], sign * v[2]);
    };
    VZMOVEABS3(m_graph, q[0], q[1], q[2]);
    // These four steps go round the first face and return to q. The rest goes down one edge, round
    // the opposite face, and up and back at each corner on the way.
    step(T, -1, true);
    corner(1, -1, 0);
    step(N, -1, true);
    corner(2, -1, -1);
    step(T, +1, true);
    corner(3, 0, -1);
    step(N, +1, true);
    corner(4, 0, 0);
    step(B, -1, true);
    step(T, -1, true);
    step(B, +1, true);
    // The way back down an edge is a move without drawing, here and twice below, so each of the
    // twelve edges is drawn exactly once. In animate_cube's write mode a repeated edge could
    // change the picture.
    step(B, -1, false);
    step(N, -1, true);
    step(B, +1, true);
    step(B, -1, false);
    step(T, +1, true);
    step(B, +1, true);
    step(B, -1, false);
    step(N, +1, true);
    // Fills the face whose four corners were collected above, after its outline is drawn.
    VZFILLPOLYGON3(m_graph, m_cube_arrays[0], m_cube_arrays[1], m_cube_arrays[2], 4);
}

void TestWindow::random_view_angle(Message&) {
    const Palette& colors = palette();
    run_scene(command::random_view_angle, [&] {
        VZCLEARWINDOW(m_graph);
        VZSETRANGES3(m_graph, -5, 5, -8, 5, -5, 15);
        VZSETGRAPHPARAM(m_graph, param::axis_position, 3);
        // The variant started by random_view_angle_2 turns this fit off and shows a bare box in
        // place of labelled axes.
        VZSETGRAPHPARAM(m_graph, param::space_fit, g_boxed_variant ? 0 : 1);
        VZSETVIEW3D(m_graph);
        VZSETVIEWANGLES(m_graph, m_view_angle_1, m_view_angle_2);
        for (int frame = 0; frame < 50; ++frame) {
            // Fifty frames add 1.5 to each angle. The angles are members, so the next run goes on
            // where this one stopped, and animate_cube starts from the same values.
            m_view_angle_1 += 0.03;
            m_view_angle_2 += 0.03;
            VZSETVIEWANGLES(m_graph, m_view_angle_1, m_view_angle_2);
            // The scales are made anew after the angles change and before anything is drawn, so
            // axes and cube use the same projection.
            VZSETSCALES(m_graph);
            VZCLEARWINDOW(m_graph);
            VZGRAPHCOLOR(m_graph, colors.light_grey);
            if (g_boxed_variant) {
                VZDRAWBOX(m_graph);
            } else {
                VZDRAWAXES(m_graph);
                VZLABELAXES(m_graph);
            }
            VZGRAPHCOLOR(m_graph, colors.cyan);
            draw_cube();
            dispatch();
            frame_pause();
        }
    });
}

void TestWindow::random_view_angle_2(Message&) {
    // The flag has to stay true for the whole inner animation. SendMessage returns only after the
    // handler has finished; a posted message would run after the flag was false again.
    g_boxed_variant = true;
    fenwin::SendMessage(handle(), fenwin::WM_COMMAND, command::random_view_angle, 0);
    g_boxed_variant = false;
    // Recorded last, so that the inner command's own record does not stand in its place.
    m_last_command = command::random_view_angle_2;
}

void TestWindow::animate_cube(Message&) {
    const Palette& colors = palette();
    run_scene(command::animate_cube, [&] {
        VZCLEARWINDOW(m_graph);
        VZSETRANGES3(m_graph, -5, 5, -8, 5, -5, 15);
        // The flat view is used just for measuring: 3 user units in each direction are turned into
        // pixels, then the 3D view and its scales are set up again. The absolute value is needed
        // because window y runs against user y.
        VZSETVIEW2D(m_graph);
        VZSETSCALES(m_graph);
        const int half_x =
            std::abs(VZUSERTOWINDOWX(m_graph, 3, 0) - VZUSERTOWINDOWX(m_graph, 0, 0));
        const int half_y =
            std::abs(VZUSERTOWINDOWY(m_graph, 0, 3) - VZUSERTOWINDOWY(m_graph, 0, 0));
        VZSETVIEW3D(m_graph);
        VZSETVIEWANGLES(m_graph, m_view_angle_1, m_view_angle_2);
        VZSETSCALES(m_graph);
        VZGRAPHCOLOR(m_graph, colors.light_grey);
        VZDRAWBOX(m_graph);
        dispatch();
        // The mode changes only after the box is drawn and dispatched, so the box stays as a
        // background that the loop does not redraw.
        VZWRITEMODE(m_graph, 5);
        VZGRAPHCOLOR(m_graph, colors.cyan);
        for (int frame = 0; frame < 200; ++frame) {
            draw_cube();
            const Vector3& p = m_cube.centre;
            const int x = VZUSERTOWINDOWX3(m_graph, p[0], p[1], p[2]);
            const int y = VZUSERTOWINDOWY3(m_graph, p[0], p[1], p[2]);
            // Just the rectangle around the cube's projected centre is dispatched, not the window.
            // The second draw_cube of a frame is not dispatched by itself, so this rectangle must
            // also be large enough to cover the cube's place in the previous frame.
            VZDISPATCHTORECT(m_graph, i16(x - half_x), i16(y - half_y), i16(x + half_x),
                             i16(y + half_y));
            frame_pause();
            // Repeats the frame's drawing at the same place, so m_cube may change only after this
            // call.
            draw_cube();
            // Two hundred steps of 0.05 add 10, more than one and a half periods of 2 pi. The wrap
            // keeps the parameter from growing over many runs: 6.30 becomes about 0.017. m_cube is
            // computed from it right away, so the two stay in step.
            m_cube_parameter += 0.05;
            if (m_cube_parameter > 2 * pi) m_cube_parameter -= 2 * pi;
            m_cube = cube_frame(m_cube_parameter);
        }
        // Returns to mode 1 before the last drawing, which leaves a cube standing at the position
        // reached after the final step.
        VZWRITEMODE(m_graph, 1);
        draw_cube();
    });
}

} // namespace fenshow
