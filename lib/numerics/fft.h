#pragma once

// In-place complex fast Fourier transform of a power of 2 (decimation in time: the
// bit-reversal permutation in one sweep with the first pass, then radix-4 passes in blocks
// that stay in the cache; every rotation is rounded from its own angle, so the error does not
// grow with the length of a recurrence).

#include <cstddef>

namespace fenplot::numerics {

// The largest power of 2 served: 2 * 2^58 doubles are 2^62 bytes, the most whose index and
// byte arithmetic cannot overflow.
constexpr int fft_max_power = 58;

// data holds N = 2^m complex numbers interleaved (real, imaginary, real, ...). Each z_k is
// replaced by sum_j z_j exp(isign 2 pi i (j - 1)(k - 1) / N), isign = -1 for a negative
// direction and +1 otherwise, unscaled. Does nothing while the library's error flag is set;
// m < 1 or m > 58 records numerics message 13 and leaves the data as it was; null data does
// nothing. The largest error on random data is a few 1E-16 of the largest value (3E-16 at
// 2^20 points), as with FFTW.
void fft(double* data, int m, double direction);

// The rotations of each size are kept from one call to the next (one table for the even and
// one for the odd powers, from the library's heap, each as large as the largest transform
// of its parity so far, serving both directions, with an aligned work area of up to 2^16
// values for data off a 32-byte boundary: at most the data's size plus 1 MiB a parity).
// Like the rest of the library they belong to its one thread. This frees them; the
// library's exit does so too.
void release_fft_tables();

// Which passes run: the vector form with fused multiply-adds where the processor has AVX2 and
// FMA, or (for tests that check each form) the portable one.
enum class FftKernel { Automatic, Portable };
void set_fft_kernel(FftKernel kernel);

} // namespace fenplot::numerics
