// The Colour menu: plots whose colour carries the data, on grids the scenes compute: filled
// contours with a colour bar, labelled level lines, a heat map, a legend of several curves,
// a shaded surface, and a filled map of a 1000 x 1000 grid.

#include "palette.h"
#include "test_window.h"

#include <fenplot_plot.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace fenshow {

namespace {

constexpr double pi = std::numbers::pi;

// Values of f on an nx x ny grid over [x0, x1] x [y0, y1], rows along x.
struct SceneGrid {
    // x has nx values, y has ny, and z holds nx * ny values row after row: the value at x[j], y[i]
    // is z[i * nx + j].
    std::vector<double> x, y, z;
    template <typename F>
    SceneGrid(int nx, int ny, double x0, double x1, double y0, double y1, F f) {
        // Both ends are included, so nx and ny must be at least 2 or the division is by zero. With
        // 121 points on [-3, 3] the step is 6 / 120 = 0.05. The product with the double comes
        // first, so j / (nx - 1) is never an integer division.
        for (int j = 0; j < nx; ++j) x.push_back(x0 + (x1 - x0) * j / (nx - 1));
        for (int i = 0; i < ny; ++i) y.push_back(y0 + (y1 - y0) * i / (ny - 1));
        z.reserve(std::size_t(nx) * std::size_t(ny));
        // The row loop must stay outside: the plots receive z as a bare pointer and rely on x
        // changing fastest.
        for (int i = 0; i < ny; ++i)
            for (int j = 0; j < nx; ++j) z.push_back(f(x[std::size_t(j)], y[std::size_t(i)]));
    }
};

// Two bumps and a dip: the classic test field of contour plots.
double peaks(double x, double y) {
    // At the origin the middle term vanishes and the value is 3 exp(-1) - exp(-1) / 3, about 0.98.
    return 3 * (1 - x) * (1 - x) * std::exp(-x * x - (y + 1) * (y + 1)) -
           10 * (x / 5 - x * x * x - std::pow(y, 5)) * std::exp(-x * x - y * y) -
           std::exp(-(x + 1) * (x + 1) - y * y) / 3;
}

// Owns one named colour map for the length of a scene. Copying is deleted because two handles to
// the same map would free it twice. The pointer from get() is borrowed and ends with the handle,
// so the handle has to be a named local that outlives the plot call.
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

// A fresh frame with the scene's title: the plots make their own margins.
void TestWindow::color_frame(const char* title) {
    fenplot_clear(m_graph);
    fenplot_set_title(m_graph, title);
}

namespace {

fenplot_style line_style(VZCOLOR color, int line = FENPLOT_LINE_SOLID, double width = 1,
                         const char* label = nullptr) {
    // Value initialisation sets the fields not named below to zero or null. The label is kept as a
    // bare pointer, so its text must live as long as the style does; the callers here pass string
    // literals.
    fenplot_style style{};
    // Setting bit 24 makes the stored value nonzero even for a colour whose value is 0.
    style.color = color | 0x01000000u;
    style.line = line;
    style.line_width = width;
    style.label = label;
    return style;
}

} // namespace

void TestWindow::filled_contours(Message&) {
    run_scene(command::filled_contours, [&] {
        color_frame("Filled contours of peaks(x, y)");
        const SceneGrid grid(121, 121, -3, 3, -3, 3, peaks);
        const MapHandle map("viridis");
        const fenplot_style lines = line_style(palette().black);
        // No level array is passed here, just the number 12, unlike labelled_contours, which hands
        // over its own levels.
        fenplot_plot_filled_contour(m_graph, grid.x.data(), grid.y.data(), grid.z.data(),
                                    grid.x.size(), grid.y.size(), nullptr, 12, map.get(),
                                    FENPLOT_COLOR_BAR | FENPLOT_LEVEL_LINES, &lines);
    });
}

void TestWindow::labelled_contours(Message&) {
    run_scene(command::labelled_contours, [&] {
        color_frame("Level lines of peaks(x, y), labelled");
        const SceneGrid grid(121, 121, -3, 3, -3, 3, peaks);
        // The levels rise, with steps of 1 near zero and 2 farther out. Their number is written
        // again as the literal 10 in the call below, so both must change together.
        const double levels[] = {-6, -4, -2, -1, 0, 1, 2, 4, 6, 8};
        const fenplot_style lines = line_style(palette().light_cyan);
        fenplot_plot_contour_labels(m_graph, grid.x.data(), grid.y.data(), grid.z.data(),
                                    grid.x.size(), grid.y.size(), levels, 10, 1.0, &lines);
    });
}

void TestWindow::heat_map(Message&) {
    run_scene(command::heat_map, [&] {
        color_frame("Heat map: sin(pi x / 3) cos(pi y / 4), 24 x 16 cells");
        // The samples are cell centres: 24 points from 0.125 to 5.875 lie 5.75 / 23 = 0.25 apart,
        // so cells of that width cover 0 to 6. In y, 3.75 / 15 gives 0.25 again and the cells
        // cover 0 to 4.
        const SceneGrid grid(24, 16, 0.125, 5.875, 0.125, 3.875, [](double x, double y) {
            return std::sin(x * pi / 3) * std::cos(y * pi / 4);
        });
        const MapHandle map("coolwarm");
        fenplot_plot_heat_map(m_graph, grid.x.data(), grid.y.data(), grid.z.data(), grid.x.size(),
                              grid.y.size(), map.get(), FENPLOT_COLOR_BAR, nullptr);
    });
}

void TestWindow::legend(Message&) {
    run_scene(command::legend, [&] {
        const Palette& colors = palette();
        color_frame("Damped waves with a legend");
        std::vector<double> x, y[4];
        // The loop gives 401 points 0.03 apart, both ends included; all four curves share the one
        // x vector.
        for (int k = 0; k <= 400; ++k) {
            const double t = 12.0 * k / 400;
            x.push_back(t);
            y[0].push_back(std::exp(-t / 4) * std::sin(t));
            y[1].push_back(std::exp(-t / 4) * std::cos(t));
            y[2].push_back(std::exp(-t / 2));
            y[3].push_back(-std::exp(-t / 2));
        }
        // The order matters: styles[k] goes with y[k] in the plotting loop.
        const fenplot_style styles[] = {
            line_style(colors.light_blue, FENPLOT_LINE_SOLID, 2, "exp(-x/4) sin x"),
            line_style(colors.light_red, FENPLOT_LINE_SOLID, 2, "exp(-x/4) cos x"),
            line_style(colors.light_green, FENPLOT_LINE_DASHED, 1, "exp(-x/2)"),
            line_style(colors.yellow, FENPLOT_LINE_DOTTED, 1, "-exp(-x/2)"),
        };
        // The curves start at 0, 1, 1 and -1 and shrink from there, so -1 to 1 holds them all.
        VZSETRANGES(m_graph, 0, 12, -1, 1);
        for (int k = 0; k < 4; ++k)
            fenplot_plot_curve(m_graph, x.data(), y[k].data(), x.size(), &styles[k]);
        fenplot_legend(m_graph, 0);
    });
}

void TestWindow::shaded_surface(Message&) {
    run_scene(command::shaded_surface, [&] {
        color_frame("Shaded surface of peaks(x, y), coloured by height");
        const SceneGrid grid(33, 33, -3, 3, -3, 3, peaks);
        const MapHandle map("viridis");
        fenplot_set_view(m_graph, 35, -125);
        fenplot_style mesh{};
        // Just this one field is set; the rest of the mesh style stays zero.
        mesh.second_color = palette().black | 0x01000000u;
        fenplot_plot_shaded_surface(m_graph, grid.x.data(), grid.y.data(), grid.z.data(),
                                    grid.x.size(), grid.y.size(), map.get(), nullptr,
                                    FENPLOT_COLOR_BAR | FENPLOT_LIGHT | FENPLOT_MESH, &mesh);
    });
}

void TestWindow::large_grid(Message&) {
    run_scene(command::large_grid, [&] {
        color_frame("A 1000 x 1000 grid: two interfering waves");
        // The waves spread from (3, 0) and (-3, 0), and their sum lies between -2 and 2. The
        // function is evaluated a million times whenever the scene runs, so extra work in it is
        // felt at once.
        const SceneGrid grid(1000, 1000, -10, 10, -10, 10, [](double x, double y) {
            return std::cos(std::hypot(x - 3, y)) + std::cos(std::hypot(x + 3, y));
        });
        const MapHandle map("magma");
        fenplot_plot_filled_contour(m_graph, grid.x.data(), grid.y.data(), grid.z.data(),
                                    grid.x.size(), grid.y.size(), nullptr, 10, map.get(),
                                    FENPLOT_COLOR_BAR, nullptr);
    });
}

} // namespace fenshow
