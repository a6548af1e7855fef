#include "numerics/fft.h"

#include "core/last_error.h"
#include "numerics/numerics_messages.h"

#include <fenwin/heap.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define FENPLOT_FFT_AVX2 1
#endif

namespace fenplot::numerics {

namespace {

using Index = std::size_t;

// [SECTION] Bit reversal

// The bits-bit reversal of i (bits from 1 to 64).
inline Index reversed(Index i, int bits) {
    std::uint64_t x = i;
    x = ((x >> 1) & 0x5555555555555555u) | ((x & 0x5555555555555555u) << 1);
    x = ((x >> 2) & 0x3333333333333333u) | ((x & 0x3333333333333333u) << 2);
    x = ((x >> 4) & 0x0F0F0F0F0F0F0F0Fu) | ((x & 0x0F0F0F0F0F0F0F0Fu) << 4);
    x = __builtin_bswap64(x);
    return Index(x >> (64 - bits));
}

inline void swap_complex(double* data, Index i, Index j) {
#if defined(__SSE2__)
    __m128d a = _mm_loadu_pd(data + 2 * i);
    __m128d b = _mm_loadu_pd(data + 2 * j);
    _mm_storeu_pd(data + 2 * i, b);
    _mm_storeu_pd(data + 2 * j, a);
#else
    std::swap(data[2 * i], data[2 * j]);
    std::swap(data[2 * i + 1], data[2 * j + 1]);
#endif
}

// Swaps z_i with z_j, j the m-bit reversal of i, once for each pair with i != j. Write
// i = (a, b, c) with a and c of t = m / 2 bits and b the middle bit, if any; the reversal
// of i is (rev c, b, rev a), and the pair is swapped from its smaller member, the one with
// a < rev c. The pairs go in tiles of a few a by a few c: the c of one a lie a power of 2
// apart in memory, so running through all of them at once would make every access fall
// into the same cache set.
constexpr int fft_reverse_tile_bits = 3;

void bit_reverse(double* data, int m) {
    int t = m / 2;
    if (t == 0) return;
    Index side = Index(1) << t;
    Index tile = Index(1) << (t < fft_reverse_tile_bits ? t : fft_reverse_tile_bits);
    Index middles = Index(1) << (m - 2 * t);
    Index reversed_c[Index(1) << fft_reverse_tile_bits];
    for (Index b = 0; b < middles; ++b) {
        for (Index first_c = 0; first_c < side; first_c += tile) {
            for (Index q = 0; q < tile; ++q) reversed_c[q] = (b << t) | reversed(first_c + q, t);
            for (Index first_a = 0; first_a <= first_c; first_a += tile) {
                for (Index a = first_a; a < first_a + tile; ++a) {
                    Index low_of_j = (b << t) | reversed(a, t);
                    Index high_of_i = a << (m - t);
                    for (Index c = first_c > a ? first_c : a + 1; c < first_c + tile; ++c)
                        swap_complex(data, high_of_i | reversed_c[c - first_c],
                                     (c << (m - t)) | low_of_j);
                }
            }
        }
    }
}

// [SECTION] Rotations

// (cos, sin)(2 pi a / b) for 0 <= a < b, b a power of 2, each rounded from extended
// precision. The angle is first brought into [0, pi/4] by exact steps (quadrant, then the
// complement within it), so the value depends only on the fraction a / b and every table
// that holds it holds the same bits; cos and sin there lose nothing to a large argument.
void rotation(Index a, Index b, double& re, double& im) {
    if (b < 4) {
        re = a == 0 ? 1.0 : -1.0;
        im = 0.0;
        return;
    }
    Index quarter = b / 4;
    Index quadrant = a / quarter;
    Index r = a % quarter;
    bool complement = 2 * r > quarter;
    if (complement) r = quarter - r;
    const long double two_pi = 6.283185307179586476925286766559005768L;
    long double angle = two_pi * ((long double)r / (long double)b);
    double c = double(std::cos(angle));
    double s = double(std::sin(angle));
    if (complement) std::swap(c, s);
    // (cos, sin)(k pi/2 + x) = (c, s), (-s, c), (-c, -s), (s, -c) for k = 0 to 3.
    switch (quadrant) {
    case 0:
        re = c, im = s;
        break;
    case 1:
        re = -s, im = c;
        break;
    case 2:
        re = -c, im = -s;
        break;
    default:
        re = s, im = -c;
        break;
    }
}

// The transform runs in radix-4 passes after the bit reversal: the pass of span s joins the
// four quarters A, B, C, D (z_q, z_(q+s), z_(q+2s), z_(q+3s), q < s) of each group of 4s
// values, with w = exp(isign 2 pi i q / 4s) and j = isign i:
//   T1 = w^2 B, T2 = w C, T3 = w^3 D,
//   z_q = A + T1 + (T2 + T3), z_(q+2s) = A + T1 - (T2 + T3),
//   z_(q+s) = A - T1 + j (T2 - T3), z_(q+3s) = A - T1 - j (T2 - T3).
// It is the two radix-2 passes of spans s and 2s in one. Spans are 1, 4, 16, ... for an even
// m and 2, 8, 32, ... after one radix-2 pass of span 1 for an odd m.
//
// The rotations of the pass of span s are kept as three runs, w^q, w^2q, w^3q, for the
// positive direction (the negative one takes their conjugates, an exact change of sign).
// A run holds its values in pairs q, q + 1 (q even), each pair as the real parts twice each,
// then the imaginary parts twice each: (wr_q, wr_q, wr_q+1, wr_q+1, wi_q, wi_q, wi_q+1,
// wi_q+1), the form the vector multiply takes without shuffling. The passes of one parity
// follow each other in one table, so the table made for the largest m of a parity serves
// every smaller m of that parity. The pass of span 1 needs no rotations; it keeps room for
// one pair of each run so that the offsets stay simple.
Index pass_rotations(Index span) {
    return 12 * (span < 2 ? 2 : span);
}

inline double rotation_real(const double* run, Index q) {
    return run[8 * (q / 2) + 2 * (q % 2)];
}
inline double rotation_imaginary(const double* run, Index q) {
    return run[8 * (q / 2) + 4 + 2 * (q % 2)];
}

// The offset of the pass of span s in its parity's table, in doubles: the runs of the
// smaller spans s/4, s/16, ... come first.
Index pass_offset(Index span) {
    Index offset = 0;
    for (Index smaller = span >> 2; smaller; smaller >>= 2) offset += pass_rotations(smaller);
    return offset;
}

// The rotations of the pass of span s >= 2 for q in [first, first + count), count even, as
// three runs of count values (the layout of the table, for a part of the pass).
void fill_pass(double* out, Index span, Index first, Index count) {
    for (Index k = 1; k <= 3; ++k) {
        double* run = out + 4 * (k - 1) * count;
        for (Index q = 0; q < count; ++q) {
            double re, im;
            rotation((k * (first + q)) % (4 * span), 4 * span, re, im);
            double* pair = run + 8 * (q / 2) + 2 * (q % 2);
            pair[0] = pair[1] = re;
            pair[4] = pair[5] = im;
        }
    }
}

// [SECTION] Passes, portable form

// The radix-2 pass of span 1 (no rotations).
void first_radix2(double* z, Index n) {
    for (Index i = 0; i < n; i += 2) {
        double* a = z + 2 * i;
        double ar = a[0], ai = a[1], br = a[2], bi = a[3];
        a[0] = ar + br;
        a[1] = ai + bi;
        a[2] = ar - br;
        a[3] = ai - bi;
    }
}

// One radix-4 butterfly on a, b, c, d (complex values as (re, im) pairs) with the rotations
// (w1, w2, w3), conjugated for sign < 0; sign is isign.
inline void butterfly4(double* a, double* b, double* c, double* d, const double (&w)[6],
                       double sign) {
    // t = w v with w conjugated for the negative direction.
    double t1r = w[2] * b[0] - sign * w[3] * b[1];
    double t1i = w[2] * b[1] + sign * w[3] * b[0];
    double t2r = w[0] * c[0] - sign * w[1] * c[1];
    double t2i = w[0] * c[1] + sign * w[1] * c[0];
    double t3r = w[4] * d[0] - sign * w[5] * d[1];
    double t3i = w[4] * d[1] + sign * w[5] * d[0];
    double sr = a[0] + t1r, si = a[1] + t1i;
    double dr = a[0] - t1r, di = a[1] - t1i;
    double pr = t2r + t3r, pi = t2i + t3i;
    // j (T2 - T3) = isign (-(T2 - T3)_i, (T2 - T3)_r).
    double jr = -sign * (t2i - t3i), ji = sign * (t2r - t3r);
    a[0] = sr + pr;
    a[1] = si + pi;
    c[0] = sr - pr;
    c[1] = si - pi;
    b[0] = dr + jr;
    b[1] = di + ji;
    d[0] = dr - jr;
    d[1] = di - ji;
}

// The radix-4 pass of span s over count butterflies from q = first of each group, with the
// rotations w (three runs of count values); sign is isign.
void radix4_portable(double* z, Index n, Index span, const double* w, Index first, Index count,
                     double sign) {
    const double* w1 = w;
    const double* w2 = w + 4 * count;
    const double* w3 = w + 8 * count;
    for (Index group = 0; group < n; group += 4 * span) {
        double* a = z + 2 * (group + first);
        double* b = a + 2 * span;
        double* c = b + 2 * span;
        double* d = c + 2 * span;
        for (Index q = 0; q < count; ++q) {
            const double rotations[6] = {rotation_real(w1, q), rotation_imaginary(w1, q),
                                         rotation_real(w2, q), rotation_imaginary(w2, q),
                                         rotation_real(w3, q), rotation_imaginary(w3, q)};
            butterfly4(a + 2 * q, b + 2 * q, c + 2 * q, d + 2 * q, rotations, sign);
        }
    }
}

// The radix-4 pass of span 1: all rotations are 1.
void first_radix4_portable(double* z, Index n, double sign) {
    const double one[6] = {1, 0, 1, 0, 1, 0};
    for (Index group = 0; group < n; group += 4) {
        double* a = z + 2 * group;
        butterfly4(a, a + 2, a + 4, a + 6, one, sign);
    }
}

// [SECTION] Passes, AVX2 and FMA

#if defined(FENPLOT_FFT_AVX2)

// w v for two complex values per register, from the real and imaginary parts of w each
// doubled: (wr vr - wi vi, wr vi + wi vr), or with w conjugated for the negative
// direction, (wr vr + wi vi, wr vi - wi vr).
template <bool negative>
__attribute__((target("avx2,fma"))) inline __m256d multiply(const double* w, __m256d v) {
    __m256d wr = _mm256_loadu_pd(w);
    __m256d swapped = _mm256_mul_pd(_mm256_loadu_pd(w + 4), _mm256_permute_pd(v, 0x5));
    return negative ? _mm256_fmsubadd_pd(wr, v, swapped) : _mm256_fmaddsub_pd(wr, v, swapped);
}

// j x = isign (-xi, xr): the parts swapped, then the sign mask (-0.0 in the lane to negate).
__attribute__((target("avx2,fma"))) inline __m256d times_j(__m256d x, __m256d mask) {
    return _mm256_xor_pd(_mm256_permute_pd(x, 0x5), mask);
}

struct Butterfly4 {
    __m256d a, b, c, d;
};

__attribute__((target("avx2,fma"))) inline Butterfly4 combine(__m256d a, __m256d t1, __m256d t2,
                                                              __m256d t3, __m256d j_mask) {
    __m256d s = _mm256_add_pd(a, t1);
    __m256d d = _mm256_sub_pd(a, t1);
    __m256d p = _mm256_add_pd(t2, t3);
    __m256d j = times_j(_mm256_sub_pd(t2, t3), j_mask);
    return {_mm256_add_pd(s, p), _mm256_add_pd(d, j), _mm256_sub_pd(s, p), _mm256_sub_pd(d, j)};
}

// The radix-4 pass of span s >= 2, two butterflies at a time.
template <bool negative>
__attribute__((target("avx2,fma"))) void radix4_avx2(double* z, Index n, Index span,
                                                     const double* w, Index first, Index count) {
    const __m256d j_mask =
        negative ? _mm256_set_pd(-0.0, 0.0, -0.0, 0.0) : _mm256_set_pd(0.0, -0.0, 0.0, -0.0);
    const double* w1 = w;
    const double* w2 = w + 4 * count;
    const double* w3 = w + 8 * count;
    for (Index group = 0; group < n; group += 4 * span) {
        double* a = z + 2 * (group + first);
        double* b = a + 2 * span;
        double* c = b + 2 * span;
        double* d = c + 2 * span;
        for (Index q = 0; q < 2 * count; q += 4) {
            __m256d t1 = multiply<negative>(w2 + 2 * q, _mm256_loadu_pd(b + q));
            __m256d t2 = multiply<negative>(w1 + 2 * q, _mm256_loadu_pd(c + q));
            __m256d t3 = multiply<negative>(w3 + 2 * q, _mm256_loadu_pd(d + q));
            Butterfly4 out = combine(_mm256_loadu_pd(a + q), t1, t2, t3, j_mask);
            _mm256_storeu_pd(a + q, out.a);
            _mm256_storeu_pd(b + q, out.b);
            _mm256_storeu_pd(c + q, out.c);
            _mm256_storeu_pd(d + q, out.d);
        }
    }
}

// The radix-4 pass of span 1, without rotations: two groups of four at a time, group A in
// the low half of each register and group B in the high one.
__attribute__((target("avx2,fma"))) void first_radix4_avx2(double* z, Index n, double sign) {
    const __m256d j_mask =
        sign < 0 ? _mm256_set_pd(-0.0, 0.0, -0.0, 0.0) : _mm256_set_pd(0.0, -0.0, 0.0, -0.0);
    for (Index group = 0; group < n; group += 8) {
        double* za = z + 2 * group;
        double* zb = za + 8;
        __m256d a01 = _mm256_loadu_pd(za);
        __m256d a23 = _mm256_loadu_pd(za + 4);
        __m256d b01 = _mm256_loadu_pd(zb);
        __m256d b23 = _mm256_loadu_pd(zb + 4);
        Butterfly4 out = combine(
            _mm256_permute2f128_pd(a01, b01, 0x20), _mm256_permute2f128_pd(a01, b01, 0x31),
            _mm256_permute2f128_pd(a23, b23, 0x20), _mm256_permute2f128_pd(a23, b23, 0x31), j_mask);
        _mm256_storeu_pd(za, _mm256_permute2f128_pd(out.a, out.b, 0x20));
        _mm256_storeu_pd(zb, _mm256_permute2f128_pd(out.a, out.b, 0x31));
        _mm256_storeu_pd(za + 4, _mm256_permute2f128_pd(out.c, out.d, 0x20));
        _mm256_storeu_pd(zb + 4, _mm256_permute2f128_pd(out.c, out.d, 0x31));
    }
}

#endif

// [SECTION] The transform

FftKernel g_kernel = FftKernel::Automatic;

bool use_avx2() {
#if defined(FENPLOT_FFT_AVX2)
    static const bool available = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return available && g_kernel == FftKernel::Automatic;
#else
    return false;
#endif
}

struct Passes {
    bool avx2;
    double sign;

