// The VzDraw and VzEval menus: the library's ready-made scientific plots, three of them on
// data the scene computes itself, and a curve of an expression the user types.

#include "framework/input_dialog.h"
#include "palette.h"
#include "scene_data.h"
#include "test_window.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace fenshow {

namespace {

constexpr double pi = std::numbers::pi;

// Narrows a pixel or index to the 16 bits the library calls take. Values outside -32768 to 32767
// wrap: 40000 becomes -25536. The parameter is long because std::lround returns one.
int16_t i16(long value) {
    return static_cast<int16_t>(value);
}

// s in scientific notation, in the fewest digits that read back as s: "1E+00",
// "1.3333333333333333E+00".
std::string scientific(double s) {
    // The shortest form of a double needs at most 24 characters, sign and exponent included, so 32
    // are enough. to_chars writes no terminating zero, which is why the string is built from the
    // pair of pointers.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, s, std::chars_format::scientific).ptr;
    std::string written(text, end);
    for (char& c : written)
        if (c == 'e') c = 'E';
    return written;
}

// Frees the arrays a scene made, whatever happened on the way.
class SceneArrays {
public:
    // Has to be spelled out, since declaring the copy constructor, even as deleted, suppresses the
    // implicit default one.
    SceneArrays() = default;
    SceneArrays(const SceneArrays&) = delete;
    SceneArrays& operator=(const SceneArrays&) = delete;
    // Runs on an early return from a scene too, so a scene that got only some of its arrays still
    // frees those. No array may be used after the SceneArrays object that holds it is gone.
    ~SceneArrays() {
        for (VZARRAY array : m_arrays) VZDISPOSEARRAY(array);
    }
    // Passes the handle through unchanged, so a creation can be wrapped in place. A null is not
    // stored but is returned, and the scenes test for it before using the arrays.
    VZARRAY keep(VZARRAY array) {
        if (array) m_arrays.push_back(array);
        return array;
    }

private:
    std::vector<VZARRAY> m_arrays;
};

} // namespace

void TestWindow::register_draw_scenes() {
    on_command(command::curves_2d, &TestWindow::curves_2d);
    on_command(command::normal_distribution, &TestWindow::normal_distribution);
    on_command(command::curve_3d, &TestWindow::curve_3d);
    on_command(command::revolution, &TestWindow::revolution);
    on_command(command::contours, &TestWindow::contours);
    on_command(command::wire_frame, &TestWindow::wire_frame);
    on_command(command::surface, &TestWindow::surface);
    on_command(command::histogram_2d, &TestWindow::histogram_2d);
    on_command(command::fractal, &TestWindow::fractal);
    on_command(command::user_function, &TestWindow::user_function);
}

// Margins of the plots whose scenes write text lines above them: six cells on the left for
// the axis numbers, four lines above for the text, three cells right, two lines below.
void TestWindow::cell_margins() {
    // The margins follow the current cell size: with cells of 8 by 16 pixels they come to 48, 64,
    // 24 and 32. The scenes call this before the library lays out their plot.
    const int cw = VZCELLWIDTH(m_graph);
    const int ch = VZCELLHEIGHT(m_graph);
    VZSETMARGINS(m_graph, i16(6 * cw), i16(4 * ch), i16(3 * cw), i16(2 * ch));
}

