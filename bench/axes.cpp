// The axes scene on a 600 x 400 headless graph: the scales, the axes with their pips and
// the axis numbers, beside clearing and dispatching the same graph. The program prints the
// ratio of the two, measured in one run (the labelling should cost a few clears at most).

#include "headless_graph.h"
#include "ratio_reporter.h"

#include <fenplot.h>
#include <fenwin/fenwin.h>
#include <fenwin/window.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int graph_width = 600;
constexpr int graph_height = 400;

// One top-level window with one graph in Background mode, for the benchmark's run.
struct Scene : fenplot::bench::HeadlessGraph {
    Scene() : HeadlessGraph(graph_width, graph_height, 3) {}
};

void BM_clear_dispatch(benchmark::State& state) {
    Scene scene;
    if (!scene.graph) {
        state.SkipWithError("no graph");
        return;
    }
    for (auto _ : state) {
        VZCLEARWINDOW(scene.graph);
        VZDISPATCHTOWINDOW(scene.graph);
    }
}
BENCHMARK(BM_clear_dispatch)->Repetitions(5);

// range(0): the axis position mode (1 axes through the crossing, 3 the box with a grid).
void BM_axes_scene(benchmark::State& state) {
    Scene scene;
    if (!scene.graph) {
        state.SkipWithError("no graph");
        return;
    }
    VZSETRANGES(scene.graph, -107.55, 657.63, -888.76, -38.65);
    VZSETGRAPHPARAM(scene.graph, 131, int16_t(state.range(0)));
    if (state.range(0) == 3) VZSETGRAPHPARAM(scene.graph, 140, 2);
    for (auto _ : state) {
        VZSETSCALES(scene.graph);
        VZDRAWAXES(scene.graph);
        VZLABELAXES(scene.graph);
    }
}
BENCHMARK(BM_axes_scene)->Arg(1)->Arg(3)->Repetitions(5);

// Prints the cost of the axes scene in clears + dispatches of the same graph.
void report(const std::map<std::string, double>& times) {
    // The fastest repetition of the benchmark whose name starts with `name`, or 0.
    auto fastest = [&](const std::string& name) {
        double best = 0;
        for (const auto& [run, time] : times)
            if (run.rfind(name, 0) == 0 && (best == 0 || time < best)) best = time;
        return best;
    };
    const double clear = fastest("BM_clear_dispatch");
    for (const char* name : {"BM_axes_scene/1/", "BM_axes_scene/3/"}) {
        const double axes = fastest(name);
        if (clear > 0 && axes > 0)
            std::printf("%s: scales + axes + numbers / clear + dispatch = %.2f\n", name,
                        axes / clear);
    }
}

} // namespace

int main(int argc, char** argv) {
    return fenplot::bench::run_with_ratios(argc, argv, {}, report);
}
