#include "core/last_error.h"
#include "numerics/fft.h"

#include <fenwin/heap.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#if defined(FENPLOT_PEER_FFTW)
#include <fftw3.h>
#endif

namespace fenplot::numerics {
namespace {

// The reference: radix 2 in long double, each rotation from cosl and sinl of its own angle
// (an error near 1E-19 of the largest value).
std::vector<std::complex<long double>> exact_fft(const std::vector<double>& data, int m,
                                                 double direction) {
    const long double pi = 3.141592653589793238462643383279502884L;
    long double isign = direction < 0 ? -1 : 1;
    std::size_t n = std::size_t(1) << m;
    std::vector<std::complex<long double>> z(n);
    for (std::size_t k = 0; k < n; ++k) z[k] = {data[2 * k], data[2 * k + 1]};
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(z[i], z[j]);
    }
    for (std::size_t s = 1; s < n; s *= 2) {
        for (std::size_t q = 0; q < s; ++q) {
            long double angle = isign * pi * (long double)q / (long double)s;
            std::complex<long double> w(std::cos(angle), std::sin(angle));
            for (std::size_t i = q; i < n; i += 2 * s) {
                std::complex<long double> t = w * z[i + s];
                z[i + s] = z[i] - t;
                z[i] += t;
            }
        }
    }
    return z;
}

// The largest error of a transform as a fraction of the largest |Z_k|.
double relative_error(const std::vector<std::complex<long double>>& exact,
                      const std::vector<double>& data) {
    long double largest = 0, worst = 0;
    for (std::size_t k = 0; k < exact.size(); ++k) {
        largest = std::max(largest, std::abs(exact[k]));
        worst = std::max(
            worst, std::abs(exact[k] - std::complex<long double>(data[2 * k], data[2 * k + 1])));
    }
    return double(worst / largest);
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

// Every form of the passes (the vector one where the processor has it, the portable one),
// every size up to 2^18, both directions: the error stays near that of a correctly rounded
// transform (FFTW's is 2E-16 to 4E-16 here) instead of growing with N.
TEST_F(FftTest, AccurateAtEverySizeInEveryForm) {
    for (FftKernel kernel : {FftKernel::Automatic, FftKernel::Portable}) {
        set_fft_kernel(kernel);
        for (int m = 1; m <= 18; ++m) {
            for (double direction : {1.0, -1.0}) {
                SCOPED_TRACE(::testing::Message() << "m " << m << " direction " << direction
                                                  << " kernel " << int(kernel));
                std::vector<double> data = random_data(m, unsigned(m));
                std::vector<std::complex<long double>> exact = exact_fft(data, m, direction);
                fft(data.data(), m, direction);
                EXPECT_LE(relative_error(exact, data), 1e-15);
            }
        }
    }
    set_fft_kernel(FftKernel::Automatic);
}

// Without heap for the rotation table the passes make their rotations in chunks and run one
// after the other over the whole transform: the same bits as the passes in cache-sized
// blocks and in pairs (from 2^17 on), in every form, and nothing reported.
TEST_F(FftTest, WithoutHeapTheSameBits) {
    for (FftKernel kernel : {FftKernel::Automatic, FftKernel::Portable}) {
        set_fft_kernel(kernel);
        for (int m : {1, 2, 3, 4, 5, 9, 10, 11, 13, 16, 17, 19, 20}) {
            SCOPED_TRACE(::testing::Message() << "m " << m << " kernel " << int(kernel));
            std::vector<double> chunked = random_data(m, 7 + unsigned(m));
            std::vector<double> kept = chunked;
            fft(kept.data(), m, -1);
            release_fft_tables(); // no kept table to fall back on
            fenwin::heap::fail_nth_allocation(1);
            fft(chunked.data(), m, -1);
            fenwin::heap::reset_limits();
            ASSERT_EQ(std::memcmp(chunked.data(), kept.data(), kept.size() * sizeof(double)), 0);
            EXPECT_FALSE(core::error_flag());
        }
    }
    set_fft_kernel(FftKernel::Automatic);
    release_fft_tables();
}

// Data anywhere in memory (the vector passes move data off a 32-byte boundary to an aligned
// work area and back): the same bits at every offset, in every form, and nothing around the
// array touched.
TEST_F(FftTest, EveryAlignmentGivesTheSameBits) {
    constexpr std::size_t guard = 8; // doubles each side
    for (FftKernel kernel : {FftKernel::Automatic, FftKernel::Portable}) {
        set_fft_kernel(kernel);
        for (int m : {4, 5, 10, 12, 15, 16, 17}) {
            const std::vector<double> input = random_data(m, 300 + unsigned(m));
            std::vector<double> aligned_result;
            for (std::size_t offset : {0, 1, 2, 3}) { // in doubles past a 32-byte boundary
                SCOPED_TRACE(::testing::Message()
                             << "m " << m << " offset " << offset << " kernel " << int(kernel));
                std::vector<double> room(input.size() + 2 * guard + 8, -7.0);
                auto start = reinterpret_cast<std::uintptr_t>(room.data() + guard);
                std::size_t skip = (32 - start % 32) % 32 / sizeof(double) + offset;
                double* data = room.data() + guard + skip;
                std::copy(input.begin(), input.end(), data);
                fft(data, m, 1);
                fft(data, m, -1);
                std::vector<double> result(data, data + input.size());
                if (offset == 0) aligned_result = result;
                ASSERT_EQ(std::memcmp(result.data(), aligned_result.data(),
                                      result.size() * sizeof(double)),
                          0)
                    << "differs from the aligned transform";
                for (std::size_t i = 0; i < room.size(); ++i) {
                    bool inside = i >= guard + skip && i < guard + skip + input.size();
                    if (!inside) {
                        ASSERT_EQ(room[i], -7.0) << "double " << i << " outside";
                    }
                }
            }
        }
    }
    set_fft_kernel(FftKernel::Automatic);
}

// The kept tables (one per parity of m) serve every size up to the largest so far, are
// replaced by larger ones, and leave the bits as a table made for the size alone; they are
// the only heap kept.
TEST_F(FftTest, KeptTableSharedAcrossSizesKeepsTheBits) {
    release_fft_tables();
    const std::size_t blocks = fenwin::heap::live_blocks();
    const int sizes[] = {12, 3, 12, 1, 16, 10, 13, 2, 16, 17, 11};
    // Each size first with a table made for it alone.
    std::vector<std::vector<double>> alone;
    for (int m : sizes) {
        for (double direction : {1.0, -1.0}) {
            release_fft_tables();
            alone.push_back(random_data(m, 40 + unsigned(m)));
            fft(alone.back().data(), m, direction);
        }
    }
    release_fft_tables();
    std::size_t next = 0;
    for (int m : sizes) {
        for (double direction : {1.0, -1.0}) {
            SCOPED_TRACE(::testing::Message() << "m " << m << " direction " << direction);
            std::vector<double> kept = random_data(m, 40 + unsigned(m));
            fft(kept.data(), m, direction);
            const std::vector<double>& plain = alone[next++];
            ASSERT_EQ(std::memcmp(kept.data(), plain.data(), kept.size() * sizeof(double)), 0);
        }
    }
    EXPECT_EQ(fenwin::heap::live_blocks(), blocks + 2); // one table per parity
    // No room for a larger table: the kept one stays, the larger size goes in chunks.
    std::vector<double> data = random_data(18, 3);
    std::vector<std::complex<long double>> exact = exact_fft(data, 18, 1);
    fenwin::heap::fail_nth_allocation(1);
    fft(data.data(), 18, 1);
    fenwin::heap::reset_limits();
    EXPECT_LE(relative_error(exact, data), 1e-15);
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