// y = 50 exp(-x) / (x - 3) / (x - 2) with its two poles, the constants from the graph's
// parameter list; the "Computing ...." line is covered when the curve stands.
void TestWindow::curves_2d(Message&) {
    run_scene(command::curves_2d, [&] {
        const Palette& colors = palette();
        VZCLEARWINDOW(m_graph);
        cell_margins();
        // The axis runs to 5.5 while the unzoomed curve stops at 5, which leaves a gap at the
        // right. Ranges and margins both come before VZSETSCALES.
        VZSETRANGES(m_graph, view_x_low(0), view_x_high(5.5), view_y_low(-50), view_y_high(50));
        VZSETSCALES(m_graph);
        VZDRAWAXES(m_graph);
        VZLABELAXES(m_graph);
        first_line("Computing ....");
        // Clearing first makes each run start from an empty list. The two names added next must
        // match the ones spelled in the expression string below.
        VZCLEARPARALIST(m_graph);
        VZADDPARALIST(m_graph, "three", 3);
        VZADDPARALIST(m_graph, "two", 2);
        // A zoomed view samples its own part of the curve, as finely as the whole, across
        // the frame its axes show.
        VZACTUALZOOM shown{};
        VZGETACTUALZOOM(m_graph, &shown);
        VZDRAWCURVE1(m_graph, "50 * exp(-x) / (x-three) / (x-two)", "x", m_view ? shown.x_low : 0,
                     m_view ? shown.x_high : 5, 128, colors.light_green, 0);
        const int ch = VZCELLHEIGHT(m_graph);
        // Paints a strip one and a half cells high over the waiting text, 24 pixels for a cell
        // height of 16. It must come before the next first_line, which writes the formula in the
        // same place.
        VZGPFILL(m_graph, 0, 0, VZWINDOWWIDTH(m_graph), i16(3 * ch / 2),
                 VZGETGRAPHCOLOR(m_graph, 6), 1);
        first_line("f(x) = 50 * exp(- x) / (x-3) / (x-2)");
    });
}

// Four normal densities of growing spread, each with its legend line.
void TestWindow::normal_distribution(Message&) {
    run_scene(command::normal_distribution, [&] {
        const Palette& colors = palette();
        const VZCOLOR curve_colors[] = {colors.light_cyan, colors.light_red, colors.light_blue,
                                        colors.light_green};
        VZCLEARWINDOW(m_graph);
        const int cw = VZCELLWIDTH(m_graph);
        const int ch = VZCELLHEIGHT(m_graph);
        VZSETMARGINS(m_graph, i16(cw), i16(3 * ch), i16(cw), i16(2 * ch));
        first_line("Normal distribution with zero mean");
        dispatch();
        // The ranges come back in r, and each curve is sampled over r.x_low to r.x_high rather
        // than a fixed -4 to 4, so the samples match what the axes show.
        const VZACTUALZOOM r = plane_ranges(-4, 4, 0, 1);
        // One counter drives three things: k / 3.0 gives 1, 4/3, 5/3 and 2, k - 3 picks the
        // colour, and k - 1 picks the text row. Changing the bounds means changing all three and
        // the colour array.
        for (int k = 3; k <= 6; ++k) {
            const std::string s = scientific(k / 3.0);
            const std::string expression = "exp( -x * x / 2/ " + s + ") / sqrt(2 * Pi)/" + s;
            const VZCOLOR color = curve_colors[k - 3];
            // Only the first curve passes the axes option; the others pass 0 and join the axes
            // already drawn.
            VZDRAWCURVE1(m_graph, expression.c_str(), "x", r.x_low, r.x_high, 128, color,
                         k == 3 ? axes_option() : 0);
            VZTEXTCOLOR(m_graph, color);
            // The legend rows lie one cell apart: with ch = 16 they start at y = 34, 50, 66 and
            // 82. The second dash piece overlaps the first to make one longer stroke, and the
            // label starts where that stroke ended, so the three calls must stay in this order.
            text_at(2, (k - 1) * ch + 2, "---");
            text_at(6, VZENDTEXTY(m_graph), "---");
            text_at(VZENDTEXTX(m_graph), VZENDTEXTY(m_graph), " sigma = " + s);
            dispatch();
        }
    });
}

// A space curve that winds over a saddle.
void TestWindow::curve_3d(Message&) {
    run_scene(command::curve_3d, [&] {
        VZCLEARWINDOW(m_graph);
        cell_margins();
        const int ch = VZCELLHEIGHT(m_graph);
        first_line("Continuous curve on a saddle");
        text_at(5, 15 + ch, "  x = t * cos(48 * Pi * t)");
        text_at(5, 15 + 2 * ch, "  y = t * sin(48 * Pi * t)");
        text_at(5, 15 + 3 * ch, "  z = t^(3/2) * cos(96 * Pi * t)");
        dispatch();
        // Angles are set here only when m_view is set; otherwise the graph's current ones are
        // used.
        if (m_view) space_view_angles();
        // Over t from 0 to 1 the angle 48 Pi t makes 24 turns while the distance from the z axis
        // grows as t. The height swings twice per turn. With 256 steps that leaves between ten and
        // eleven per turn, so fewer steps would make the windings visibly angular.
        VZDRAWCURVE3(m_graph, "t * cos(48 * Pi * t)", "t * sin(48 * Pi * t)",
                     "t^(3/2) * cos(96 * Pi * t)", "t", 0, 1, 256, palette().cyan, 3);
    });
}

