// Expression evaluation as a caller gets it through fenplot_eval.h: "10 * (y - x^2)^2 +
// (1 - x)^2" on the 48 x 58 grid of the contour scene, "sin(1/x + x^2)" at the 128
// points of a curve over x in 1e-3 ... 10 and the hidden-line surface scene's |sin(x + iy)|
// (four exp a point) on its 32 x 32 grid, compiled once, each grid or curve evaluated in
// one array call; beside muparser's bulk evaluation of the same points and beside the same
// formulas compiled as C++. Items per second are evaluations per second. After the runs
// the ratios of one run are printed (muparser runs on one thread, as ours does). The
// samplers behind VZSAMPLEFUNCTION2 and VZDRAWSURFACE ("Sampler") run on the same grids,
// and the C++ formulas also one point per call ("NativePointByPoint").

#include "ratio_reporter.h"

#include <fenplot.h>
#include <fenplot_eval.h>

#include "exports/startup.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#ifdef FENPLOT_PEER_MUPARSER
#include <muParser.h>
#endif
#ifdef FENPLOT_PEER_OPENMP
#include <omp.h>
#endif

namespace {

constexpr const char* grid_text = "10 * (y - x^2)^2 + (1 - x)^2";
constexpr const char* curve_text = "sin(1/x + x^2)";
constexpr int grid_nx = 48;
constexpr int grid_ny = 58;
constexpr int curve_n = 128;
constexpr const char* surface_text =
    "sqrt( (sin(x) * (exp(y) + exp(-y)) / 2)^2 + (cos(x) * (exp(y) - exp(-y)) / 2)^2)";
constexpr int surface_n = 32;
constexpr double surface_pi = 3.14159265358979323846;

// The points, as arrays: the grid row by row, the curve from 1e-3 to 10.
struct Points {
    std::vector<double> x, y;
};

const Points& grid_points() {
    static const Points points = [] {
        Points p;
        for (int i = 0; i < grid_nx; ++i) {
            for (int j = 0; j < grid_ny; ++j) {
                p.x.push_back(-2.0 + 4.0 * i / (grid_nx - 1));
                p.y.push_back(-1.0 + 4.0 * j / (grid_ny - 1));
            }
        }
        return p;
    }();
    return points;
}

const Points& curve_points() {
    static const Points points = [] {
        Points p;
        for (int i = 0; i < curve_n; ++i) p.x.push_back(1e-3 + (10 - 1e-3) * i / (curve_n - 1));
        p.y.assign(p.x.size(), 0);
        return p;
    }();
    return points;
}

// The surface's grid as the sampler makes it: x over [-pi, pi] row by row, y over [-1, 1].
const Points& surface_points() {
    static const Points points = [] {
        Points p;
        for (int i = 0; i < surface_n; ++i) {
            for (int j = 0; j < surface_n; ++j) {
                p.x.push_back(-surface_pi + 2 * surface_pi * i / (surface_n - 1));
                p.y.push_back(-1.0 + 2.0 * j / (surface_n - 1));
            }
        }
        return p;
    }();
    return points;
}

void start_library() {
    fenplot::exports::startup();
}

fenplot_expr* compile(const char* text, benchmark::State& state) {
    int code = 0;
    fenplot_expr* expr = fenplot_expr_compile(nullptr, text, "x", "y", nullptr, &code);
    if (!expr)
        state.SkipWithError(("the expression did not compile: " + std::to_string(code)).c_str());
    return expr;
}

void run_fenplot(benchmark::State& state, const char* text, const Points& points) {
    start_library();
    fenplot_expr* expr = compile(text, state);
    if (!expr) return;
    const ptrdiff_t n = ptrdiff_t(points.x.size());
    std::vector<double> results(points.x.size());
    std::vector<int16_t> status(points.x.size());
    for (auto _ : state) {
        fenplot_expr_eval_xy(expr, points.x.data(), points.y.data(), n, results.data(),
                             status.data());
        benchmark::DoNotOptimize(results.data());
        benchmark::ClobberMemory();
    }
    fenplot_expr_free(expr);
    state.SetItemsProcessed(state.iterations() * n);
}

// One point per call, for comparison with the array call.
void run_fenplot_points(benchmark::State& state, const char* text, const Points& points) {
    start_library();
    fenplot_expr* expr = compile(text, state);
    if (!expr) return;
    std::vector<double> results(points.x.size());
    for (auto _ : state) {
        for (std::size_t k = 0; k < points.x.size(); ++k)
            fenplot_expr_eval(expr, points.x[k], points.y[k], 0, &results[k]);
        benchmark::DoNotOptimize(results.data());
        benchmark::ClobberMemory();
    }
    fenplot_expr_free(expr);
    state.SetItemsProcessed(state.iterations() * std::int64_t(points.x.size()));
}

void run_fenplot_compile_included(benchmark::State& state, const char* text, const Points& points) {
    start_library();
    const ptrdiff_t n = ptrdiff_t(points.x.size());
    std::vector<double> results(points.x.size());
    std::vector<int16_t> status(points.x.size());
    for (auto _ : state) {
        fenplot_expr* expr = fenplot_expr_compile(nullptr, text, "x", "y", nullptr, nullptr);
        fenplot_expr_eval_xy(expr, points.x.data(), points.y.data(), n, results.data(),
                             status.data());
        fenplot_expr_free(expr);
        benchmark::DoNotOptimize(results.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_Grid_Fenplot(benchmark::State& state) {
    run_fenplot(state, grid_text, grid_points());
}
void BM_Curve_Fenplot(benchmark::State& state) {
    run_fenplot(state, curve_text, curve_points());
}
void BM_Grid_FenplotPointByPoint(benchmark::State& state) {
    run_fenplot_points(state, grid_text, grid_points());
}
void BM_Curve_FenplotPointByPoint(benchmark::State& state) {
    run_fenplot_points(state, curve_text, curve_points());
}
void BM_Surface_Fenplot(benchmark::State& state) {
    run_fenplot(state, surface_text, surface_points());
}
void BM_Surface_FenplotPointByPoint(benchmark::State& state) {
    run_fenplot_points(state, surface_text, surface_points());
}
void BM_Surface_FenplotCompileIncluded(benchmark::State& state) {
    run_fenplot_compile_included(state, surface_text, surface_points());
}

// VZSAMPLEFUNCTION2 over a grid: compile, sample, results into the library's arrays.
void run_sampler(benchmark::State& state, const char* text, double x0, double x1, double y0,
                 double y1, int nx, int ny) {
    start_library();
    VZARRAY x = VZNEWARRAY1(int16_t(nx)), y = VZNEWARRAY1(int16_t(ny));
    VZARRAY v = VZNEWARRAY2(int16_t(nx), int16_t(ny));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            VZSAMPLEFUNCTION2(text, "x", "y", x0, x1, y0, y1, x, y, v, int16_t(nx), int16_t(ny)));
    VZDISPOSEARRAY(x);
    VZDISPOSEARRAY(y);
    VZDISPOSEARRAY(v);
    state.SetItemsProcessed(state.iterations() * std::int64_t(nx) * ny);
}
void BM_Grid_Sampler(benchmark::State& state) {
    run_sampler(state, grid_text, -2, 2, -1, 3, grid_nx, grid_ny);
}
void BM_Surface_Sampler(benchmark::State& state) {
    run_sampler(state, surface_text, -surface_pi, surface_pi, -1, 1, surface_n, surface_n);
}

void BM_Grid_FenplotCompileIncluded(benchmark::State& state) {
    run_fenplot_compile_included(state, grid_text, grid_points());
}
void BM_Curve_FenplotCompileIncluded(benchmark::State& state) {
    run_fenplot_compile_included(state, curve_text, curve_points());
}
BENCHMARK(BM_Grid_Fenplot);
BENCHMARK(BM_Curve_Fenplot);
BENCHMARK(BM_Grid_FenplotPointByPoint);
BENCHMARK(BM_Curve_FenplotPointByPoint);
BENCHMARK(BM_Grid_FenplotCompileIncluded);
BENCHMARK(BM_Curve_FenplotCompileIncluded);
BENCHMARK(BM_Surface_Fenplot);
BENCHMARK(BM_Surface_FenplotPointByPoint);
BENCHMARK(BM_Surface_FenplotCompileIncluded);
BENCHMARK(BM_Grid_Sampler);
BENCHMARK(BM_Surface_Sampler);

#ifdef FENPLOT_PEER_MUPARSER

// muparser's bulk mode: the variables are the arrays, one Eval call fills the results.
void run_muparser(benchmark::State& state, const char* text, const Points& points) {
    std::vector<double> x = points.x, y = points.y;
    std::vector<double> results(x.size());
    const int n = int(x.size());
    mu::Parser parser;
    parser.DefineVar("x", x.data());
    parser.DefineVar("y", y.data());
    parser.SetExpr(text);
    parser.Eval(results.data(), n); // muparser builds its byte code at the first evaluation
    for (auto _ : state) {
        parser.Eval(results.data(), n);
        benchmark::DoNotOptimize(results.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void run_muparser_compile_included(benchmark::State& state, const char* text,
                                   const Points& points) {
    std::vector<double> x = points.x, y = points.y;
    std::vector<double> results(x.size());
    const int n = int(x.size());
    for (auto _ : state) {
        mu::Parser parser;
        parser.DefineVar("x", x.data());
        parser.DefineVar("y", y.data());
        parser.SetExpr(text);
        parser.Eval(results.data(), n);
        benchmark::DoNotOptimize(results.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// muparser one point per Eval call (its byte code for single values), for comparison.
void run_muparser_points(benchmark::State& state, const char* text, const Points& points) {
    double x = 0, y = 0;
    std::vector<double> results(points.x.size());
    mu::Parser parser;
    parser.DefineVar("x", &x);
    parser.DefineVar("y", &y);
    parser.SetExpr(text);
    parser.Eval();
    for (auto _ : state) {
        for (std::size_t k = 0; k < points.x.size(); ++k) {
            x = points.x[k];
            y = points.y[k];
            results[k] = parser.Eval();
        }
        benchmark::DoNotOptimize(results.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(points.x.size()));
}

void BM_Grid_MuparserPointByPoint(benchmark::State& state) {
    run_muparser_points(state, grid_text, grid_points());
}
void BM_Curve_MuparserPointByPoint(benchmark::State& state) {
    run_muparser_points(state, curve_text, curve_points());
}
void BM_Surface_MuparserPointByPoint(benchmark::State& state) {
    run_muparser_points(state, surface_text, surface_points());
}
BENCHMARK(BM_Grid_MuparserPointByPoint);
BENCHMARK(BM_Curve_MuparserPointByPoint);
BENCHMARK(BM_Surface_MuparserPointByPoint);

void BM_Grid_Muparser(benchmark::State& state) {
    run_muparser(state, grid_text, grid_points());
}
void BM_Curve_Muparser(benchmark::State& state) {
    run_muparser(state, curve_text, curve_points());
}
void BM_Grid_MuparserCompileIncluded(benchmark::State& state) {
    run_muparser_compile_included(state, grid_text, grid_points());
}
void BM_Curve_MuparserCompileIncluded(benchmark::State& state) {
    run_muparser_compile_included(state, curve_text, curve_points());
}
void BM_Surface_Muparser(benchmark::State& state) {
    run_muparser(state, surface_text, surface_points());
}
void BM_Surface_MuparserCompileIncluded(benchmark::State& state) {
    run_muparser_compile_included(state, surface_text, surface_points());
}
BENCHMARK(BM_Grid_Muparser);
BENCHMARK(BM_Curve_Muparser);
BENCHMARK(BM_Surface_Muparser);
BENCHMARK(BM_Surface_MuparserCompileIncluded);
BENCHMARK(BM_Grid_MuparserCompileIncluded);
BENCHMARK(BM_Curve_MuparserCompileIncluded);

#endif

// The same formulas compiled as C++ over the same arrays: the floor no interpreter reaches.
void BM_Grid_Native(benchmark::State& state) {
    const Points& points = grid_points();
    std::vector<double> results(points.x.size());
    for (auto _ : state) {
        for (std::size_t k = 0; k < points.x.size(); ++k) {
            double x = points.x[k];
            double a = points.y[k] - x * x;
            results[k] = 10 * a * a + (1 - x) * (1 - x);
        }
        benchmark::DoNotOptimize(results.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(points.x.size()));
}

void BM_Curve_Native(benchmark::State& state) {
    const Points& points = curve_points();
    std::vector<double> results(points.x.size());
    for (auto _ : state) {
        for (std::size_t k = 0; k < points.x.size(); ++k) {
            double x = points.x[k];
            results[k] = std::sin(1 / x + x * x);
        }
        benchmark::DoNotOptimize(results.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(points.x.size()));
}
void BM_Surface_Native(benchmark::State& state) {
    const Points& points = surface_points();
    std::vector<double> results(points.x.size());
    for (auto _ : state) {
        for (std::size_t k = 0; k < points.x.size(); ++k) {
            double x = points.x[k], y = points.y[k];
            double a = std::sin(x) * (std::exp(y) + std::exp(-y)) / 2;
            double b = std::cos(x) * (std::exp(y) - std::exp(-y)) / 2;
            results[k] = std::sqrt(a * a + b * b);
        }
        benchmark::DoNotOptimize(results.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(points.x.size()));
}
BENCHMARK(BM_Grid_Native);
BENCHMARK(BM_Curve_Native);
BENCHMARK(BM_Surface_Native);

// The formulas compiled as C++ behind a call of fenplot_expr_eval's shape, one point per
// call: what any entry that takes one point per call costs at the least (the call, the
// arguments, the result through a pointer, no vectors across points).
using PointFunction = int (*)(void*, double, double, double, double*);
[[gnu::noinline]] int grid_point(void*, double x, double y, double, double* result) {
    double a = y - x * x;
    *result = 10 * a * a + (1 - x) * (1 - x);
    return 0;
}
[[gnu::noinline]] int surface_point(void*, double x, double y, double, double* result) {
    double a = std::sin(x) * (std::exp(y) + std::exp(-y)) / 2;
    double b = std::cos(x) * (std::exp(y) - std::exp(-y)) / 2;
    *result = std::sqrt(a * a + b * b);
    return 0;
}
void run_native_points(benchmark::State& state, PointFunction f, const Points& points) {
    std::vector<double> results(points.x.size());
    // Through a pointer the compiler cannot see into, as a library's entry is called.
    PointFunction volatile call = f;
    for (auto _ : state) {
        PointFunction g = call;
        for (std::size_t k = 0; k < points.x.size(); ++k)
            g(nullptr, points.x[k], points.y[k], 0, &results[k]);
        benchmark::DoNotOptimize(results.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(points.x.size()));
}
void BM_Grid_NativePointByPoint(benchmark::State& state) {
    run_native_points(state, grid_point, grid_points());
}
void BM_Surface_NativePointByPoint(benchmark::State& state) {
    run_native_points(state, surface_point, surface_points());
}
BENCHMARK(BM_Grid_NativePointByPoint);
BENCHMARK(BM_Surface_NativePointByPoint);

} // namespace

int main(int argc, char** argv) {
#ifdef FENPLOT_PEER_OPENMP
    // muparser's bulk mode spreads over threads when it is built with OpenMP; ours runs on
    // one, so the peer does too.
    omp_set_num_threads(1);
#endif
    // Speed-ups: the other's time over fenplot's array call (above 1: fenplot is faster),
    // and fenplot's array call over native C++.
    std::vector<fenplot::bench::Ratio> ratios;
    for (std::string w : {"Grid", "Curve", "Surface"}) {
        const std::string arrays = "BM_" + w + "_Fenplot";
        ratios.push_back({w + ": muparser bulk / fenplot arrays", "BM_" + w + "_Muparser", arrays});
        ratios.push_back({w + ": muparser point by point / fenplot arrays",
                          "BM_" + w + "_MuparserPointByPoint", arrays});
        ratios.push_back({w + ": fenplot point by point / fenplot arrays",
                          "BM_" + w + "_FenplotPointByPoint", arrays});
        ratios.push_back({w + ": fenplot arrays / native", arrays, "BM_" + w + "_Native"});
        ratios.push_back({w + ": native / fenplot arrays (above 0.5: the target)",
                          "BM_" + w + "_Native", arrays});
        ratios.push_back({w + ": native / fenplot point by point (above 0.3: the target)",
                          "BM_" + w + "_Native", "BM_" + w + "_FenplotPointByPoint"});
        ratios.push_back({w + ": native one point a call / fenplot point by point",
                          "BM_" + w + "_NativePointByPoint", "BM_" + w + "_FenplotPointByPoint"});
        ratios.push_back(
            {w + ": native / native one point a call (the most any per-point call reaches)",
             "BM_" + w + "_Native", "BM_" + w + "_NativePointByPoint"});
        ratios.push_back({w + ": fenplot sampler / fenplot arrays (1: as fast)",
                          "BM_" + w + "_Sampler", arrays});
        ratios.push_back({w + ": muparser / fenplot, compile included",
                          "BM_" + w + "_MuparserCompileIncluded",
                          "BM_" + w + "_FenplotCompileIncluded"});
    }
    return fenplot::bench::run_with_ratios(argc, argv, ratios);
}
