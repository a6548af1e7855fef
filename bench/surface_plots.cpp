// Contour maps and wire-frame surfaces into a 600 x 400 headless graph from data already
// sampled, beside gnuplot drawing the same data to a 600 x 400 PNG file:
//   contour: Rosenbrock's function on 48 x 58 nodes, 20 levels, with axes;
//   hidden:  |sin(x + iy)| on 32 x 32 nodes, hidden lines removed;
//   mesh:    the same surface as a two-colour mesh.
// Each picture is timed with its PNG file written ("picture") and without ("draw"). After
// the benchmarks, bench/gnuplot_peer.sh times gnuplot on the same data (per process and
// looping in one process) and the ratios gnuplot / fenplot per picture are printed.
// The scaling series shows the time per node of contours on 250^2 .. 2000^2 nodes and of
// hidden-line surfaces on 64^2 .. 500^2 nodes.

#include "draw/surface_plots.h"
#include "core/current_graph.h"
#include "exports/startup.h"
#include "ratio_reporter.h"

#include <fenplot.h>
#include <fenwin/fenwin.h>
#include <fenwin/window.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int graph_width = 600;
constexpr int graph_height = 400;
constexpr double pi = std::numbers::pi;

std::filesystem::path output_dir() {
    static const std::filesystem::path dir = [] {
        // Memory-backed when there is such a folder, so that both programs' PNG files are
        // timed without the disk.
        const std::filesystem::path shm = "/dev/shm";
        std::filesystem::path d =
            (std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path()) /
            "fenplot_surface_bench";
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

// A function sampled on an even grid: values row by row (row i at y[i]).
struct Sampled {
    std::vector<double> x, y, values;
    fenplot::draw::GridData grid() const { return {x, y, values.data()}; }
};

template <typename F>
Sampled sample(F f, double x0, double x1, int nx, double y0, double y1, int ny) {
    Sampled s;
    for (int j = 0; j < nx; ++j) s.x.push_back(x0 + (x1 - x0) * j / (nx - 1));
    for (int i = 0; i < ny; ++i) s.y.push_back(y0 + (y1 - y0) * i / (ny - 1));
    for (double y : s.y)
        for (double x : s.x) s.values.push_back(f(x, y));
    return s;
}

double rosenbrock(double x, double y) {
    return 10 * (y - x * x) * (y - x * x) + (1 - x) * (1 - x);
}

// |sin(x + iy)| = sqrt(sin^2 x cosh^2 y + cos^2 x sinh^2 y)
double complex_sine_modulus(double x, double y) {
    const double a = std::sin(x) * std::cosh(y), b = std::cos(x) * std::sinh(y);
    return std::sqrt(a * a + b * b);
}

Sampled contour_data(int nx, int ny) {
    return sample(rosenbrock, -2, 2, nx, -1, 3, ny);
}
Sampled surface_data(int n) {
    return sample(complex_sine_modulus, -pi, pi, n, -1, 1, n);
}

// Writes the grid as gnuplot reads it: one block of "x y z" lines per y, blank-separated.
void write_gnuplot_data(const Sampled& s, const std::filesystem::path& path) {
    std::ofstream out(path);
    out.precision(17);
    for (std::size_t i = 0; i < s.y.size(); ++i) {
        for (std::size_t j = 0; j < s.x.size(); ++j)
            out << s.x[j] << ' ' << s.y[i] << ' ' << s.values[i * s.x.size() + j] << '\n';
        out << '\n';
    }
}

// One window with one graph for the whole run.
struct Scene {
    FwWindow window = nullptr;
    VZGRAPH graph = nullptr;

    Scene() {
        fenwin_use_headless();
        fenplot::exports::startup();
        window =
            fenwin_create_main_window("bench", graph_width, graph_height, fenwin_default_procedure);
        graph = VZOPENGRAPH(window, 0, 0, graph_width, graph_height, 1);
        fenwin_pump();
    }
    ~Scene() {
        VZCLOSEGRAPH(graph);
        fenwin_destroy_window(window);
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
};

fenplot::core::GraphRecord* graph_record(VZGRAPH graph) {
    return reinterpret_cast<fenplot::core::GraphRecord*>(graph);
}

Scene& scene() {
    static Scene s;
    return s;
}

// The arrays of the exports, filled from a sample.
struct Arrays {
    VZARRAY x, y, values;
    explicit Arrays(const Sampled& s) {
        const int nx = int(s.x.size()), ny = int(s.y.size());
        x = VZNEWARRAY1(int16_t(nx));
        y = VZNEWARRAY1(int16_t(ny));
        values = VZNEWARRAY2(int16_t(nx), int16_t(ny));
        for (int j = 1; j <= nx; ++j) VZSETARRAY1(x, int16_t(j), s.x[std::size_t(j - 1)]);
        for (int i = 1; i <= ny; ++i) VZSETARRAY1(y, int16_t(i), s.y[std::size_t(i - 1)]);
        for (int j = 1; j <= nx; ++j)
            for (int i = 1; i <= ny; ++i)
                VZSETARRAY2(values, int16_t(j), int16_t(i),
                            s.values[std::size_t(i - 1) * std::size_t(nx) + std::size_t(j - 1)]);
    }
    ~Arrays() {
        VZDISPOSEARRAY(x);
        VZDISPOSEARRAY(y);
        VZDISPOSEARRAY(values);
    }
    Arrays(const Arrays&) = delete;
    Arrays& operator=(const Arrays&) = delete;
};

constexpr VZCOLOR cyan = 0xffff00;
constexpr VZCOLOR light_blue = 0xff8080;

void contour_picture(VZGRAPH g, const Arrays& a, int nx, int ny) {
    VZCLEARWINDOW(g);
    VZSETMARGINS(g, 60, 20, 20, 40);
    VZDRAWCONTOURSARRAY(g, a.x, a.y, a.values, int16_t(nx), int16_t(ny), 20, 0, 20, 1, cyan, 3);
}

void surface_view(VZGRAPH g) {
    VZSETMARGINS(g, 20, 20, 20, 20);
    VZSETRANGES3(g, -pi, pi, -1, 1, 0, 2);
    VZSETVIEW3D(g);
    VZSETSCALES(g);
}

void surface_picture(VZGRAPH g, const Arrays& a, int n, int mode) {
    VZCLEARWINDOW(g);
    surface_view(g);
    VZDRAWSURFACEARRAY(g, a.x, a.y, a.values, int16_t(n), int16_t(n), uint8_t(mode), cyan,
                       light_blue, 0);
}

enum class Save { no, yes };

template <typename Draw>
void run_picture(benchmark::State& state, const char* name, Save save, Draw draw) {
    Scene& s = scene();
    const std::string png = (output_dir() / (std::string("fenplot_") + name + ".png")).string();
    for (auto _ : state) {
        draw(s.graph);
        if (save == Save::yes && !fenwin_save_png(s.window, png.c_str())) {
            state.SkipWithError("PNG not written");
            return;
        }
    }
}

void Contour(benchmark::State& state) {
    const Sampled data = contour_data(48, 58);
    const Arrays arrays(data);
    run_picture(state, "contour", Save(state.range(0)),
                [&](VZGRAPH g) { contour_picture(g, arrays, 48, 58); });
}
BENCHMARK(Contour)->ArgName("png")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void HiddenSurface(benchmark::State& state) {
    const Sampled data = surface_data(32);
    const Arrays arrays(data);
    run_picture(state, "hidden", Save(state.range(0)),
                [&](VZGRAPH g) { surface_picture(g, arrays, 32, 4); });
}
BENCHMARK(HiddenSurface)->ArgName("png")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void MeshSurface(benchmark::State& state) {
    const Sampled data = surface_data(32);
    const Arrays arrays(data);
    run_picture(state, "mesh", Save(state.range(0)),
                [&](VZGRAPH g) { surface_picture(g, arrays, 32, 3); });
}
BENCHMARK(MeshSurface)->ArgName("png")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The scaling series goes straight to the drawers: the arrays of the exports hold at most
// 6550 values.
void set_per_node(benchmark::State& state, std::size_t nodes) {
    state.counters["per_node"] = benchmark::Counter(
        double(nodes), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void ContourScaling(benchmark::State& state) {
    const int n = int(state.range(0));
    const Sampled data = contour_data(n, n);
    Scene& s = scene();
    for (auto _ : state) {
        VZCLEARWINDOW(s.graph);
        fenplot::core::set_current_graph(graph_record(s.graph));
        fenplot::draw::draw_contour_map(data.grid(), 20, 0, 20, 1, cyan, 1);
    }
    set_per_node(state, std::size_t(n) * std::size_t(n));
}
BENCHMARK(ContourScaling)->Arg(250)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

void SurfaceScaling(benchmark::State& state) {
    const int n = int(state.range(0));
    const int mode = int(state.range(1));
    const Sampled data = surface_data(n);
    Scene& s = scene();
    for (auto _ : state) {
        VZCLEARWINDOW(s.graph);
        surface_view(s.graph);
        fenplot::core::set_current_graph(graph_record(s.graph));
        fenplot::draw::draw_surface(data.grid(), mode, cyan, light_blue, 0);
    }
    set_per_node(state, std::size_t(n) * std::size_t(n));
}
BENCHMARK(SurfaceScaling)
    ->ArgNames({"n", "mode"})
    ->ArgsProduct({{64, 200, 500}, {4, 3}})
    ->Unit(benchmark::kMillisecond);

// gnuplot's seconds per picture of each scene, per process and looped; empty without it.
struct PeerTimes {
    double per_process = 0, looped = 0;
};
std::map<std::string, PeerTimes> time_gnuplot() {
    write_gnuplot_data(contour_data(48, 58), output_dir() / "contour.dat");
    write_gnuplot_data(surface_data(32), output_dir() / "surface.dat");
    const std::string command = std::string("'") + FENPLOT_SOURCE_DIR +
                                "/bench/gnuplot_peer.sh' '" + output_dir().string() + "' 20";
    std::map<std::string, PeerTimes> times;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return times;
    char name[32];
    PeerTimes t;
    while (std::fscanf(pipe, "%31s %lf %lf", name, &t.per_process, &t.looped) == 3) times[name] = t;
    pclose(pipe);
    return times;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    fenplot::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const std::map<std::string, PeerTimes> peer = time_gnuplot();
    if (peer.empty()) {
        std::cout << "gnuplot not timed (not installed?); pictures in " << output_dir() << "\n";
        return 0;
    }
    std::cout << "\nPer picture, with its PNG file (pictures in " << output_dir() << "):\n";
    const std::pair<const char*, const char*> scenes[] = {{"contour", "Contour/png:1"},
                                                          {"hidden", "HiddenSurface/png:1"},
                                                          {"mesh", "MeshSurface/png:1"}};
    for (const auto& [name, run] : scenes) {
        auto ours = reporter.times.find(run);
        auto theirs = peer.find(name);
        if (ours == reporter.times.end() || theirs == peer.end()) continue;
        // The reporter keeps times in the benchmark's unit (milliseconds here).
        const double seconds = ours->second / 1000;
        std::printf("  %-8s fenplot %8.3f ms   gnuplot %8.3f ms per process (x%.1f), %8.3f ms "
                    "looped (x%.1f)\n",
                    name, seconds * 1000, theirs->second.per_process * 1000,
                    theirs->second.per_process / seconds, theirs->second.looped * 1000,
                    theirs->second.looped / seconds);
    }
    return 0;
}
