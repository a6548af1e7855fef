// The Fourier transform at 2^10, 2^12, 2^16 and 2^20 points beside FFTW (estimate and
// measure modes, in place). Each iteration copies the same random input into the buffer
// and transforms it, for both. After the runs the speed against FFTW (FFTW's time over
// ours: above 1 we are faster) is printed for each size, then the largest error of each
// transform as a fraction of the largest |Z_k|, against a transform in long double with
// rotations from sincosl (run with --benchmark_repetitions=5 or so on a busy machine: the
// ratio takes the fastest run). FFTW's buffer comes from fftw_malloc (aligned for its
// vectors); ours is a std::vector, as a caller's array would be (malloc aligns to 16 bytes,
// often 16 bytes past a 32-byte boundary).

#include "numerics/fft.h"

#include "ratio_reporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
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
BENCHMARK(BM_fft_ours)->Arg(10)->Arg(12)->Arg(16)->Arg(20);

#if defined(FENPLOT_PEER_FFTW)
void run_fftw(benchmark::State& state, unsigned flags) {
    int m = int(state.range(0));
    int n = 1 << m;
    std::vector<double> input = random_input(m);
    auto* data = static_cast<fftw_complex*>(fftw_malloc(sizeof(fftw_complex) * std::size_t(n)));
    fftw_plan plan = fftw_plan_dft_1d(n, data, data, FFTW_BACKWARD, flags);
    for (auto _ : state) {
        std::memcpy(data, input.data(), input.size() * sizeof(double));
        fftw_execute(plan);
        benchmark::DoNotOptimize(data);
        benchmark::ClobberMemory();
    }
    fftw_destroy_plan(plan);
    fftw_free(data);
}
void BM_fft_fftw_estimate(benchmark::State& state) {
    run_fftw(state, FFTW_ESTIMATE);
}
void BM_fft_fftw_measure(benchmark::State& state) {
    run_fftw(state, FFTW_MEASURE);
}
BENCHMARK(BM_fft_fftw_estimate)->Arg(10)->Arg(12)->Arg(16)->Arg(20);
BENCHMARK(BM_fft_fftw_measure)->Arg(10)->Arg(12)->Arg(16)->Arg(20);

// The reference: radix 2 in long double, each rotation from sincosl of its own angle.
std::vector<long double> reference_transform(const std::vector<double>& input, int m) {
    std::size_t n = std::size_t(1) << m;
    std::vector<long double> z(input.begin(), input.end());
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) {
            std::swap(z[2 * i], z[2 * j]);
            std::swap(z[2 * i + 1], z[2 * j + 1]);
        }
    }
    const long double pi = 3.141592653589793238462643383279502884L;
    for (std::size_t s = 1; s < n; s *= 2) {
        for (std::size_t q = 0; q < s; ++q) {
            long double wr = std::cos(pi * (long double)q / (long double)s);
            long double wi = std::sin(pi * (long double)q / (long double)s);
            for (std::size_t i = q; i < n; i += 2 * s) {
                long double vr = z[2 * (i + s)], vi = z[2 * (i + s) + 1];
                long double tr = wr * vr - wi * vi, ti = wi * vr + wr * vi;
                z[2 * (i + s)] = z[2 * i] - tr;
                z[2 * (i + s) + 1] = z[2 * i + 1] - ti;
                z[2 * i] += tr;
                z[2 * i + 1] += ti;
            }
        }
    }
    return z;
}

double relative_error(const std::vector<long double>& exact, const double* z, std::size_t n) {
    long double largest = 0, worst = 0;
    for (std::size_t k = 0; k < n; ++k) {
        largest = std::max(largest, std::hypot(exact[2 * k], exact[2 * k + 1]));
        worst =
            std::max(worst, std::hypot(exact[2 * k] - z[2 * k], exact[2 * k + 1] - z[2 * k + 1]));
    }
    return double(worst / largest);
}

void report_errors() {
    for (int m : {10, 12, 16, 20}) {
        std::size_t n = std::size_t(1) << m;
        std::vector<double> input = random_input(m);
        std::vector<long double> exact = reference_transform(input, m);
        std::vector<double> ours = input;
        fenplot::numerics::fft(ours.data(), m, 1);
        auto* peer = static_cast<fftw_complex*>(fftw_malloc(sizeof(fftw_complex) * n));
        fftw_plan plan = fftw_plan_dft_1d(int(n), peer, peer, FFTW_BACKWARD, FFTW_ESTIMATE);
        std::memcpy(peer, input.data(), input.size() * sizeof(double));
        fftw_execute(plan);
        double ours_error = relative_error(exact, ours.data(), n);
        double peer_error = relative_error(exact, reinterpret_cast<double*>(peer), n);
        std::printf("N = 2^%d: error of max |Z|: ours %.2e, FFTW %.2e (ours / FFTW = %.2f)\n", m,
                    ours_error, peer_error, ours_error / peer_error);
        fftw_destroy_plan(plan);
        fftw_free(peer);
    }
}
#endif

} // namespace

int main(int argc, char** argv) {
    std::vector<fenplot::bench::Ratio> ratios;
    for (const char* m : {"10", "12", "16", "20"}) {
        for (const char* mode : {"estimate", "measure"})
            ratios.push_back(
                {std::string("N = 2^") + m + ": speed vs FFTW " + mode + " (FFTW time / ours)",
                 std::string("BM_fft_fftw_") + mode + "/" + m, std::string("BM_fft_ours/") + m});
    }
    return fenplot::bench::run_with_ratios(argc, argv, ratios, [](const auto&) {
#if defined(FENPLOT_PEER_FFTW)
        report_errors();
#endif
    });
}