// 2 + sin x turned about its axis, hidden lines removed, in a box.
void TestWindow::revolution(Message&) {
    run_scene(command::revolution, [&] {
        const Palette& colors = palette();
        VZCLEARWINDOW(m_graph);
        cell_margins();
        // Number 131 is what scenes_grap.cpp calls axis_position, and 3 is the value its boxed
        // scenes use. It is set before anything is drawn.
        VZSETGRAPHPARAM(m_graph, 131, 3);
        first_line("Revolution of f(x) = 2 + sin(x)");
        dispatch();
        if (m_view) space_view_angles();
        // The radius 2 + sin x stays between 1 and 3, so the surface never closes onto its axis.
        VZDRAWREVOLUTION(m_graph, "2 + sin(x)", "x", -pi, pi, 16, 32, 4, colors.cyan, colors.blue,
                         3);
    });
}

// Level lines of Rosenbrock's valley in the plane, in a box.
void TestWindow::contours(Message&) {
    run_scene(command::contours, [&] {
        VZCLEARWINDOW(m_graph);
        cell_margins();
        VZSETGRAPHPARAM(m_graph, 131, 3);
        // Parameters 16 and 17 are the two pip modes named in scenes_grap.cpp.
        VZSETGRAPHPARAM(m_graph, 16, 1);
        VZSETGRAPHPARAM(m_graph, 17, 1);
        first_line("Contour of Rosenbrock's function");
        next_line("  f(x) = 10 * (y - x^2)^2 + (1 - x)^2");
        dispatch();
        // The same four bounds go to the contour call, so the function is evaluated over the
        // visible part. The unzoomed window contains the minimum at (1, 1), where both squares are
        // 0.
        const VZACTUALZOOM r = plane_ranges(-2, 2, -1, 3);
        VZDRAWCONTOURS(m_graph, "10 * (y - x^2)^2 + (1 - x)^2", "x", "y", r.x_low, r.x_high,
                       r.y_low, r.y_high, 48, 58, 20, 0, 20, 1, palette().cyan, axes_option());
    });
}

