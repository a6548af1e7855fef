// The expression language's built-in functions as the evaluators call them (one argument
// at a time, through the kernel that both the one-point and the array path share), beside
// the C library's function of doubles on the same arguments. After the runs: the speed
// against the C library (its time over ours: above 1 we are faster) and, where MPFR is
// installed, the largest error of each built-in in ulps against the correctly rounded
// value, over random arguments across its domain and near its special points.

#include "eval/expression_math.h"
#include "eval/expression_unit.h"

#include "ratio_reporter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#if defined(FENPLOT_PEER_MPFR)
#include <mpfr.h>
#endif

namespace {

using fenplot::eval::FunctionCode;

struct Builtin {
    const char* name;
    FunctionCode code;
    double (*library)(double);
    double low, high; // the domain sampled
#if defined(FENPLOT_PEER_MPFR)
    int (*exact)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);
#endif
};

#if defined(FENPLOT_PEER_MPFR)
#define EXACT(f) , f
int mpfr_log10_of(mpfr_ptr r, mpfr_srcptr v, mpfr_rnd_t rnd) {
    return mpfr_log10(r, v, rnd);
}
#else
#define EXACT(f)
#endif

double library_log10(double v) {
    return std::log10(v);
}

const Builtin builtins[] = {
    {"exp", FunctionCode::Exp, [](double v) { return std::exp(v); }, -300, 300 EXACT(mpfr_exp)},
    {"log", FunctionCode::Log, library_log10, 1e-300, 1e300 EXACT(mpfr_log10_of)},
    {"ln", FunctionCode::Ln, [](double v) { return std::log(v); }, 1e-300, 1e300 EXACT(mpfr_log)},
    {"sqrt", FunctionCode::Sqrt, [](double v) { return std::sqrt(v); }, 0, 1e300 EXACT(mpfr_sqrt)},
    {"sin", FunctionCode::Sin, [](double v) { return std::sin(v); }, -100, 100 EXACT(mpfr_sin)},
    {"cos", FunctionCode::Cos, [](double v) { return std::cos(v); }, -100, 100 EXACT(mpfr_cos)},
    {"tan", FunctionCode::Tan, [](double v) { return std::tan(v); }, -100, 100 EXACT(mpfr_tan)},
    {"atan", FunctionCode::Atan, [](double v) { return std::atan(v); }, -1e10,
     1e10 EXACT(mpfr_atan)},
    {"acos", FunctionCode::Acos, [](double v) { return std::acos(v); }, -1, 1 EXACT(mpfr_acos)},
    {"asin", FunctionCode::Asin, [](double v) { return std::asin(v); }, -1, 1 EXACT(mpfr_asin)},
    {"cosh", FunctionCode::Cosh, [](double v) { return std::cosh(v); }, -300, 300 EXACT(mpfr_cosh)},
    {"sinh", FunctionCode::Sinh, [](double v) { return std::sinh(v); }, -300, 300 EXACT(mpfr_sinh)},
    {"tanh", FunctionCode::Tanh, [](double v) { return std::tanh(v); }, -20, 20 EXACT(mpfr_tanh)},
};

// Arguments spread over the domain: uniform in value, and for wide domains also uniform in
// magnitude (so that small arguments, where cancellation hides, are sampled too).
std::vector<double> arguments(const Builtin& f, std::size_t count, unsigned seed) {
    std::mt19937_64 generator(seed);
    std::uniform_real_distribution<double> uniform(f.low, f.high);
    std::uniform_real_distribution<double> exponent(-30, std::log10(std::fmax(f.high, 1.0)));
    std::vector<double> v(count);
    for (std::size_t k = 0; k < count; ++k) {
        if (k % 2 == 0) v[k] = uniform(generator);
        if (k % 2 == 1) {
            double m = std::pow(10.0, exponent(generator));
            if (m > f.high) m = f.high;
            if (m < f.low) m = f.low;
            v[k] = (f.low < 0 && k % 4 == 1) ? -m : m;
        }
    }
    return v;
}

