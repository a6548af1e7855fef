// Curve plots into a 600 x 400 headless graph and the grid sampler, beside gnuplot:
//   curve141: 50 exp(-x) / (x - 3) / (x - 2) on 0..5 with 128 samples over drawn axes;
//   curve131: four normal densities on -4..4 with 128 samples, axes with the first;
//   sample:   10 (y - x^2)^2 + (1 - x)^2 on a 1000 x 1000 grid (block and point by point),
//             and through VZSAMPLEFUNCTION2 on the largest grid its arrays hold (80 x 80).
// Pictures are timed with their PNG file written ("png:1") and without. After the
// benchmarks gnuplot draws the same curves to 600 x 400 PNG files (a fresh process per
// picture, and looping in one process) and samples the same grid into a table; the ratios
// gnuplot / fenplot are printed.

#include "core/current_graph.h"
#include "draw/samplers.h"
#include "eval/expression.h"
#include "headless_graph.h"
#include "ratio_reporter.h"

#include <fenplot.h>
#include <fenwin/fenwin.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int picture_width = 600;
constexpr int picture_height = 400;
constexpr int grid_n = 1000;
const char* const grid_function = "10 * (y - x^2)^2 + (1 - x)^2";

std::filesystem::path work_dir() {
    static const std::filesystem::path dir = fenplot::bench::bench_folder("fenplot_curve_bench");
    return dir;
}

// One headless window with one graph for the whole run.
struct Window : fenplot::bench::HeadlessGraph {
    Window() : HeadlessGraph(picture_width, picture_height, 1) {}
};

Window& window() {
    static Window w;
    return w;
}

void curve141(VZGRAPH g) {
    VZCLEARWINDOW(g);
    VZSETMARGINS(g, 64, 48, 16, 32);
    VZSETRANGES(g, 0, 5.5, -50, 50);
    VZSETSCALES(g);
    VZDRAWAXES(g);
    VZLABELAXES(g);
    VZCLEARPARALIST(g);
    VZADDPARALIST(g, "three", 3);
    VZADDPARALIST(g, "two", 2);
    VZDRAWCURVE1(g, "50 * exp(-x) / (x-three) / (x-two)", "x", 0, 5, 128, 0x80ff80, 0);
}

void curve131(VZGRAPH g) {
    static const char* const densities[] = {
        "exp( -x * x / 2/ 1) / sqrt(2 * Pi)/1",
        "exp( -x * x / 2/ 1.3333333333333333) / sqrt(2 * Pi)/1.3333333333333333",
        "exp( -x * x / 2/ 1.6666666666666667) / sqrt(2 * Pi)/1.6666666666666667",
        "exp( -x * x / 2/ 2) / sqrt(2 * Pi)/2",
    };
    const VZCOLOR colors[] = {0xffff80, 0x8080ff, 0xff8080, 0x80ff80};
    VZCLEARWINDOW(g);
    VZSETMARGINS(g, 8, 48, 8, 32);
    for (int k = 0; k < 4; ++k)
        VZDRAWCURVE1(g, densities[k], "x", -4, 4, 128, colors[k], k == 0 ? 3 : 0);
}

template <typename Draw>
void picture(benchmark::State& state, const char* name, Draw draw) {
    Window& w = window();
    const std::string png = (work_dir() / (std::string("fenplot_") + name + ".png")).string();
    for (auto _ : state) {
        draw(w.graph);
        if (state.range(0) && !fenwin_save_png(w.window, png.c_str())) {
            state.SkipWithError("PNG not written");
            return;
        }
    }
}

