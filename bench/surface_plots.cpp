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
#include "headless_graph.h"
#include "plot_scenes.h"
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
using namespace fenplot::bench;

std::filesystem::path output_dir() {
    static const std::filesystem::path dir = bench_folder("fenplot_surface_bench");
    return dir;
}

// One window with one graph for the whole run.
struct Scene : HeadlessGraph {
    Scene() : HeadlessGraph(graph_width, graph_height, 1) {}
};

fenplot::core::GraphRecord* graph_record(VZGRAPH graph) {
    return reinterpret_cast<fenplot::core::GraphRecord*>(graph);
}

Scene& scene() {
    static Scene s;
    return s;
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
        fenplot::draw::draw_contour_map(data.grid(), 20, 0, 20,
                                        fenplot::draw::ContourMode::PlaneView, cyan, 1);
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
        fenplot::draw::draw_surface(data.grid(), fenplot::draw::surface_mode_of(mode), cyan,
                                    light_blue, 0);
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
// `terminal`: png (gnuplot's own rasteriser) or pngcairo (anti-aliased through cairo).
std::map<std::string, PeerTimes> time_gnuplot(const char* terminal) {
    write_gnuplot_data(contour_data(48, 58), output_dir() / "contour.dat");
    write_gnuplot_data(surface_data(32), output_dir() / "surface.dat");
    const std::string command = std::string("'") + FENPLOT_SOURCE_DIR +
                                "/bench/gnuplot_peer.sh' '" + output_dir().string() + "' 20 " +
                                terminal;
    std::map<std::string, PeerTimes> times;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return times;
    char name[32];
    PeerTimes t;
    while (std::fscanf(pipe, "%31s %lf %lf", name, &t.per_process, &t.looped) == 3) times[name] = t;
    pclose(pipe);
    return times;
}

void compare_with_terminal(const std::map<std::string, double>& times, const char* terminal,
                           const std::map<std::string, PeerTimes>& peer) {
    if (peer.empty()) {
        std::cout << "gnuplot " << terminal << " not timed (not installed?); pictures in "
                  << output_dir() << "\n";
        return;
    }
    std::cout << "\nPer picture, with its PNG file, beside gnuplot's " << terminal
              << " terminal (pictures in " << output_dir() << "):\n";
    const std::pair<const char*, const char*> scenes[] = {{"contour", "Contour/png:1"},
                                                          {"hidden", "HiddenSurface/png:1"},
                                                          {"mesh", "MeshSurface/png:1"}};
    for (const auto& [name, run] : scenes) {
        auto ours = times.find(run);
        auto theirs = peer.find(name);
        if (ours == times.end() || theirs == peer.end()) continue;
        // The reporter keeps times in the benchmark's unit (milliseconds here).
        const double seconds = ours->second / 1000;
        std::printf("  %-8s fenplot %8.3f ms   gnuplot %8.3f ms per process (x%.1f), %8.3f ms "
                    "looped (x%.1f)\n",
                    name, seconds * 1000, theirs->second.per_process * 1000,
                    theirs->second.per_process / seconds, theirs->second.looped * 1000,
                    theirs->second.looped / seconds);
    }
}

// Prints each scene's time per picture beside gnuplot's on the same data, with its png and
// its pngcairo terminal.
void compare_with_gnuplot(const std::map<std::string, double>& times) {
    for (const char* terminal : {"png", "pngcairo"})
        compare_with_terminal(times, terminal, time_gnuplot(terminal));
}

} // namespace

int main(int argc, char** argv) {
    return fenplot::bench::run_with_ratios(argc, argv, {}, compare_with_gnuplot);
}