// Heat conduction on a disk: the left half cooled, the right half heated, relaxed to the
// steady state through the z array's own element block; shown before and after.
void TestWindow::wire_frame(Message&) {
    run_scene(command::wire_frame, [&] {
        // These sizes are tied to the divisors in the loops below: 41 points make 40 steps of pi /
        // 20, and 26 points make 25 steps of 2 pi / 25. Changing a size alone would stop the grid
        // from ending at pi.
        constexpr int nx = 41;
        constexpr int ny = 26;
        VZCLEARWINDOW(m_graph);
        SceneArrays arrays;
        VZARRAY x = arrays.keep(VZNEWARRAY1(nx));
        VZARRAY y = arrays.keep(VZNEWARRAY1(ny));
        VZARRAY z = arrays.keep(VZNEWARRAY2(nx, ny));
        // Any array that was made is still released by SceneArrays on this return.
        if (!x || !y || !z) return;

        // The heights start between -3 and 3, and replacing a point by the mean of its neighbours
        // cannot leave that interval, so this z range fits both pictures.
        VZSETRANGES3(m_graph, -pi, pi, -pi, pi, -3, 3);
        VZSETORIGIN(m_graph, -pi, -pi);
        const int cw = VZCELLWIDTH(m_graph);
        const int ch = VZCELLHEIGHT(m_graph);
        VZSETMARGINS(m_graph, i16(cw), i16(ch), i16(cw), i16(ch));
        for (int i = 1; i <= nx; ++i) VZSETARRAY1(x, i16(i), -pi + (i - 1) * pi / 20);
        for (int j = 1; j <= ny; ++j) VZSETARRAY1(y, i16(j), -pi + (j - 1) * 2 * pi / 25);
        VZSETSCALES(m_graph);

        std::vector<std::uint8_t> inside(static_cast<std::size_t>(nx) * ny);
        // This points straight at the elements of z, so writes through it change what
        // VZDRAWSURFACEARRAY later draws, with no copying back. It may be used only while z is
        // alive.
        double* block = VZGETARRAYADDRESS(z);
        for (int i = 1; i <= nx; ++i) {
            const double xi = VZGETARRAY1(x, i16(i));
            for (int j = 1; j <= ny; ++j) {
                const double yj = VZGETARRAY1(y, i16(j));
                // The library's indices start at 1 and the block's at 0. Point (2, 1) becomes 1 *
                // 26 + 0 = 26, the start of the second row, which is the layout relax expects;
                // inside uses the same index.
                const std::size_t k = static_cast<std::size_t>(i - 1) * ny + (j - 1);
                // A signed cube root of x / pi times 3: -3 at the left edge, 3 at the right. The
                // absolute value keeps the base of the power from being negative. Points outside
                // the disk hold this value as the boundary; those inside take it as the starting
                // guess.
                block[k] = SGN(xi) * 3 * RAISE(std::fabs(xi / pi), 0.3333333333333333);
                // The comparison is strict, so the rim belongs to the fixed boundary.
                inside[k] = xi * xi + yj * yj < pi * pi;
            }
        }

        const Palette& colors = palette();
        // Draws whatever z holds at the moment of the call. Each stage clears the window, so
        // texts, view, scales and axes are all made again, while the ranges and margins set above
        // carry over.
        auto show = [&](const char* stage) {
            VZCLEARWINDOW(m_graph);
            first_line("Solving Laplace equation on a disk with different heating");
            next_line("  (the disk is cooled on the left, heated on the right).");
            next_line(stage);
            dispatch();
            VZGRAPHCOLOR(m_graph, colors.white);
            VZSETVIEW3D(m_graph);
            VZSETSCALES(m_graph);
            VZDRAWAXES(m_graph);
            VZLABELAXES(m_graph);
            VZGRAPHCOLOR(m_graph, colors.yellow);
            // Marks the grid points that stay fixed, placed by x and y alone.
            for (int i = 1; i <= nx; ++i)
                for (int j = 1; j <= ny; ++j)
                    if (!inside[static_cast<std::size_t>(i - 1) * ny + (j - 1)])
                        VZPLOTSYMBOL(m_graph, VZGETARRAY1(x, i16(i)), VZGETARRAY1(y, i16(j)), 2);
            VZDRAWSURFACEARRAY(m_graph, x, y, z, nx, ny, 3, colors.light_cyan, colors.light_blue,
                               0);
            dispatch();
        };
        show("  Initial ...");
        // The span covers all 41 * 26 = 1066 elements. The first picture has to be shown before
        // this call, because the sweeps overwrite the starting values in place.
        relax(std::span<double>(block, inside.size()), inside, nx, ny, 100);
        show("  Final ...");
    });
}

// |sin(x + iy)| as a surface with hidden lines removed.
void TestWindow::surface(Message&) {
    run_scene(command::surface, [&] {
        const Palette& colors = palette();
        VZCLEARWINDOW(m_graph);
        VZGRAPHTITLE(m_graph, 7, "Surface plot of |Sin(x + I y)| where |x| < Pi, |y| < 1");
        dispatch();
        // The bounds are fetched once, since the axes and the sampled surface must cover the same
        // rectangle.
        const double x_low = view_x_low(-pi);
        const double x_high = view_x_high(pi);
        const double y_low = view_y_low(-1);
        const double y_high = view_y_high(1);
        // The square of the modulus is sin^2 x + sinh^2 y, so on the full view the largest height
        // is cosh 1, about 1.54, and 0 to 2 holds the surface.
        VZSETRANGES3(m_graph, x_low, x_high, y_low, y_high, 0, 2);
        space_view_angles();
        VZSETSCALES(m_graph);
        // The two squared terms are the real part sin x cosh y and the imaginary part cos x sinh
        // y, with cosh and sinh written out through exp.
        VZDRAWSURFACE(m_graph,
                      "sqrt( (sin(x) * (exp(y) + exp(-y)) / 2)^2 + (cos(x) * (exp(y) - exp(-y)) "
                      "/ 2)^2)",
                      "x", "y", x_low, x_high, y_low, y_high, 32, 32, 4, colors.cyan,
                      colors.light_blue, 0);
    });
}

