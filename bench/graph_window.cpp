// The graph window's hot paths beside memcpy of the same pixels: clearing and dispatching
// a 600 x 400 graph, and one frame of an xor sprite (put, dispatch its rectangle, put
// again) in Background and DelayRedraw mode. Each benchmark reports `x_memcpy`, its time
// over the time memcpy takes for the same pixels, measured in the same run. The empty
// export shows what setting the current graph and the checks cost on their own.

#include "headless_graph.h"

#include <fenplot.h>
#include <fenwin/fenwin.h>
#include <fenwin/window.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace {

constexpr int graph_width = 600;
constexpr int graph_height = 400;
constexpr int sprite_side = 32;

using Clock = std::chrono::steady_clock;

// Seconds memcpy takes per copy of `pixels` 32-bit pixels (rows of `row` pixels apart).
double memcpy_seconds(int width, int height) {
    std::vector<std::uint32_t> from(std::size_t(width) * height, 0x123456);
    std::vector<std::uint32_t> to(from.size());
    const int repeats = std::max(50, 20000000 / int(from.size()));
    auto start = Clock::now();
    for (int r = 0; r < repeats; ++r) {
        for (int y = 0; y < height; ++y)
            std::memcpy(&to[std::size_t(y) * width], &from[std::size_t(y) * width],
                        std::size_t(width) * 4);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double>(Clock::now() - start).count() / repeats;
}

// One top-level window with one graph, for the whole run.
struct Scene : fenplot::bench::HeadlessGraph {
    explicit Scene(std::uint16_t mode) : HeadlessGraph(graph_width, graph_height, mode) {}
};

// Runs `body` as the benchmark loop and adds the ratio to memcpy of width x height pixels.
template <typename Body>
void measure(benchmark::State& state, int width, int height, Body body) {
    auto start = Clock::now();
    for (auto _ : state) body();
    double per_iteration =
        std::chrono::duration<double>(Clock::now() - start).count() / double(state.iterations());
    state.counters["x_memcpy"] = per_iteration / memcpy_seconds(width, height);
    state.SetItemsProcessed(state.iterations() * std::int64_t(width) * height);
}

void ClearAndDispatch(benchmark::State& state) {
    Scene scene(std::uint16_t(state.range(0)));
    if (!scene.graph) {
        state.SkipWithError("no graph");
        return;
    }
    measure(state, graph_width, graph_height, [&] {
        VZCLEARWINDOW(scene.graph);
        VZDISPATCHTOWINDOW(scene.graph);
    });
}
BENCHMARK(ClearAndDispatch)->Arg(2)->Arg(3)->Arg(4)->ArgName("mode");

void XorSpriteFrame(benchmark::State& state) {
    Scene scene(std::uint16_t(state.range(0)));
    if (!scene.graph) {
        state.SkipWithError("no graph");
        return;
    }
    VZGRAPHCOLOR(scene.graph, 0x00FF00);
    VZGPCIRCLE(scene.graph, 16, 16, 14, 1);
    VZIMAGE sprite = VZGETIMAGE(scene.graph, 0, 0, sprite_side - 1, sprite_side - 1);
    int step = 0;
    measure(state, sprite_side, sprite_side, [&] {
        int16_t x = int16_t(40 + (step * 7) % 500), y = int16_t(40 + (step * 3) % 300);
        ++step;
        VZPUTIMAGE(scene.graph, x, y, sprite, 5);
        VZDISPATCHTORECT(scene.graph, x, y, int16_t(x + sprite_side - 1),
                         int16_t(y + sprite_side - 1));
        VZPUTIMAGE(scene.graph, x, y, sprite, 5);
    });
    VZCLEARIMAGE(sprite);
}
BENCHMARK(XorSpriteFrame)->Arg(3)->Arg(4)->ArgName("mode");

// An export that does no pixel work: the cost of the export pattern itself.
void EmptyExport(benchmark::State& state) {
    Scene scene(3);
    for (auto _ : state) benchmark::DoNotOptimize(VZWINDOWWIDTH(scene.graph));
}
BENCHMARK(EmptyExport);

} // namespace
