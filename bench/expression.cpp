// Expression evaluation as the plots use it: "10 * (y - x^2)^2 + (1 - x)^2" on the 48 x 58
// grid of the contour scene and "sin(1/x + x^2)" at the 128 points of a curve, each with
// and without its one compilation, beside muparser doing the same work and beside the
// same formulas compiled as C++. Items per second are evaluations per second; compare
// the fenplot and muparser rows of one run.

#include "eval/expression.h"
#include "core/last_error.h"
#include "eval/expression_unit.h"

#include <benchmark/benchmark.h>

#include <cmath>

#ifdef FENPLOT_PEER_MUPARSER
#include <muParser.h>
#endif

namespace {

using namespace fenplot;

constexpr const char* grid_text = "10 * (y - x^2)^2 + (1 - x)^2";
constexpr const char* curve_text = "sin(1/x + x^2)";
constexpr int grid_nx = 48;
constexpr int grid_ny = 58;
constexpr int curve_n = 128;

double grid_x(int i) {
    return -2.0 + 4.0 * i / (grid_nx - 1);
}
double grid_y(int j) {
    return -1.0 + 4.0 * j / (grid_ny - 1);
}
double curve_x(int i) {
    return 0.1 + 4.9 * i / (curve_n - 1);
}

void start_unit() {
    static bool started = false;
    if (started) return;
    started = true;
    eval::expression_unit_startup();
    eval::enter_builtin_names();
}

double fenplot_grid() {
    double sum = 0;
    for (int i = 0; i < grid_nx; ++i) {
        for (int j = 0; j < grid_ny; ++j) sum += eval::EvaluateAtXY(grid_x(i), grid_y(j));
    }
    return sum;
}

double fenplot_curve() {
    double sum = 0;
    for (int i = 0; i < curve_n; ++i) sum += eval::EvaluateAtX(curve_x(i));
    return sum;
}

void BM_Grid_Fenplot_CompileIncluded(benchmark::State& state) {
    start_unit();
    for (auto _ : state) {
        core::ClearError();
        eval::CompileCurrentExpression(nullptr, grid_text, "x", "y", "");
        benchmark::DoNotOptimize(fenplot_grid());
    }
    state.SetItemsProcessed(state.iterations() * grid_nx * grid_ny);
}

// A failed compilation would time the no-expression path; say so instead.
bool compiled(benchmark::State& state) {
    if (eval::current_expression()) return true;
    state.SkipWithError("the expression did not compile");
    return false;
}

void BM_Grid_Fenplot_CompileExcluded(benchmark::State& state) {
    start_unit();
    eval::CompileCurrentExpression(nullptr, grid_text, "x", "y", "");
    if (!compiled(state)) return;
    for (auto _ : state) benchmark::DoNotOptimize(fenplot_grid());
    state.SetItemsProcessed(state.iterations() * grid_nx * grid_ny);
}

void BM_Curve_Fenplot_CompileIncluded(benchmark::State& state) {
    start_unit();
    for (auto _ : state) {
        core::ClearError();
        eval::CompileCurrentExpression(nullptr, curve_text, "x", "", "");
        benchmark::DoNotOptimize(fenplot_curve());
    }
    state.SetItemsProcessed(state.iterations() * curve_n);
}

void BM_Curve_Fenplot_CompileExcluded(benchmark::State& state) {
    start_unit();
    eval::CompileCurrentExpression(nullptr, curve_text, "x", "", "");
    if (!compiled(state)) return;
    for (auto _ : state) benchmark::DoNotOptimize(fenplot_curve());
    state.SetItemsProcessed(state.iterations() * curve_n);
}

BENCHMARK(BM_Grid_Fenplot_CompileIncluded);
BENCHMARK(BM_Grid_Fenplot_CompileExcluded);
BENCHMARK(BM_Curve_Fenplot_CompileIncluded);
BENCHMARK(BM_Curve_Fenplot_CompileExcluded);

#ifdef FENPLOT_PEER_MUPARSER

double peer_grid(mu::Parser& parser, double& x, double& y) {
    double sum = 0;
    for (int i = 0; i < grid_nx; ++i) {
        for (int j = 0; j < grid_ny; ++j) {
            x = grid_x(i);
            y = grid_y(j);
            sum += parser.Eval();
        }
    }
    return sum;
}

double peer_curve(mu::Parser& parser, double& x) {
    double sum = 0;
    for (int i = 0; i < curve_n; ++i) {
        x = curve_x(i);
        sum += parser.Eval();
    }
    return sum;
}

void BM_Grid_Muparser_CompileIncluded(benchmark::State& state) {
    double x = 0, y = 0;
    for (auto _ : state) {
        mu::Parser parser;
        parser.DefineVar("x", &x);
        parser.DefineVar("y", &y);
        parser.SetExpr(grid_text);
        benchmark::DoNotOptimize(peer_grid(parser, x, y));
    }
    state.SetItemsProcessed(state.iterations() * grid_nx * grid_ny);
}

void BM_Grid_Muparser_CompileExcluded(benchmark::State& state) {
    double x = 0, y = 0;
    mu::Parser parser;
    parser.DefineVar("x", &x);
    parser.DefineVar("y", &y);
    parser.SetExpr(grid_text);
    parser.Eval(); // muparser compiles its byte code at the first evaluation
    for (auto _ : state) benchmark::DoNotOptimize(peer_grid(parser, x, y));
    state.SetItemsProcessed(state.iterations() * grid_nx * grid_ny);
}

void BM_Curve_Muparser_CompileIncluded(benchmark::State& state) {
    double x = 0;
    for (auto _ : state) {
        mu::Parser parser;
        parser.DefineVar("x", &x);
        parser.SetExpr(curve_text);
        benchmark::DoNotOptimize(peer_curve(parser, x));
    }
    state.SetItemsProcessed(state.iterations() * curve_n);
}

void BM_Curve_Muparser_CompileExcluded(benchmark::State& state) {
    double x = 0;
    mu::Parser parser;
    parser.DefineVar("x", &x);
    parser.SetExpr(curve_text);
    parser.Eval();
    for (auto _ : state) benchmark::DoNotOptimize(peer_curve(parser, x));
    state.SetItemsProcessed(state.iterations() * curve_n);
}

BENCHMARK(BM_Grid_Muparser_CompileIncluded);
BENCHMARK(BM_Grid_Muparser_CompileExcluded);
BENCHMARK(BM_Curve_Muparser_CompileIncluded);
BENCHMARK(BM_Curve_Muparser_CompileExcluded);

#endif

// The same formulas compiled as C++: the floor no interpreter reaches.
void BM_Grid_Native(benchmark::State& state) {
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < grid_nx; ++i) {
            for (int j = 0; j < grid_ny; ++j) {
                double x = grid_x(i);
                double y = grid_y(j);
                double a = y - x * x;
                sum += 10 * a * a + (1 - x) * (1 - x);
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * grid_nx * grid_ny);
}

void BM_Curve_Native(benchmark::State& state) {
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < curve_n; ++i) {
            double x = curve_x(i);
            sum += std::sin(1 / x + x * x);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * curve_n);
}

BENCHMARK(BM_Grid_Native);
BENCHMARK(BM_Curve_Native);

} // namespace