// Heads in 500 samples of 20 tosses; every run (and so every resize) tosses anew.
void TestWindow::histogram_2d(Message&) {
    run_scene(command::histogram_2d, [&] {
        constexpr int tosses = 20;
        // Zero heads is an outcome too, so 20 tosses need 21 bars; toss_coins needs a counts span
        // of exactly this size.
        constexpr int n = tosses + 1;
        VZCLEARWINDOW(m_graph);
        first_line("Random sampling of tossing a coin: each sample consists");
        next_line("of n tosses and the number of heads is recorded.");
        next_line("NB. Resize the window causes new samples to be sampled!");
        dispatch();
        cell_margins();
        // The clock count is cut to its low 32 bits for the seed, so runs at different moments
        // start from different seeds.
        std::mt19937 random(static_cast<std::uint32_t>(
            std::chrono::high_resolution_clock::now().time_since_epoch().count()));
        SceneArrays arrays;
        VZARRAY x = arrays.keep(VZNEWARRAY1(n));
        VZARRAY count = arrays.keep(VZNEWARRAY1(n));
        if (!x || !count) return;
        std::vector<double> counts(n);
        toss_coins(counts, tosses, 500, random);
        for (int i = 1; i <= n; ++i) {
            // Element i stands for i - 1 heads: the library array starts at 1 while counts starts
            // at 0.
            VZSETARRAY1(x, i16(i), i - 1);
            VZSETARRAY1(count, i16(i), counts[i - 1]);
        }
        VZDRAWHISTOGRAM1(m_graph, x, count, n, 1.0, 0.0, palette().white, 3);
    });
}