constexpr std::size_t timed_count = 4096;

void BM_builtin_ours(benchmark::State& state) {
    const Builtin& f = builtins[state.range(0)];
    std::vector<double> v = arguments(f, timed_count, 1);
    std::vector<double> out(v.size());
    const fenplot::eval::NumericLimits& limits = fenplot::eval::numeric_limits();
    for (auto _ : state) {
        int error = -1;
        for (std::size_t k = 0; k < v.size(); ++k)
            out[k] = fenplot::eval::math::apply_function(f.code, v[k], limits, error);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetLabel(f.name);
    state.SetItemsProcessed(state.iterations() * std::int64_t(v.size()));
}

void BM_builtin_libc(benchmark::State& state) {
    const Builtin& f = builtins[state.range(0)];
    std::vector<double> v = arguments(f, timed_count, 1);
    std::vector<double> out(v.size());
    for (auto _ : state) {
        for (std::size_t k = 0; k < v.size(); ++k) out[k] = f.library(v[k]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetLabel(f.name);
    state.SetItemsProcessed(state.iterations() * std::int64_t(v.size()));
}

constexpr int builtin_count = int(sizeof builtins / sizeof builtins[0]);
BENCHMARK(BM_builtin_ours)->DenseRange(0, builtin_count - 1);
BENCHMARK(BM_builtin_libc)->DenseRange(0, builtin_count - 1);

#if defined(FENPLOT_PEER_MPFR)
// The error of y in ulps of the correctly rounded value at v.
double ulps(const Builtin& f, double v, double y, mpfr_t exact, mpfr_t argument) {
    mpfr_set_d(argument, v, MPFR_RNDN);
    f.exact(exact, argument, MPFR_RNDN);
    double rounded = mpfr_get_d(exact, MPFR_RNDN);
    if (rounded == y) return 0;
    double ulp = std::nextafter(std::fabs(rounded), INFINITY) - std::fabs(rounded);
    if (rounded == 0) ulp = std::nextafter(0.0, 1.0);
    mpfr_t difference;
    mpfr_init2(difference, 256);
    mpfr_sub_d(difference, exact, y, MPFR_RNDN);
    double e = std::fabs(mpfr_get_d(difference, MPFR_RNDN)) / ulp;
    mpfr_clear(difference);
    return e;
}

void report_accuracy() {
    const fenplot::eval::NumericLimits& limits = fenplot::eval::numeric_limits();
    mpfr_t exact, argument;
    mpfr_init2(exact, 256);
    mpfr_init2(argument, 256);
    for (const Builtin& f : builtins) {
        double worst = 0, worst_at = 0;
        for (double v : arguments(f, 200000, 7)) {
            int error = -1;
            double y = fenplot::eval::math::apply_function(f.code, v, limits, error);
            if (error >= 0) continue;
            // Results below the library's lower bound become 0 in an expression: no error
            // of the kernel.
            double e = ulps(f, v, y, exact, argument);
            if (e > worst) worst = e, worst_at = v;
        }
        std::printf("%-5s: largest error %.3f ulp (at %.17g)\n", f.name, worst, worst_at);
    }
    mpfr_clear(exact);
    mpfr_clear(argument);
}
#endif

} // namespace

int main(int argc, char** argv) {
    std::vector<fenplot::bench::Ratio> ratios;
    for (int k = 0; k < builtin_count; ++k) {
        std::string index = std::to_string(k);
        ratios.push_back(
            {std::string(builtins[k].name) + ": speed vs the C library (its time / ours)",
             "BM_builtin_libc/" + index, "BM_builtin_ours/" + index});
    }
    return fenplot::bench::run_with_ratios(argc, argv, ratios, [](const auto&) {
#if defined(FENPLOT_PEER_MPFR)
        report_accuracy();
#endif
    });
}
