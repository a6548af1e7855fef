// The data the VzDraw scenes compute before they plot it.

#include "scene_data.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace fenshow {
namespace {

// A 3 by 4 grid (rows of 4) of z = 10 i^2 + j, not harmonic, so one sweep moves the two
// interior points; worked out by hand, the second using the first's new value.
TEST(Relax, OneSweepUsesRowsOfTheSecondSizeAndNewValuesAtOnce) {
    constexpr int nx = 3, ny = 4;
    std::vector<double> z(nx * ny);
    std::vector<std::uint8_t> inside(nx * ny, 0);
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j) z[i * ny + j] = 10.0 * i * i + j;
    inside[1 * ny + 1] = inside[1 * ny + 2] = 1;
    inside[0] = 1; // on the edge: never visited
    const std::vector<double> start = z;
    relax(z, inside, nx, ny, 1);
    EXPECT_DOUBLE_EQ(z[1 * ny + 1], (41 + 1 + 10 + 12) / 4.0);
    EXPECT_DOUBLE_EQ(z[1 * ny + 2], (42 + 2 + 16 + 13) / 4.0);
    for (int k = 0; k < nx * ny; ++k) {
        if (k == 1 * ny + 1 || k == 1 * ny + 2) continue;
        EXPECT_EQ(z[k], start[k]) << k;
    }
}

// Points not marked inside keep their values; the rest settle between the boundary's extremes.
TEST(Relax, UnmarkedPointsAreBoundaryAndTheRestSettleBetweenIt) {
    constexpr int nx = 9, ny = 7;
    std::vector<double> z(nx * ny, 0.0);
    std::vector<std::uint8_t> inside(nx * ny, 0);
    for (int i = 1; i + 1 < nx; ++i)
        for (int j = 1; j + 1 < ny; ++j) inside[i * ny + j] = 1;
    for (int j = 0; j < ny; ++j) z[(nx - 1) * ny + j] = 3.0; // the last row is warm
    inside[4 * ny + 3] = 0;
    z[4 * ny + 3] = -2.0; // a cold point in the middle
    relax(z, inside, nx, ny, 500);
    EXPECT_EQ(z[4 * ny + 3], -2.0);
    for (int i = 1; i + 1 < nx; ++i)
        for (int j = 1; j + 1 < ny; ++j) {
            const double v = z[i * ny + j];
            EXPECT_GE(v, -2.0);
            EXPECT_LE(v, 3.0);
            if (!inside[i * ny + j]) continue;
            const double mean = (z[(i + 1) * ny + j] + z[(i - 1) * ny + j] + z[i * ny + j - 1] +
                                 z[i * ny + j + 1]) /
                                4;
            EXPECT_NEAR(v, mean, 1e-9) << i << "," << j;
        }
    // Too small a grid or a short block: nothing happens.
    std::vector<double> small(4, 1.0);
    relax(small, std::vector<std::uint8_t>(4, 1), 2, 2, 10);
    relax(small, std::vector<std::uint8_t>(4, 1), 4, 4, 10);
    EXPECT_EQ(small, std::vector<double>(4, 1.0));
}

TEST(TossCoins, EverySampleCountedOnceAndTheSeedDecides) {
    std::mt19937 first(7), second(7), third(8);
    std::vector<double> a(21, 99.0), b(21), c(21);
    toss_coins(a, 20, 500, first);
    toss_coins(b, 20, 500, second);
    toss_coins(c, 20, 500, third);
    EXPECT_EQ(std::accumulate(a.begin(), a.end(), 0.0), 500.0);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    double mean = 0;
    for (int h = 0; h <= 20; ++h) mean += h * a[h] / 500;
    EXPECT_NEAR(mean, 10.0, 0.5);
}

TEST(EscapeSteps, FixedPointRunsToTheLimitAndFarPointsEscapeAtOnce) {
    EXPECT_EQ(escape_steps({0.0, 0.0}, 25), 25); // S(0) = 0
    EXPECT_EQ(escape_steps({21.0, 0.0}, 25), 0);
    const std::complex<double> z(0.7, -1.3);
    const std::complex<double> want = std::complex<double>(1.0, 0.4) * std::sin(z);
    EXPECT_NEAR(std::abs(julia_map(z) - want), 0.0, 1e-14);
    // From 3 + 2i the orbit passes |z|^2 = 400 within a few steps.
    const int steps = escape_steps({3.0, 2.0}, 25);
    EXPECT_GT(steps, 0);
    EXPECT_LT(steps, 25);
}

} // namespace
} // namespace fenshow