// Escape times of S(z) = lambda sin z: a 15 by 15 preview in pixels beside the graph, then
// the same points gathered into 5 by 5 blocks.
void TestWindow::fractal(Message&) {
    run_scene(command::fractal, [&] {
        constexpr int points = 15;
        constexpr int bins = 5;
        constexpr int limit = 25;
        VZCLEARWINDOW(m_graph);
        VZGRAPHTITLE(m_graph, 7, "The Julia set of S(z) = lambda * sin(z), where z = x + I y.");
        dispatch();
        // Pixels x0 + 1 to x0 + 15 hold the preview and the frame runs from x0 to x0 + 16, one
        // pixel outside it. For a window 480 high, y0 is 465 / 2 = 232.
        const int x0 = VZWINDOWWIDTH(m_graph) - 22;
        const int y0 = (VZWINDOWHEIGHT(m_graph) - 15) / 2;
        VZGPRECTANGLE(m_graph, i16(x0), i16(y0), i16(x0 + 16), i16(y0 + 16), 0);

        SceneArrays arrays;
        VZARRAY h = arrays.keep(VZNEWARRAY2(bins, bins));
        VZARRAY bx = arrays.keep(VZNEWARRAY1(bins));
        VZARRAY by = arrays.keep(VZNEWARRAY1(bins));
        if (!h || !bx || !by) return;
        for (int i = 1; i <= points; ++i)
            for (int j = 1; j <= points; ++j) {
                // Samples sit in the middle of their cells: i = 8 gives x = 0. The y range is
                // twice as long, from -2 pi to 2 pi.
                const double x = -pi + (i - 0.5) * 2 * pi / points;
                const double y = -2 * pi + (j - 0.5) * 4 * pi / points;
                // Three samples fall into each bin: i = 3 gives 2.5 / 3, cut to 0, so bin 1, and i
                // = 4 gives 3.5 / 3, so bin 2. Because the samples are midpoints, none lies on a
                // bin edge where rounding could move it, and i = 15 ends in bin 5, not 6.
                const int bin_x = static_cast<int>(std::trunc((x + pi) / (2 * pi / bins))) + 1;
                const int bin_y = static_cast<int>(std::trunc((y + 2 * pi) / (4 * pi / bins))) + 1;
                const int k = escape_steps({x, y}, limit);
                VZSETARRAY2(h, i16(bin_x), i16(bin_y), k);
                // The centre depends on the bin alone, so repeated writes store the same number;
                // bin 3 gives -pi + 2.5 * 2 pi / 5 = 0.
                VZSETARRAY1(bx, i16(bin_x), -pi + (bin_x - 0.5) * 2 * pi / bins);
                VZSETARRAY1(by, i16(bin_y), -2 * pi + (bin_y - 0.5) * 4 * pi / bins);
                // escape_steps never returns more than limit, so q is at most 1 and the three
                // colour parts stay within 255. For k = 4, q is 0.16 and the parts are 102, 150
                // and 41; k = 25 gives 255 for all three.
                const double q = static_cast<double>(k) / limit;
                VZGRAPHCOLOR(m_graph,
                             VZRGB(i16(std::lround(255 * std::sqrt(q))),
                                   i16(std::lround(125 * q) + 130), i16(std::lround(255 * q)), 1));
                // Window y grows downward, so j is subtracted: j = 1 lands on the bottom row y0 +
                // 15 and j = 15 on y0 + 1.
                VZGPPIXEL(m_graph, i16(x0 + i), i16(y0 - j + 16));
            }
        dispatch();
        cell_margins();
        VZSETGRAPHPARAM(m_graph, 131, 3);
        VZSETVIEWANGLES(m_graph, 0.9487989505128276, 0.7853981633974483);
        // Gives one block a negative height. It must follow the loops, which write to this element
        // as well.
        VZSETARRAY2(h, 5, 3, -30);
        VZDRAWHISTOGRAM2(m_graph, bx, by, h, bins, bins, 0.5, 0.5, palette().light_magenta, 3);
    });
}

// The user's f(x) on [0, 10]; the text is kept for the next run.
void TestWindow::user_function(Message&) {
    // This scene does not go through run_scene: the dialog has to finish before the busy state
    // starts. It therefore does the bookkeeping itself, recording the command, setting busy,
    // resetting the graph and clearing busy at the end.
    m_last_command = command::user_function;
    InputDialog dialog(handle(), "User defined function",
                       "Enter f(x) and see a plot of x in [0, 10].", m_expression,
                       max_expression_length);
    // Cancelling leaves m_expression as it was, and busy has not been set yet, so there is nothing
    // to undo.
    if (!dialog.execute()) {
        dispatch();
        return;
    }
    // Stored before it is tried, so a text that fails to compile is offered again for correction.
    m_expression = dialog.text();
    set_busy(true);
    VZCLEARWINDOW(m_graph);
    const int cw = VZCELLWIDTH(m_graph);
    const int ch = VZCELLHEIGHT(m_graph);
    VZSETMARGINS(m_graph, i16(5 * cw), i16(3 * ch), i16(cw), i16(5 * cw));
    dispatch();
    // The result decides the message below: 10400 to 10413 means the text did not compile, 10414
    // to 10499 that it could not be evaluated. Any other value adds no message.
    const int result =
        VZDRAWCURVE1(m_graph, m_expression.c_str(), "x", 0, 10, 128, palette().blue, 3);
    VZGRAPHTITLE(m_graph, 7, m_expression.c_str());
    if (result >= 10400 && result <= 10413)
        text_at(2, ch + 2, "Cannot compile - syntax error!");
    else if (result >= 10414 && result <= 10499)
        text_at(2, ch + 2, "Cannot evaluate - singularity!");
    reset_graph();
    dispatch();
    set_busy(false);
}

} // namespace fenshow
