// The colour plots of fenplot_plot.h on a 1000 x 1000 grid into a 600 x 400 headless graph
// (recording on, as for a graph that is saved later): filled contours (10 levels), the
// same with level lines, the level lines alone (fenplot_plot_contour, the ratio's base), a
// heat map (an image at this size) and a smooth one; and a shaded surface of 100 x 100
// nodes. Each iteration clears the graph and frames it afresh.

#include "headless_graph.h"

#include <fenplot_plot.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using namespace fenplot::bench;

struct Grid {
    std::vector<double> x, y, z;
    explicit Grid(std::size_t n) {
        for (std::size_t k = 0; k < n; ++k) {
            x.push_back(-10 + 20.0 * double(k) / double(n - 1));
            y.push_back(x.back());
        }
        for (double yv : y)
            for (double xv : x)
                z.push_back(std::cos(std::hypot(xv - 3, yv)) + std::cos(std::hypot(xv + 3, yv)));
    }
};

HeadlessGraph& scene() {
    static HeadlessGraph s(600, 400, 2);
    return s;
}

const Grid& big() {
    static const Grid g(1000);
    return g;
}

template <typename Plot>
void run(benchmark::State& state, Plot plot) {
    HeadlessGraph& s = scene();
    fenplot_colormap* map = fenplot_colormap_named("magma");
    for (auto _ : state) {
        fenplot_clear(s.graph);
        benchmark::DoNotOptimize(plot(s.graph, map));
    }
    fenplot_colormap_free(map);
}

void BM_FilledContour(benchmark::State& state) {
    const Grid& g = big();
    run(state, [&](VZGRAPH graph, fenplot_colormap* map) {
        return fenplot_plot_filled_contour(graph, g.x.data(), g.y.data(), g.z.data(), 1000, 1000,
                                           nullptr, 10, map, FENPLOT_COLOR_BAR, nullptr);
    });
}
void BM_FilledContourWithLines(benchmark::State& state) {
    const Grid& g = big();
    run(state, [&](VZGRAPH graph, fenplot_colormap* map) {
        return fenplot_plot_filled_contour(graph, g.x.data(), g.y.data(), g.z.data(), 1000, 1000,
                                           nullptr, 10, map, FENPLOT_LEVEL_LINES, nullptr);
    });
}
void BM_ContourLinesOnly(benchmark::State& state) {
    const Grid& g = big();
    run(state, [&](VZGRAPH graph, fenplot_colormap*) {
        return fenplot_plot_contour(graph, g.x.data(), g.y.data(), g.z.data(), 1000, 1000, 10, 0, 0,
                                    nullptr);
    });
}
void BM_HeatMap(benchmark::State& state) {
    const Grid& g = big();
    run(state, [&](VZGRAPH graph, fenplot_colormap* map) {
        return fenplot_plot_heat_map(graph, g.x.data(), g.y.data(), g.z.data(), 1000, 1000, map,
                                     int(state.range(0)), nullptr);
    });
}
void BM_ShadedSurface(benchmark::State& state) {
    static const Grid g(100);
    run(state, [&](VZGRAPH graph, fenplot_colormap* map) {
        return fenplot_plot_shaded_surface(graph, g.x.data(), g.y.data(), g.z.data(), 100, 100, map,
                                           nullptr, FENPLOT_LIGHT | FENPLOT_MESH, nullptr);
    });
}

BENCHMARK(BM_FilledContour)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilledContourWithLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContourLinesOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeatMap)->Arg(0)->Arg(FENPLOT_SMOOTH)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShadedSurface)->Unit(benchmark::kMillisecond);

} // namespace
