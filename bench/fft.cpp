// The Fourier transform at 2^10, 2^12 and 2^16 points beside FFTW (estimate mode, in place).
// Each iteration copies the same random input into the buffer and transforms it, for both.
// After the runs the ratio of our time to FFTW's is printed for each size (run with
// --benchmark_repetitions=5 or so on a busy machine: the ratio takes the fastest run).

#include "numerics/fft.h"

#include "ratio_reporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#if defined(FENPLOT_PEER_FFTW)
#include <fftw3.h>
#endif

namespace {

std::vector<double> random_input(int m) {
    std::mt19937_64 generator(42);
    std::uniform_real_distribution<double> uniform(-1, 1);
    std::vector<double> data(std::size_t(2) << m);
    for (double& value : data) value = uniform(generator);
    return data;
}

void BM_fft_ours(benchmark::State& state) {
    int m = int(state.range(0));
    std::vector<double> input = random_input(m);
    std::vector<double> data(input.size());
    for (auto _ : state) {
        std::memcpy(data.data(), input.data(), input.size() * sizeof(double));
        fenplot::numerics::fft(data.data(), m, 1);
        benchmark::DoNotOptimize(data.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_fft_ours)->Arg(10)->Arg(12)->Arg(16);

#if defined(FENPLOT_PEER_FFTW)
void BM_fft_fftw(benchmark::State& state) {
    int m = int(state.range(0));
    int n = 1 << m;
    std::vector<double> input = random_input(m);
    auto* data = static_cast<fftw_complex*>(fftw_malloc(sizeof(fftw_complex) * std::size_t(n)));
    fftw_plan plan = fftw_plan_dft_1d(n, data, data, FFTW_BACKWARD, FFTW_ESTIMATE);
    for (auto _ : state) {
        std::memcpy(data, input.data(), input.size() * sizeof(double));
        fftw_execute(plan);
        benchmark::DoNotOptimize(data);
        benchmark::ClobberMemory();
    }
    fftw_destroy_plan(plan);
    fftw_free(data);
}
BENCHMARK(BM_fft_fftw)->Arg(10)->Arg(12)->Arg(16);
#endif

} // namespace

int main(int argc, char** argv) {
    std::vector<fenplot::bench::Ratio> ratios;
    for (const char* m : {"10", "12", "16"})
        ratios.push_back({std::string("N = 2^") + m + ": ours / FFTW estimate",
                          std::string("BM_fft_ours/") + m, std::string("BM_fft_fftw/") + m});
    return fenplot::bench::run_with_ratios(argc, argv, ratios);
}
