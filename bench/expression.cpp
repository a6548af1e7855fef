// Expression evaluation as a caller gets it through fenplot_eval.h: "10 * (y - x^2)^2 +
// (1 - x)^2" on the 48 x 58 grid of the contour scene and "sin(1/x + x^2)" at the 128
// points of a curve over x in 1e-3 ... 10, compiled once, each grid or curve evaluated in
// one array call; beside muparser's bulk evaluation of the same points and beside the same
// formulas compiled as C++. Items per second are evaluations per second. After the runs
// the ratios of one run are printed (muparser runs on one thread, as ours does).

#include "ratio_reporter.h"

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
BENCHMARK(BM_Grid_MuparserPointByPoint);
BENCHMARK(BM_Curve_MuparserPointByPoint);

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
BENCHMARK(BM_Grid_Muparser);
BENCHMARK(BM_Curve_Muparser);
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
BENCHMARK(BM_Grid_Native);
BENCHMARK(BM_Curve_Native);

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
    for (std::string w : {"Grid", "Curve"}) {
        const std::string arrays = "BM_" + w + "_Fenplot";
        ratios.push_back({w + ": muparser bulk / fenplot arrays", "BM_" + w + "_Muparser", arrays});
        ratios.push_back({w + ": muparser point by point / fenplot arrays",
                          "BM_" + w + "_MuparserPointByPoint", arrays});
        ratios.push_back({w + ": fenplot point by point / fenplot arrays",
                          "BM_" + w + "_FenplotPointByPoint", arrays});
        ratios.push_back({w + ": fenplot arrays / native", arrays, "BM_" + w + "_Native"});
        ratios.push_back({w + ": muparser / fenplot, compile included",
                          "BM_" + w + "_MuparserCompileIncluded",
                          "BM_" + w + "_FenplotCompileIncluded"});
    }
    return fenplot::bench::run_with_ratios(argc, argv, ratios);
}
