// A rotation drag on the surface scene, replayed headless at 1280 x 1024: each mouse move of
// the drag draws the surface anew for its view angles (through the plot window's redraw),
// shown exactly or smoothly (drawn anti-aliased from the recording). Reports frames per
// second and the ratio of a smooth repaint to an exact one; and the same smooth drag on a
// high-DPI screen of the same 1280 x 1024 device pixels (a 640 x 512 window at screen scale
// 2: drawn at twice the resolution, the presented picture composed each frame).

#include "headless_graph.h"
#include "ratio_reporter.h"

#include <fenplot_window.h>
#include <fenwin/display.h>
#include <fenwin/messages.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <numbers>

namespace {

constexpr int width = 1280;
constexpr int height = 1024;
constexpr double pi = std::numbers::pi;

long g_redraws = 0;

// The surface scene of fenshow: |sin(x + iy)| over |x| < pi, |y| < 1.
void surface(VZGRAPH graph, const fenplot_view* view, void*) {
    ++g_redraws;
    VZCLEARWINDOW(graph);
    VZGRAPHTITLE(graph, 7, "Surface plot of |Sin(x + I y)| where |x| < Pi, |y| < 1");
    VZSETRANGES3(graph, view->x_low, view->x_high, view->y_low, view->y_high, 0, 2);
    VZSETVIEW3D(graph);
    VZSETVIEWANGLES(graph, view->elevation * pi / 180, view->azimuth * pi / 180);
    VZSETSCALES(graph);
    VZDRAWSURFACE(graph,
                  "sqrt( (sin(x) * (exp(y) + exp(-y)) / 2)^2 + (cos(x) * (exp(y) - exp(-y)) "
                  "/ 2)^2)",
                  "x", "y", view->x_low, view->x_high, view->y_low, view->y_high, 32, 32, 4,
                  VZRGB(0, 255, 255, 0), VZRGB(80, 80, 255, 0), 0);
    VZDISPATCHTOWINDOW(graph);
}

void rotation_drag(benchmark::State& state, bool smooth, int scale = 1) {
    fenwin::set_screen_scale(scale);
    fenplot::bench::HeadlessGraph stage(width / scale, height / scale, 2);
    fenwin::set_screen_scale(0);
    VZGRAPH graph = stage.graph;
    fenplot_view first{-pi, pi, -1, 1, 0, 2, 34.4, -57.3, 1, 1};
    surface(graph, &first, nullptr);
    fenplot_window_enable(graph, 1);
    fenplot_window_set_redraw(graph, surface, nullptr);
    fenplot_window_set_smooth(graph, smooth ? 1 : 0);
    FwWindow window = VZGETGRAPHHWND(graph);
    fenwin_pump();
    fenwin::inject_mouse_button(window, fenwin::MouseButton::Left, fenwin::ButtonAction::Press, 300,
                                500);
    fenwin_pump();
    int x = 300;
    int step = 4;
    g_redraws = 0;
    for (auto _ : state) {
        // Back and forth across the window, as a hand turns the surface.
        if (x + step > 1000 || x + step < 200) step = -step;
        x += step;
        fenwin::inject_mouse_move(window, x / scale, (500 + (x % 40)) / scale, fenwin::MK_LBUTTON);
        fenwin_pump();
        // What a display would be sent (headless presents nothing).
        if (scale > 1) benchmark::DoNotOptimize(fenwin::read_window_device_pixels(window));
    }
    fenwin::inject_mouse_button(window, fenwin::MouseButton::Left, fenwin::ButtonAction::Release, x,
                                500);
    fenwin_pump();
    // Each move of the drag must have drawn a picture of its own.
    state.counters["redraws_per_frame"] = double(g_redraws) / double(state.iterations());
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_RotationDragExact(benchmark::State& state) {
    rotation_drag(state, false);
}
void BM_RotationDragSmooth(benchmark::State& state) {
    rotation_drag(state, true);
}
void BM_RotationDragSmoothScreenScale2(benchmark::State& state) {
    rotation_drag(state, true, 2);
}
BENCHMARK(BM_RotationDragExact)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3);
BENCHMARK(BM_RotationDragSmooth)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3);
BENCHMARK(BM_RotationDragSmoothScreenScale2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(3);

void frames_per_second(const std::map<std::string, double>& times) {
    for (const char* name :
         {"BM_RotationDragExact/repeats:3/real_time", "BM_RotationDragSmooth/repeats:3/real_time",
          "BM_RotationDragSmoothScreenScale2/repeats:3/real_time"}) {
        auto found = times.find(name);
        if (found != times.end())
            std::printf("%s: %.1f frames per second at %d x %d\n", name, 1000 / found->second,
                        width, height);
    }
}

} // namespace

int main(int argc, char** argv) {
    return fenplot::bench::run_with_ratios(
        argc, argv,
        {{"smooth repaint / exact repaint (rotation drag)",
          "BM_RotationDragSmooth/repeats:3/real_time", "BM_RotationDragExact/repeats:3/real_time"},
         {"smooth at screen scale 2 / smooth at 1 (same device pixels)",
          "BM_RotationDragSmoothScreenScale2/repeats:3/real_time",
          "BM_RotationDragSmooth/repeats:3/real_time"}},
        frames_per_second);
}
