// The Colour menu: plots whose colour carries the data, on grids the scenes compute: filled
// contours with a colour bar, labelled level lines, a heat map, a legend of several curves,
// a shaded surface, and a filled map of a 1000 x 1000 grid.

#include "palette.h"
#include "test_window.h"

#include <fenplot_color.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace fenshow {

namespace {

constexpr double pi = std::numbers::pi;

// Values of f on an nx x ny grid over [x0, x1] x [y0, y1], rows along x.
struct SceneGrid {
    std::vector<double> x, y, z;
    template <typename F>
    SceneGrid(int nx, int ny, double x0, double x1, double y0, double y1, F f) {
        for (int j = 0; j < nx; ++j) x.push_back(x0 + (x1 - x0) * j / (nx - 1));
        for (int i = 0; i < ny; ++i) y.push_back(y0 + (y1 - y0) * i / (ny - 1));
        z.reserve(std::size_t(nx) * std::size_t(ny));
        for (int i = 0; i < ny; ++i)
            for (int j = 0; j < nx; ++j) z.push_back(f(x[std::size_t(j)], y[std::size_t(i)]));
    }
    int nx() const { return int(x.size()); }
    int ny() const { return int(y.size()); }
};

// Two bumps and a dip: the classic test field of contour plots.
double peaks(double x, double y) {
    return 3 * (1 - x) * (1 - x) * std::exp(-x * x - (y + 1) * (y + 1)) -
           10 * (x / 5 - x * x * x - std::pow(y, 5)) * std::exp(-x * x - y * y) -
           std::exp(-(x + 1) * (x + 1) - y * y) / 3;
}

class MapHandle {
public:
    explicit MapHandle(const char* name) : m_map(fenplot_colormap_named(name)) {}
    ~MapHandle() { fenplot_colormap_free(m_map); }
    MapHandle(const MapHandle&) = delete;
    MapHandle& operator=(const MapHandle&) = delete;
    const fenplot_colormap* get() const { return m_map; }

private:
    fenplot_colormap* m_map;
};

} // namespace

void TestWindow::register_color_scenes() {
    on_command(command::filled_contours, &TestWindow::filled_contours);
    on_command(command::labelled_contours, &TestWindow::labelled_contours);
    on_command(command::heat_map, &TestWindow::heat_map);
    on_command(command::legend, &TestWindow::legend);
    on_command(command::shaded_surface, &TestWindow::shaded_surface);
    on_command(command::large_grid, &TestWindow::large_grid);
}

// Margins of the colour scenes: numbers left, one text line above, a little right and below.
void TestWindow::color_margins() {
    const int cw = VZCELLWIDTH(m_graph);
    const int ch = VZCELLHEIGHT(m_graph);
    VZSETMARGINS(m_graph, int16_t(7 * cw), int16_t(3 * ch), int16_t(2 * cw), int16_t(2 * ch));
    VZSETGRAPHPARAM(m_graph, 131, 3);
}

void TestWindow::filled_contours(Message&) {
    run_scene(command::filled_contours, [&] {
        VZCLEARWINDOW(m_graph);
        color_margins();
        first_line("Filled contours of peaks(x, y) with level lines");
        const SceneGrid grid(121, 121, -3, 3, -3, 3, peaks);
        const MapHandle map("viridis");
        fenplot_filled_contours(m_graph, grid.x.data(), grid.y.data(), grid.z.data(), grid.nx(),
                                grid.ny(), nullptr, 12, map.get(), palette().black,
                                FENPLOT_COLOR_FIT | FENPLOT_COLOR_AXES | FENPLOT_COLOR_BAR |
                                    FENPLOT_COLOR_LINES);
    });
}

void TestWindow::labelled_contours(Message&) {
    run_scene(command::labelled_contours, [&] {
        VZCLEARWINDOW(m_graph);
        color_margins();
        first_line("Level lines of peaks(x, y), labelled");
        const SceneGrid grid(121, 121, -3, 3, -3, 3, peaks);
        const double levels[] = {-6, -4, -2, -1, 0, 1, 2, 4, 6, 8};
        fenplot_contour_lines(m_graph, grid.x.data(), grid.y.data(), grid.z.data(), grid.nx(),
                              grid.ny(), levels, 10, palette().light_cyan, 1.0,
                              FENPLOT_COLOR_FIT | FENPLOT_COLOR_AXES | FENPLOT_COLOR_LABELS);
    });
}

