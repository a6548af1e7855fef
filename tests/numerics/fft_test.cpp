#include "core/last_error.h"
#include "numerics/fft.h"

#include <fenwin/heap.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <random>
#include <vector>

#if defined(FENPLOT_PEER_FFTW)
#include <fftw3.h>
#endif

namespace fenplot::numerics {
namespace {

// The transform exactly as first written: one pass per span, the inner loop over the
// butterflies that share a rotation, the rotation advanced after each group. The library's
// transform visits the butterflies in another order and precomputes each pass's rotations,
// and must still give the same bits. The rotation steps wp come from the half-angle formulas
// in extended precision, the sine from span 2^16 on by sin(t/2) = sin t / (2 cos(t/2)).
void plain_fft(double* data, int m, double direction) {
    long double isign = direction < 0 ? -1 : 1;
    std::size_t n = std::size_t(1) << m;
    auto re = [&](std::size_t k) -> double& { return data[2 * (k - 1)]; };
    auto im = [&](std::size_t k) -> double& { return data[2 * (k - 1) + 1]; };
    std::size_t j = 1;
    for (std::size_t i = 1; i < n; ++i) {
        if (j > i) {
            std::swap(re(i), re(j));
            std::swap(im(i), im(j));
        }
        std::size_t h = n / 2;
        while (j > h) {
            j -= h;
            h /= 2;
        }
        j += h;
    }
    long double wpr = -1;
    long double wpi = 0;
    long double stable_wpi = 0;
    for (std::size_t s = 1; s < n; s *= 2) {
        double wr = 1;
        double wi = 0;
        double step_r = double(wpr);
        double step_i = double(s < (std::size_t(1) << 16) ? wpi : stable_wpi);
        for (std::size_t q = 1; q <= s; ++q) {
            for (std::size_t i = q; i <= n; i += 2 * s) {
                double vr = re(i + s);
                double vi = im(i + s);
                double tr = wr * vr - wi * vi;
                double ti = wi * vr + wr * vi;
                re(i + s) = re(i) - tr;
                im(i + s) = im(i) - ti;
                re(i) = re(i) + tr;
                im(i) = im(i) + ti;
            }
            double old = wr;
            wr = wr * step_r - wi * step_i;
            wi = wi * step_r + old * step_i;
        }
        wpi = isign * std::sqrt((1 - wpr) / 2);
        wpr = std::sqrt((1 + wpr) / 2);
        stable_wpi = s == 1 ? wpi : stable_wpi / (2 * wpr);
    }
}

std::vector<double> random_data(int m, unsigned seed) {
    std::mt19937_64 generator(seed);
    std::uniform_real_distribution<double> uniform(-1, 1);
    std::vector<double> data(std::size_t(2) << m);
    for (double& value : data) value = uniform(generator);
    return data;
}

class FftTest : public ::testing::Test {
protected:
    void SetUp() override { core::ClearError(); }
};

TEST_F(FftTest, SmallTransformsGiveTheExactSums) {
    struct Case {
        int m;
        double direction;
        std::vector<double> input;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {1, 1, {1, 0, 0, 0}, {1, 0, 1, 0}},
        {1, 1, {1, 0, 1, 0}, {2, 0, 0, 0}},
        {2, 1, {0, 0, 1, 0, 0, 0, 0, 0}, {1, 0, 0, 1, -1, 0, 0, -1}},
        {2, -1, {0, 0, 1, 0, 0, 0, 0, 0}, {1, 0, 0, -1, -1, 0, 0, 1}},
        // A direction of 0 counts as positive.
        {2, 0, {0, 0, 1, 0, 0, 0, 0, 0}, {1, 0, 0, 1, -1, 0, 0, -1}},
        {2, -0.5, {0, 0, 1, 0, 0, 0, 0, 0}, {1, 0, 0, -1, -1, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "m " << c.m << " direction " << c.direction);
        std::vector<double> data = c.input;
        fft(data.data(), c.m, c.direction);
        ASSERT_EQ(data.size(), c.expected.size());
        for (std::size_t i = 0; i < data.size(); ++i)
            EXPECT_NEAR(data[i], c.expected[i], 1e-15) << "element " << i + 1;
        EXPECT_FALSE(core::error_flag());
        EXPECT_EQ(core::error_code(), 0);
    }
}

// Every vector form of the butterflies the processor has (AVX where present, SSE2).
TEST_F(FftTest, MatchesThePlainTransformBitForBit) {
    for (FftKernel kernel : {FftKernel::Automatic, FftKernel::Sse2}) {
        set_fft_kernel(kernel);
        for (int m = 1; m <= 18; ++m) {
            for (double direction : {1.0, -1.0}) {
                SCOPED_TRACE(::testing::Message() << "m " << m << " direction " << direction
                                                  << " kernel " << int(kernel));
                std::vector<double> fast = random_data(m, unsigned(m));
                std::vector<double> plain = fast;
                fft(fast.data(), m, direction);
                plain_fft(plain.data(), m, direction);
                ASSERT_EQ(std::memcmp(fast.data(), plain.data(), fast.size() * sizeof(double)), 0);
            }
        }
    }
    set_fft_kernel(FftKernel::Automatic);
}

// Without heap for the rotation table the passes make their rotations in chunks: the same
// bits, and nothing reported.
TEST_F(FftTest, WithoutHeapTheSameBits) {
    for (int m : {1, 2, 9, 10, 11, 13}) {
        SCOPED_TRACE(::testing::Message() << "m " << m);
        release_fft_tables(); // no kept table to fall back on
        std::vector<double> fast = random_data(m, 7 + unsigned(m));
        std::vector<double> plain = fast;
        fenwin::heap::fail_nth_allocation(1);
        fft(fast.data(), m, -1);
        fenwin::heap::reset_limits();
        plain_fft(plain.data(), m, -1);
        ASSERT_EQ(std::memcmp(fast.data(), plain.data(), fast.size() * sizeof(double)), 0);
        EXPECT_FALSE(core::error_flag());
    }
}

// The kept table serves every size up to the largest so far, is replaced by a larger one,
// and leaves the bits as a table made for the size alone; it is the only heap kept.
TEST_F(FftTest, KeptTableSharedAcrossSizesKeepsTheBits) {
    release_fft_tables();
    const std::size_t blocks = fenwin::heap::live_blocks();
    for (int m : {12, 3, 12, 1, 16, 10, 13, 2, 16, 17, 11}) {
        for (double direction : {1.0, -1.0}) {
            SCOPED_TRACE(::testing::Message() << "m " << m << " direction " << direction);
            std::vector<double> kept = random_data(m, 40 + unsigned(m));
            std::vector<double> plain = kept;
            fft(kept.data(), m, direction);
            plain_fft(plain.data(), m, direction);
            ASSERT_EQ(std::memcmp(kept.data(), plain.data(), kept.size() * sizeof(double)), 0);
        }
    }
    EXPECT_EQ(fenwin::heap::live_blocks(), blocks + 2); // one table per direction
    // No room for a larger table: the kept one stays, the larger size goes in chunks.
    std::vector<double> data = random_data(18, 3);
    std::vector<double> plain = data;
    fenwin::heap::fail_nth_allocation(1);
    fft(data.data(), 18, 1);
    fenwin::heap::reset_limits();
    plain_fft(plain.data(), 18, 1);
    ASSERT_EQ(std::memcmp(data.data(), plain.data(), data.size() * sizeof(double)), 0);
    EXPECT_EQ(fenwin::heap::live_blocks(), blocks + 2);
    release_fft_tables();
    EXPECT_EQ(fenwin::heap::live_blocks(), blocks);
}

TEST_F(FftTest, ForwardThenBackwardGivesNTimesTheInput) {
    for (int m : {1, 3, 8, 13}) {
        SCOPED_TRACE(::testing::Message() << "m " << m);
        std::vector<double> input = random_data(m, 100 + unsigned(m));
        std::vector<double> data = input;
        fft(data.data(), m, 1);
        fft(data.data(), m, -1);
        double n = std::ldexp(1.0, m);
        for (std::size_t i = 0; i < data.size(); ++i)
            ASSERT_NEAR(data[i], n * input[i], 1e-12 * n) << "element " << i + 1;
    }
}

TEST_F(FftTest, RefusalsLeaveTheDataAlone) {
    const std::vector<double> input = {1, 2, 3, 4};
    for (int m : {0, -1, -32768, fft_max_power + 1, 32767}) {
        SCOPED_TRACE(::testing::Message() << "m " << m);
        core::ClearError();
        std::vector<double> data = input;
        fft(data.data(), m, 1);
        EXPECT_EQ(data, input);
        EXPECT_TRUE(core::error_flag());
        EXPECT_EQ(core::error_code(), 20913);
        EXPECT_EQ(core::error_text(), "Power of 2 must be >= 1");
    }

    // An error left by an earlier call: nothing is done and nothing is reported.
    core::RecordError(20901, "Error in function evaluation");
    std::vector<double> data = input;
    fft(data.data(), 1, 1);
    fft(data.data(), 0, 1);
    EXPECT_EQ(data, input);
    EXPECT_EQ(core::error_code(), 20901);

    // No data: nothing happens.
    core::ClearError();
    fft(nullptr, 4, 1);
    EXPECT_FALSE(core::error_flag());
}

#if defined(FENPLOT_PEER_FFTW)

TEST_F(FftTest, AgreesWithFftwOnRandomData) {
    for (int m = 1; m <= 16; ++m) {
        for (double direction : {1.0, -1.0}) {
            SCOPED_TRACE(::testing::Message() << "m " << m << " direction " << direction);
            std::vector<double> ours = random_data(m, 1000 + unsigned(m));
            int n = 1 << m;
            auto* peer = static_cast<fftw_complex*>(fftw_malloc(sizeof(fftw_complex) * n));
            std::memcpy(peer, ours.data(), sizeof(fftw_complex) * n);
            // Our positive direction is the exponent's sign, FFTW's backward transform.
            fftw_plan plan = fftw_plan_dft_1d(
                n, peer, peer, direction > 0 ? FFTW_BACKWARD : FFTW_FORWARD, FFTW_ESTIMATE);
            fftw_execute(plan);
            fft(ours.data(), m, direction);
            double largest = 0;
            double worst = 0;
            for (int k = 0; k < n; ++k) {
                std::complex<double> a(ours[2 * k], ours[2 * k + 1]);
                std::complex<double> b(peer[k][0], peer[k][1]);
                largest = std::max(largest, std::abs(b));
                worst = std::max(worst, std::abs(a - b));
            }
            fftw_destroy_plan(plan);
            fftw_free(peer);
            EXPECT_LE(worst, 1e-12 * largest);
        }
    }
}

#endif

} // namespace
} // namespace fenplot::numerics