    void first(double* z, Index n, int m) const {
        if (m % 2 == 1) {
            first_radix2(z, n);
            return;
        }
#if defined(FENPLOT_FFT_AVX2)
        if (avx2 && n >= 8) return first_radix4_avx2(z, n, sign);
#endif
        first_radix4_portable(z, n, sign);
    }
    void radix4(double* z, Index n, Index span, const double* w, Index first, Index count) const {
#if defined(FENPLOT_FFT_AVX2)
        if (avx2 && count % 2 == 0) {
            if (sign < 0) return radix4_avx2<true>(z, n, span, w, first, count);
            return radix4_avx2<false>(z, n, span, w, first, count);
        }
#endif
        radix4_portable(z, n, span, w, first, count, sign);
    }
};

// The passes whose groups fit in this many values run block by block, so that a large
// transform goes through the cache once for all of them instead of once a pass.
constexpr Index fft_block = Index(1) << 13;

void run_passes(double* z, int m, const Passes& passes, const double* table) {
    Index n = Index(1) << m;
    Index first_span = m % 2 == 1 ? 2 : 4;
    Index block = n < fft_block ? n : fft_block;
    for (Index start = 0; start < n; start += block) {
        double* part = z + 2 * start;
        passes.first(part, block, m);
        for (Index span = first_span; 4 * span <= block; span *= 4)
            passes.radix4(part, block, span, table + pass_offset(span), 0, span);
    }
    for (Index span = first_span; 4 * span <= n; span *= 4) {
        if (4 * span <= block) continue;
        passes.radix4(z, n, span, table + pass_offset(span), 0, span);
    }
}

// Without room for the table: each pass makes its rotations in chunks of a fixed buffer.
void run_passes_in_chunks(double* z, int m, const Passes& passes) {
    constexpr Index chunk = 256;
    double rotations[12 * chunk];
    Index n = Index(1) << m;
    passes.first(z, n, m);
    for (Index span = m % 2 == 1 ? 2 : 4; 4 * span <= n; span *= 4) {
        for (Index first = 0; first < span; first += chunk) {
            Index count = span - first < chunk ? span - first : chunk;
            fill_pass(rotations, span, first, count);
            passes.radix4(z, n, span, rotations, first, count);
        }
    }
}

// The rotation tables kept across calls, one per parity of m, each for the largest m of its
// parity asked so far. A larger m replaces its table; when there is no room for the larger
// one, the old table stays and that transform makes its rotations in chunks.
struct RotationTables {
    double* table[2] = {nullptr, nullptr};
    int passes[2] = {0, 0};
};
RotationTables g_rotations;

// The table for m, or null when there is no room for it (or none is needed: m = 1).
const double* rotation_table(int m) {
    int parity = m % 2;
    if (g_rotations.passes[parity] >= m) return g_rotations.table[parity];
    Index n = Index(1) << m;
    Index first_span = parity == 1 ? 2 : 4;
    Index size = 0;
    for (Index span = first_span; 4 * span <= n; span *= 4)
        size = pass_offset(span) + pass_rotations(span);
    if (size == 0) return nullptr;
    void* block = fenwin::heap::allocate(size * sizeof(double));
    if (!block) return nullptr;
    auto* table = static_cast<double*>(block);
    for (Index span = first_span; 4 * span <= n; span *= 4)
        fill_pass(table + pass_offset(span), span, 0, span);
    if (g_rotations.table[parity]) fenwin::heap::release(g_rotations.table[parity]);
    g_rotations.table[parity] = table;
    g_rotations.passes[parity] = m;
    return table;
}

} // namespace

void release_fft_tables() {
    for (int which = 0; which < 2; ++which) {
        if (g_rotations.table[which]) fenwin::heap::release(g_rotations.table[which]);
    }
    g_rotations = RotationTables{};
}

void set_fft_kernel(FftKernel kernel) {
    g_kernel = kernel;
}

void fft(double* data, int m, double direction) {
    if (core::error_flag()) return;
    if (m < 1 || m > fft_max_power) {
        RecordNumericsMessage(NumericsMessage::PowerOfTwo);
        return;
    }
    if (!data) return;
    Index n = Index(1) << m;
    Passes passes{use_avx2(), direction < 0 ? -1.0 : 1.0};

    bit_reverse(data, m);
    if (m == 1) {
        first_radix2(data, n);
        return;
    }
    // The table takes as much room as the data; without it the rotations are made pass by
    // pass, slower but with the same values.
    const double* table = rotation_table(m);
    if (table) {
        run_passes(data, m, passes, table);
    } else {
        run_passes_in_chunks(data, m, passes);
    }
    // The flag was clear on entry and nothing here records an error, so it is still clear.
}

} // namespace fenplot::numerics