void TestWindow::heat_map(Message&) {
    run_scene(command::heat_map, [&] {
        VZCLEARWINDOW(m_graph);
        color_margins();
        first_line("Heat map: sin(pi x / 3) cos(pi y / 4) on 24 x 16 cells");
        const SceneGrid grid(24, 16, 0.125, 5.875, 0.125, 3.875, [](double x, double y) {
            return std::sin(x * pi / 3) * std::cos(y * pi / 4);
        });
        const MapHandle map("coolwarm");
        fenplot_heat_map(m_graph, grid.x.data(), grid.y.data(), grid.z.data(), grid.nx(), grid.ny(),
                         map.get(), FENPLOT_COLOR_FIT | FENPLOT_COLOR_AXES | FENPLOT_COLOR_BAR);
    });
}

void TestWindow::legend(Message&) {
    run_scene(command::legend, [&] {
        const Palette& colors = palette();
        VZCLEARWINDOW(m_graph);
        color_margins();
        first_line("Damped waves with a legend");
        const char* expressions[] = {"exp(-x / 4) * sin(x)", "exp(-x / 4) * cos(x)", "exp(-x / 2)",
                                     "-exp(-x / 2)"};
        const VZCOLOR curve_colors[] = {colors.blue, colors.red, colors.green, colors.magenta};
        const char* texts[] = {"e^(-x/4) sin x", "e^(-x/4) cos x", "e^(-x/2)", "-e^(-x/2)"};
        VZSETRANGES(m_graph, 0, 12, -1, 1);
        VZSETSCALES(m_graph);
        fenplot_legend_entry entries[4];
        for (int k = 0; k < 4; ++k) {
            VZDRAWCURVE1(m_graph, expressions[k], "x", 0, 12, 200, curve_colors[k], k == 0 ? 2 : 0);
            entries[k] = {texts[k], curve_colors[k], k < 2 ? 1 : 3, k < 2 ? 2 : 1, 0};
        }
        fenplot_legend(m_graph, entries, 4, 0);
    });
}

void TestWindow::shaded_surface(Message&) {
    run_scene(command::shaded_surface, [&] {
        VZCLEARWINDOW(m_graph);
        color_margins();
        first_line("Shaded surface of peaks(x, y), coloured by height");
        const SceneGrid grid(41, 41, -3, 3, -3, 3, peaks);
        const MapHandle map("viridis");
        VZSETVIEW3D(m_graph);
        VZSETVIEWANGLES(m_graph, 1.0, -2.2);
        fenplot_shaded_surface(m_graph, grid.x.data(), grid.y.data(), grid.z.data(), grid.nx(),
                               grid.ny(), map.get(), 0, palette().black, nullptr,
                               FENPLOT_COLOR_FIT | FENPLOT_COLOR_AXES | FENPLOT_COLOR_BAR |
                                   FENPLOT_COLOR_LINES | FENPLOT_COLOR_LIGHT);
    });
}

void TestWindow::large_grid(Message&) {
    run_scene(command::large_grid, [&] {
        VZCLEARWINDOW(m_graph);
        color_margins();
        first_line("A 1000 x 1000 grid: interference of two waves");
        const SceneGrid grid(1000, 1000, -10, 10, -10, 10, [](double x, double y) {
            return std::cos(std::hypot(x - 3, y)) + std::cos(std::hypot(x + 3, y));
        });
        const MapHandle map("magma");
        fenplot_filled_contours(m_graph, grid.x.data(), grid.y.data(), grid.z.data(), grid.nx(),
                                grid.ny(), nullptr, 10, map.get(), 0,
                                FENPLOT_COLOR_FIT | FENPLOT_COLOR_AXES | FENPLOT_COLOR_BAR);
    });
}

} // namespace fenshow
