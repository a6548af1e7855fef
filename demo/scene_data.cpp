/*
 * Plain number work on the caller's storage, with no drawing and no state kept between calls. The
 * random generator is passed in, so its seed decides the coin tosses.
 */
#include "scene_data.h"

#include <cmath>
#include <cstddef>

namespace fenshow {

void relax(std::span<double> z, std::span<const std::uint8_t> inside, int nx, int ny, int sweeps) {
    // A grid narrower than 3 has no interior point. Spans too short for the grid also leave z as
    // it was, without a report.
    if (nx < 3 || ny < 3) return;
    const auto n = static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny);
    if (z.size() < n || inside.size() < n) return;
    const auto row = static_cast<std::size_t>(ny);
    for (int sweep = 0; sweep < sweeps; ++sweep)
        for (std::size_t i = 1; i + 1 < static_cast<std::size_t>(nx); ++i)
            for (std::size_t j = 1; j + 1 < row; ++j) {
                // With ny = 26, point (1, 1) is element 27 and its neighbours are 53, 1, 26 and
                // 28.
                const std::size_t k = i * row + j;
                if (inside[k]) z[k] = (z[k + row] + z[k - row] + z[k - 1] + z[k + 1]) / 4;
            }
}

void toss_coins(std::span<double> counts, int tosses, int samples, std::mt19937& random) {
    for (double& count : counts) count = 0;
    std::uniform_int_distribution<int> coin(0, 1);
    for (int sample = 0; sample < samples; ++sample) {
        int heads = 0;
        for (int toss = 0; toss < tosses; ++toss) heads += coin(random);
        // A sample with more heads than counts has room for is left out, not written past the end.
        if (static_cast<std::size_t>(heads) < counts.size()) counts[heads] += 1;
    }
}

// sin(x + iy) = sin x cosh y + i cos x sinh y, with cosh and sinh spelt out.
std::complex<double> julia_map(std::complex<double> z) {
    const double ey = std::exp(z.imag());
    const double e_y = std::exp(-z.imag());
    const std::complex<double> sine(std::sin(z.real()) * (ey + e_y) / 2,
                                    std::cos(z.real()) * (ey - e_y) / 2);
    return std::complex<double>(1.0, 0.4) * sine;
}

int escape_steps(std::complex<double> z, int limit) {
    int steps = 0;
    // std::norm is the squared modulus, so the loop runs while |z| is at most 20. A start outside
    // that circle gives 0 steps.
    while (std::norm(z) <= 400 && steps < limit) {
        z = julia_map(z);
        ++steps;
    }
    return steps;
}

} // namespace fenshow
