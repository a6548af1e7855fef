// The plots of caller arrays (fenplot_plot.h) on big data, each picture written to PNG:
//   curve:   10^7 points of a noisy chirp into a 1000 x 700 graph;
//   contour: 20 levels of a 2000 x 2000 grid into 800 x 800;
//   surface: a 1000 x 1000 grid with hidden lines removed into 800 x 800.
// The scaling series give the cost per point of curves from 10^4 to 10^7 points and per node
// of contours (100^2 .. 2000^2) and surfaces (100^2 .. 1000^2). After the benchmarks, the
// peak memory of each big picture above the data's own size is measured in a child process,
// and bench/plain_plots_peers.py times gnuplot and matplotlib (Agg) drawing the same data to
// PNG files of the same size; the ratios peer / fenplot are printed. PLplot (bench/plplot_peer.c,
// when built) draws the surface of 300^2 and 1000^2 nodes: its time and peak memory beside ours.

#include "headless_graph.h"
#include "ratio_reporter.h"

#include <fenplot_output.h>
#include <fenplot_plot.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace fenplot::bench;

std::filesystem::path output_dir() {
    static const std::filesystem::path dir = bench_folder("fenplot_plain_plots_bench");
    return dir;
}

struct CurveData {
    std::vector<double> t, y;
};
struct GridData {
    std::size_t n = 0;
    std::vector<double> x, z;
};

CurveData curve_data(std::size_t n) {
    CurveData d{std::vector<double>(n), std::vector<double>(n)};
    std::mt19937 random(26);
    std::uniform_real_distribution<double> noise(-0.025, 0.025);
    for (std::size_t i = 0; i < n; ++i) {
        d.t[i] = 50.0 * double(i) / double(n - 1);
        d.y[i] = std::sin(d.t[i] * d.t[i] / 40) + noise(random);
    }
    return d;
}

GridData grid_data(std::size_t n) {
    GridData d{n, std::vector<double>(n), std::vector<double>(n * n)};
    for (std::size_t i = 0; i < n; ++i) d.x[i] = -3 + 6.0 * double(i) / double(n - 1);
    for (std::size_t j = 0; j < n; ++j)
        for (std::size_t i = 0; i < n; ++i) {
            const double u = d.x[i], v = d.x[j];
            d.z[j * n + i] = std::exp(-((u - 1) * (u - 1) + v * v)) -
                             std::exp(-((u + 1) * (u + 1) + (v - 1) * (v - 1))) +
                             0.1 * std::sin(3 * u) * std::cos(2 * v);
        }
    return d;
}

// One graph per picture size for the whole run.
HeadlessGraph& graph_of(int width, int height) {
    static std::map<std::pair<int, int>, std::unique_ptr<HeadlessGraph>> graphs;
    auto& slot = graphs[{width, height}];
    if (!slot) {
        slot = std::make_unique<HeadlessGraph>(width, height, 3);
        VZSKORPSTYLE(slot->graph, 1);
    }
    return *slot;
}

enum class Picture { curve, contour, surface };

int width_of(Picture p) {
    return p == Picture::curve ? 1000 : 800;
}
int height_of(Picture p) {
    return p == Picture::curve ? 700 : 800;
}

// Draws the picture afresh; with a file name also writes its pixels as PNG.
bool draw(Picture p, VZGRAPH graph, const CurveData* curve, const GridData* grid, const char* png) {
    fenplot_clear(graph);
    int code = 0;
    if (p == Picture::curve)
        code =
            fenplot_plot_curve(graph, curve->t.data(), curve->y.data(), curve->t.size(), nullptr);
    else if (p == Picture::contour)
        code = fenplot_plot_contour(graph, grid->x.data(), grid->x.data(), grid->z.data(), grid->n,
                                    grid->n, 20, 0, 0, nullptr);
    else
        code = fenplot_plot_surface(graph, grid->x.data(), grid->x.data(), grid->z.data(), grid->n,
                                    grid->n, nullptr);
    VZDISPATCHTOWINDOW(graph);
    return code == 0 && (!png || fenplot_save_graph(graph, png, FENPLOT_FORMAT_PNG_EXACT) >= 0);
}

