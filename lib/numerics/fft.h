#pragma once

// In-place radix-2 complex fast Fourier transform (decimation in time: bit-reversal
// permutation, then butterflies of span 1, 2, 4, ...; the rotation of each pass comes from
// the previous one by the half-angle formulas).

#include <cstddef>

namespace fenplot::numerics {

// The largest power of 2 served: 2 * 2^58 doubles are 2^62 bytes, the most whose index and
// byte arithmetic cannot overflow.
constexpr int fft_max_power = 58;

// data holds N = 2^m complex numbers interleaved (real, imaginary, real, ...). Each z_k is
// replaced by sum_j z_j exp(isign 2 pi i (j - 1)(k - 1) / N), isign = -1 for a negative
// direction and +1 otherwise, unscaled. Does nothing while the library's error flag is set;
// m < 1 or m > 58 records numerics message 13 and leaves the data as it was; null data does
// nothing. The largest error on random data is about 8E-13 of the largest value at 2^16
// points and about doubles with each further doubling of N (the rotation recurrence).
void fft(double* data, int m, double direction);

// The rotations of each size are kept from one call to the next (one table per direction,
// from the library's heap, as large as the largest transform so far). This frees them; the
// library's exit does so too.
void release_fft_tables();

// Which butterflies run: the widest vector form the processor has, or (for tests that
// check that every form gives the same bits) the SSE2 form.
enum class FftKernel { Automatic, Sse2 };
void set_fft_kernel(FftKernel kernel);

} // namespace fenplot::numerics