void Curve141(benchmark::State& state) {
    picture(state, "curve141", curve141);
}
BENCHMARK(Curve141)->ArgName("png")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void Curve131(benchmark::State& state) {
    picture(state, "curve131", curve131);
}
BENCHMARK(Curve131)->ArgName("png")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void per_point(benchmark::State& state, double points) {
    state.counters["per_point"] = benchmark::Counter(
        points, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The arrays of the export hold at most 6550 values, so the 1000 x 1000 grid goes to the
// sampler behind it on storage of its own.
void SampleGrid(benchmark::State& state) {
    window();
    std::vector<double> xs(grid_n), ys(grid_n), values(std::size_t(grid_n) * grid_n);
    fenplot::eval::CompileCurrentExpression(nullptr, grid_function, "x", "y", "");
    const fenplot::draw::GridAxis x{-2, 2, grid_n}, y{-1, 3, grid_n};
    for (auto _ : state) {
        fenplot::draw::sample_current_expression2(x, y, xs.data(), ys.data(), values.data(),
                                                  grid_n);
        benchmark::DoNotOptimize(values.data());
    }
    per_point(state, double(grid_n) * grid_n);
}
BENCHMARK(SampleGrid)->Unit(benchmark::kMillisecond);

// The same grid one EvaluateAtXY after the other, as a sampler without blocks would.
void SampleGridPointByPoint(benchmark::State& state) {
    window();
    std::vector<double> values(std::size_t(grid_n) * grid_n);
    fenplot::eval::CompileCurrentExpression(nullptr, grid_function, "x", "y", "");
    const double dx = 4.0 / (grid_n - 1), dy = 4.0 / (grid_n - 1);
    for (auto _ : state) {
        double t = -2;
        for (int i = 0; i < grid_n; ++i, t += dx) {
            double u = -1;
            for (int j = 0; j < grid_n; ++j, u += dy)
                values[std::size_t(i) * grid_n + j] = fenplot::eval::EvaluateAtXY(t, u);
        }
        benchmark::DoNotOptimize(values.data());
    }
    per_point(state, double(grid_n) * grid_n);
}
BENCHMARK(SampleGridPointByPoint)->Unit(benchmark::kMillisecond);

void SampleExport(benchmark::State& state) {
    window();
    VZARRAY x = VZNEWARRAY1(80), y = VZNEWARRAY1(80), v = VZNEWARRAY2(80, 80);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            VZSAMPLEFUNCTION2(grid_function, "x", "y", -2, 2, -1, 3, x, y, v, 80, 80));
    per_point(state, 80.0 * 80);
    VZDISPOSEARRAY(x);
    VZDISPOSEARRAY(y);
    VZDISPOSEARRAY(v);
}
BENCHMARK(SampleExport)->Unit(benchmark::kMicrosecond);

// ---- gnuplot ----

// gnuplot's own rasteriser, or its anti-aliased terminal through cairo.
const char* gnuplot_terminal = "set terminal png size 600,400\n";

std::string gnuplot_curve141(const std::string& png) {
    return "set output '" + png +
           "'\nset samples 128\nset xrange [0:5.5]\nset yrange [-50:50]\nunset key\n"
           "three = 3; two = 2\nplot [0:5] 50 * exp(-x) / (x - three) / (x - two) lc rgb "
           "'green'\n";
}

std::string gnuplot_curve131(const std::string& png) {
    return "set output '" + png +
           "'\nset samples 128\nunset key\nplot [-4:4] for [k=3:6] exp(-x * x / 2 / (k / 3.)) / "
           "sqrt(2 * pi) / (k / 3.)\n";
}

// gnuplot samples the grid into a table (written as text to /dev/null: a table in memory
// grows quadratically), or samples it and paints it as a map into a PNG file.
std::string gnuplot_sample(bool to_png) {
    const std::string n = std::to_string(grid_n);
    const std::string grid = "set samples " + n + "\nset isosamples " + n + "\n";
    const std::string function = "splot [-2:2] [-1:3] 10 * (y - x**2)**2 + (1 - x)**2";
    if (to_png)
        return grid + "set output '" + (work_dir() / "gnuplot_grid.png").string() +
               "'\nset pm3d map\nunset surface\n" + function + " with pm3d notitle\n";
    return grid + "set table '/dev/null'\n" + function + "\nunset table\n";
}

// Seconds per run of the script, or a negative value when gnuplot failed.
double time_gnuplot(const std::string& script, int runs) {
    const std::filesystem::path file = work_dir() / "peer.gp";
    std::ofstream(file) << gnuplot_terminal << script;
    const std::string command = "gnuplot '" + file.string() + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) return -1; // also warms the caches
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i)
        if (std::system(command.c_str()) != 0) return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs;
}

// The script run `repeats` times inside one process, per repeat.
double time_gnuplot_looped(const std::string& script, int repeats) {
    std::string looped = "do for [i=1:" + std::to_string(repeats) + "] {\n" + script + "}\n";
    double once = time_gnuplot(script, 1);
    double all = time_gnuplot(looped, 1);
    if (once < 0 || all < 0) return -1;
    return (all - once) / (repeats - 1);
}

void report(const std::map<std::string, double>& times) {
    if (std::system("command -v gnuplot >/dev/null 2>&1") != 0) {
        std::cout << "gnuplot not installed: no ratios\n";
        return;
    }
    auto ours = [&](const char* name) {
        auto it = times.find(name);
        return it == times.end() ? -1.0 : it->second;
    };
    std::cout << "\nPer picture with its PNG file, fenplot against gnuplot (" << work_dir()
              << "):\n";
    struct Scene {
        const char* name;
        const char* run;
        std::string script;
    } scenes[] = {
        {"curve141", "Curve141/png:1",
         gnuplot_curve141((work_dir() / "gnuplot_curve141.png").string())},
        {"curve131", "Curve131/png:1",
         gnuplot_curve131((work_dir() / "gnuplot_curve131.png").string())},
    };
    for (const char* terminal :
         {"set terminal png size 600,400\n", "set terminal pngcairo size 600,400\n"}) {
        gnuplot_terminal = terminal;
        const char* kind = std::strstr(terminal, "pngcairo") ? "pngcairo" : "png";
        for (const Scene& s : scenes) {
            const double mine = ours(s.run) / 1e3; // milliseconds -> seconds
            const double process = time_gnuplot(s.script, 10);
            const double looped = time_gnuplot_looped(s.script, 20);
            if (mine <= 0 || process < 0 || looped < 0) continue;
            std::printf("  %-9s fenplot %7.3f ms   gnuplot %-8s %7.3f ms per process (x%.1f), "
                        "%7.3f ms looped (x%.1f)\n",
                        s.name, mine * 1e3, kind, process * 1e3, process / mine, looped * 1e3,
                        looped / mine);
        }
    }
    gnuplot_terminal = "set terminal png size 600,400\n";
    const double mine = ours("SampleGrid") / 1e3;
    const double points = double(grid_n) * grid_n;
    for (bool to_png : {false, true}) {
        const double peer = time_gnuplot(gnuplot_sample(to_png), 2);
        if (mine > 0 && peer > 0)
            std::printf("  sampling %dx%d: fenplot %.1f ns per point, gnuplot %s %.1f ns per "
                        "point (x%.1f)\n",
                        grid_n, grid_n, mine * 1e9 / points,
                        to_png ? "(with its map to PNG)" : "(table)", peer * 1e9 / points,
                        peer / mine);
    }
}

} // namespace

int main(int argc, char** argv) {
    return fenplot::bench::run_with_ratios(argc, argv, {}, report);
}