void run(benchmark::State& state, Picture p, std::size_t size, bool save) {
    HeadlessGraph& g = graph_of(width_of(p), height_of(p));
    CurveData curve;
    GridData grid;
    if (p == Picture::curve)
        curve = curve_data(size);
    else
        grid = grid_data(size);
    const char* names[] = {"curve", "contour", "surface"};
    const std::string png = (output_dir() / (std::string("fenplot_") + names[int(p)] + ".png"));
    for (auto _ : state)
        if (!draw(p, g.graph, &curve, &grid, save ? png.c_str() : nullptr)) {
            state.SkipWithError("plot failed");
            return;
        }
    const double items = p == Picture::curve ? double(size) : double(size) * double(size);
    state.counters["ns_per_item"] = benchmark::Counter(
        items * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The three pictures, written to PNG.
void Curve1e7(benchmark::State& s) {
    run(s, Picture::curve, 10000000, true);
}
void Contour2000(benchmark::State& s) {
    run(s, Picture::contour, 2000, true);
}
void Surface1000(benchmark::State& s) {
    run(s, Picture::surface, 1000, true);
}
void Surface300(benchmark::State& s) {
    run(s, Picture::surface, 300, true);
}
BENCHMARK(Curve1e7)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Contour2000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Surface1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Surface300)->Unit(benchmark::kMillisecond)->UseRealTime();

// Cost per point or node across sizes, drawn without writing the file.
void CurvePoints(benchmark::State& s) {
    run(s, Picture::curve, std::size_t(s.range(0)), false);
}
void ContourNodes(benchmark::State& s) {
    run(s, Picture::contour, std::size_t(s.range(0)), false);
}
void SurfaceNodes(benchmark::State& s) {
    run(s, Picture::surface, std::size_t(s.range(0)), false);
}
// 100 points: the frame's fixed cost (clear, axes, numbers, the copy to the window) alone.
BENCHMARK(CurvePoints)
    ->Arg(100)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Arg(10000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(ContourNodes)
    ->Arg(100)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(SurfaceNodes)
    ->Arg(100)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

long status_kib(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::string(field).size());
    return 0;
}

// The growth of the peak resident size while the data is made and drawn, over the data's
// own size; run in a fresh process of this program (FENPLOT_BENCH_MEMORY names the picture),
// so that no memory of the benchmarks before is counted or reused.
int measure_peak_memory(const std::string& which) {
    // "surface300": the surface of 300^2 nodes.
    const Picture p = which == "curve"     ? Picture::curve
                      : which == "contour" ? Picture::contour
                                           : Picture::surface;
    const std::size_t size = p == Picture::curve     ? 10000000
                             : p == Picture::contour ? 2000
                             : which == "surface300" ? 300
                                                     : 1000;
    const long before = status_kib("VmRSS:");
    CurveData curve;
    GridData grid;
    double bytes = 0;
    if (p == Picture::curve) {
        curve = curve_data(size);
        bytes = 16.0 * double(size);
    } else {
        grid = grid_data(size);
        bytes = 8.0 * double(size) * double(size + 1);
    }
    const long with_data = status_kib("VmHWM:");
    HeadlessGraph& g = graph_of(width_of(p), height_of(p));
    // The recording (kept for vector output) has a size of its own: measured both ways.
    const bool recorded = !std::getenv("FENPLOT_BENCH_UNRECORDED");
    fenplot_set_recording(g.graph, recorded);
    draw(p, g.graph, &curve, &grid, (output_dir() / "memory.png").c_str());
    const long peak = status_kib("VmHWM:");
    std::printf("peak memory %s%s: %.1f MiB above the start for %.1f MiB of data = %.2f x (the "
                "plot alone %.1f MiB)\n",
                which.c_str(), recorded ? "" : " unrecorded", double(peak - before) / 1024,
                bytes / 1048576, double(peak - before) * 1024 / bytes,
                double(peak - with_data) / 1024);
    std::ofstream(output_dir() / ("memory_" + which + (recorded ? "" : "_unrecorded") + ".txt"))
        << peak - before << "\n";
    return 0;
}

void peak_memory(const char* which) {
    std::fflush(stdout);
    for (const char* recording : {"", "FENPLOT_BENCH_UNRECORDED=1 "}) {
        const std::string command = std::string(recording) + "FENPLOT_BENCH_MEMORY=" + which + " " +
                                    std::filesystem::read_symlink("/proc/self/exe").string();
        if (std::system(command.c_str()) != 0) std::printf("peak memory %s: not measured\n", which);
    }
}

void write_grid(std::size_t n) {
    const GridData g = grid_data(n);
    std::ofstream f(output_dir() / ("grid" + std::to_string(n) + ".bin"), std::ios::binary);
    f.write(reinterpret_cast<const char*>(g.z.data()), std::streamsize(g.z.size() * 8));
}

// PLplot's hidden-line surface of the same grids into the same size, in a fresh process each:
// its time per picture and peak memory beside ours (recording on, as a graph has it).
void compare_with_plplot([[maybe_unused]] const std::map<std::string, double>& times) {
#ifdef FENPLOT_PLPLOT_PEER
    for (std::size_t n : {300, 1000}) {
        write_grid(n);
        const std::string command = std::string(FENPLOT_PLPLOT_PEER) + " " + output_dir().string() +
                                    " " + std::to_string(n) + (n == 300 ? " 5" : " 2");
        FILE* pipe = popen(command.c_str(), "r");
        double seconds = 0;
        long peak_kib = 0, data_kib = 0;
        const bool read =
            pipe && std::fscanf(pipe, "%lf %ld %ld", &seconds, &peak_kib, &data_kib) == 3;
        if (pipe) pclose(pipe);
        if (!read) {
            std::printf("plplot surface %zu: not measured\n", n);
            continue;
        }
        long ours_kib = 0;
        std::ifstream(output_dir() / (n == 300 ? "memory_surface300.txt" : "memory_surface.txt")) >>
            ours_kib;
        const auto mine = times.find(n == 300 ? "Surface300/real_time" : "Surface1000/real_time");
        const double fenplot_seconds = mine == times.end() ? 0 : mine->second / 1e3;
        std::printf(
            "plplot / fenplot surface %zu^2: time %.1f (%.3f s against %.3f s), peak memory "
            "%.2f (%.1f MiB against %.1f MiB)\n",
            n, fenplot_seconds > 0 ? seconds / fenplot_seconds : 0, seconds, fenplot_seconds,
            ours_kib > 0 ? double(peak_kib) / double(ours_kib) : 0, double(peak_kib) / 1024,
            double(ours_kib) / 1024);
    }
#else
    std::printf("plplot: not built (libplplot-dev missing)\n");
#endif
}

// The peers on the same data, from files in the benchmark folder.
void compare_with_peers(const std::map<std::string, double>& times) {
    for (const char* which : {"curve", "contour", "surface", "surface300"}) peak_memory(which);
    if (std::getenv("FENPLOT_BENCH_NO_PEERS")) return;
    compare_with_plplot(times);
    const std::filesystem::path dir = output_dir();
    {
        const CurveData c = curve_data(10000000);
        std::ofstream f(dir / "curve.bin", std::ios::binary);
        for (std::size_t i = 0; i < c.t.size(); ++i) {
            f.write(reinterpret_cast<const char*>(&c.t[i]), 8);
            f.write(reinterpret_cast<const char*>(&c.y[i]), 8);
        }
    }
    for (std::size_t n : {2000, 1000}) write_grid(n);
    const std::string command = "python3 " FENPLOT_SOURCE_DIR "/bench/plain_plots_peers.py " +
                                dir.string() + " > " + (dir / "peers.txt").string();
    if (std::system(command.c_str()) != 0) {
        std::printf("peers: bench/plain_plots_peers.py failed\n");
        return;
    }
    const std::map<std::string, std::string> ours = {{"curve", "Curve1e7/real_time"},
                                                     {"contour", "Contour2000/real_time"},
                                                     {"surface", "Surface1000/real_time"}};
    std::ifstream peers(dir / "peers.txt");
    std::string peer, picture, seconds;
    while (peers >> peer >> picture >> seconds) {
        auto mine = times.find(ours.at(picture));
        if (mine == times.end()) continue;
        const double fenplot_seconds = mine->second / 1e3; // milliseconds
        if (seconds == "timeout")
            std::printf("%s %s: more than the peer's time limit; fenplot %.3f s\n", peer.c_str(),
                        picture.c_str(), fenplot_seconds);
        else
            std::printf("%s / fenplot %s = %.1f (%s s against %.3f s)\n", peer.c_str(),
                        picture.c_str(), std::atof(seconds.c_str()) / fenplot_seconds,
                        seconds.c_str(), fenplot_seconds);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (const char* which = std::getenv("FENPLOT_BENCH_MEMORY")) return measure_peak_memory(which);
    return fenplot::bench::run_with_ratios(argc, argv, {}, compare_with_peers);
}
