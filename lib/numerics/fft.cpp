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
#endif

namespace fenplot::numerics {

namespace {

using Index = std::size_t;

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

// Swaps z_i with z_j, j the m-bit reversal of i, once for each pair with i != j: the
// permutation of the classic loop that counts j up in reversed binary, but without its
// unpredictable branches. Write i = (a, b, c) with a and c of t = m / 2 bits and b the
// middle bit, if any; the reversal of i is (rev c, b, rev a), and the pair is swapped from
// its smaller member, the one with a < rev c. The pairs go in tiles of a few a by a few c:
// the c of one a lie a power of 2 apart in memory, so running through all of them at once
// would make every access fall into the same cache set.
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

// The rotations of the pass of span s are w_0 = (1, 0) and w_(q+1) = w_q * wp for
// q < s, wp = (cos, sin)(isign pi / s). Each wp comes from the one before by the half-angle
// formulas, starting from wp = (-1, 0) for s = 1, in extended precision and then rounded:
// in double the half-angle step loses about 2 bits per pass to the cancellation in
// 1 - wpr (an error of 3E-9 of the largest value at 2^16 points, 8E-13 this way).
// Even in extended precision the cancellation grows with s: from span 2^16 on (transforms
// beyond 2^16 points) the sine comes from the cancellation-free form of the same half
// angle, sin(t/2) = sin t / (2 cos(t/2)).
constexpr int fft_stable_sine_pass = 16;

struct Chains {
    double wr[fft_max_power];
    double wi[fft_max_power];
    double wpr[fft_max_power];
    double wpi[fft_max_power];

    // w = w * wp = (wr wpr - wi wpi, wi wpr + wr wpi).
    void advance(int pass) {
        double old = wr[pass];
        wr[pass] = wr[pass] * wpr[pass] - wi[pass] * wpi[pass];
        wi[pass] = wi[pass] * wpr[pass] + old * wpi[pass];
    }
};

void start_chains(Chains& chains, int m, double direction) {
    long double isign = direction < 0 ? -1 : 1;
    long double wpr = -1;
    long double wpi = 0;
    // The sine by the cancellation-free form; it starts at span 2, where wpr = 0.
    long double stable_wpi = 0;
    for (int pass = 0; pass < m; ++pass) {
        chains.wr[pass] = 1;
        chains.wi[pass] = 0;
        chains.wpr[pass] = double(wpr);
        chains.wpi[pass] = double(pass < fft_stable_sine_pass ? wpi : stable_wpi);
        wpi = isign * std::sqrt((1 - wpr) / 2);
        wpr = std::sqrt((1 + wpr) / 2);
        stable_wpi = pass == 0 ? wpi : stable_wpi / (2 * wpr);
    }
}

// Rotations first to last - 1 of one pass into its part of the table, the recurrence held
// in registers.
void fill_rotations(double* entries, Chains& chains, int pass, Index first, Index last) {
    double wr = chains.wr[pass];
    double wi = chains.wi[pass];
    const double wpr = chains.wpr[pass];
    const double wpi = chains.wpi[pass];
    for (Index q = first; q < last; ++q) {
        entries[2 * q] = wr;
        entries[2 * q + 1] = wi;
        double old = wr;
        wr = wr * wpr - wi * wpi;
        wi = wi * wpr + old * wpi;
    }
    chains.wr[pass] = wr;
    chains.wi[pass] = wi;
}

#if defined(__SSE2__)
// The same for two passes side by side, one in each lane (the same operations per lane).
void fill_rotation_pair(double* low_entries, double* high_entries, Chains& chains, int pass,
                        Index first, Index last) {
    __m128d wr = _mm_loadu_pd(chains.wr + pass);
    __m128d wi = _mm_loadu_pd(chains.wi + pass);
    const __m128d wpr = _mm_loadu_pd(chains.wpr + pass);
    const __m128d wpi = _mm_loadu_pd(chains.wpi + pass);
    for (Index q = first; q < last; ++q) {
        _mm_storeu_pd(low_entries + 2 * q, _mm_unpacklo_pd(wr, wi));
        _mm_storeu_pd(high_entries + 2 * q, _mm_unpackhi_pd(wr, wi));
        __m128d old = wr;
        wr = _mm_sub_pd(_mm_mul_pd(wr, wpr), _mm_mul_pd(wi, wpi));
        wi = _mm_add_pd(_mm_mul_pd(wi, wpr), _mm_mul_pd(old, wpi));
    }
    _mm_storeu_pd(chains.wr + pass, wr);
    _mm_storeu_pd(chains.wi + pass, wi);
}
#endif

// Every rotation of every pass, as (wr, wi) pairs: the pass of span s at pairs s - 1 to
// 2s - 2. Rotation q exists in the passes with s > q; level by level of q, the passes that
// still have rotations advance two at a time.
void fill_rotation_table(double* table, Chains& chains, int m) {
    for (int level = 0; level < m; ++level) {
        Index first = level == 0 ? 0 : Index(1) << (level - 1);
        Index last = Index(1) << level;
        int pass = level;
#if defined(__SSE2__)
        for (; pass + 1 < m; pass += 2)
            fill_rotation_pair(table + 2 * ((Index(1) << pass) - 1),
                               table + 2 * ((Index(1) << (pass + 1)) - 1), chains, pass, first,
                               last);
#endif
        for (; pass < m; ++pass)
            fill_rotations(table + 2 * ((Index(1) << pass) - 1), chains, pass, first, last);
    }
}

// Butterflies of span s on blocks [first, first + count) of each group of 2s, with the
// rotations rotation[q] as (wr, wi) pairs for q in the block:
// t = w v = (wr vr - wi vi, wi vr + wr vi), v' = u - t, u' = u + t.
#if defined(__SSE2__)

// The vector form rounds the same products and sums: wr vr + (-wi) vi equals wr vr - wi vi
// exactly, and wr vi + wi vr equals wi vr + wr vi (addition commutes).
void butterflies(double* z, Index n, Index span, const double* rotation, Index first, Index count) {
    const __m128d negate_real = _mm_set_pd(0.0, -0.0);
    for (Index group = 0; group < n; group += 2 * span) {
        double* low = z + 2 * (group + first);
        double* high = low + 2 * span;
        for (Index q = 0; q < count; ++q) {
            __m128d w = _mm_loadu_pd(rotation + 2 * q);
            __m128d wr = _mm_unpacklo_pd(w, w);
            __m128d wi = _mm_xor_pd(_mm_unpackhi_pd(w, w), negate_real);
            __m128d v = _mm_loadu_pd(high + 2 * q);
            __m128d u = _mm_loadu_pd(low + 2 * q);
            __m128d swapped = _mm_shuffle_pd(v, v, 1);
            __m128d t = _mm_add_pd(_mm_mul_pd(wr, v), _mm_mul_pd(wi, swapped));
            _mm_storeu_pd(high + 2 * q, _mm_sub_pd(u, t));
            _mm_storeu_pd(low + 2 * q, _mm_add_pd(u, t));
        }
    }
}

inline __m128d rotate(__m128d w, __m128d v) {
    const __m128d negate_real = _mm_set_pd(0.0, -0.0);
    __m128d wr = _mm_unpacklo_pd(w, w);
    __m128d wi = _mm_xor_pd(_mm_unpackhi_pd(w, w), negate_real);
    __m128d swapped = _mm_shuffle_pd(v, v, 1);
    return _mm_add_pd(_mm_mul_pd(wr, v), _mm_mul_pd(wi, swapped));
}

// The passes of span s and 2s together, group of 4s by group: for each q < s the four
// values z_q, z_(q+s), z_(q+2s), z_(q+3s) go through their two butterflies of span s, then
// their two of span 2s (rotations q and q + s of that pass). Every butterfly sees the same
// operands as when the passes run one after the other.
void butterfly_pair(double* z, Index n, Index span, const double* first_rotation,
                    const double* second_rotation) {
    for (Index group = 0; group < n; group += 4 * span) {
        double* z0 = z + 2 * group;
        double* z1 = z0 + 2 * span;
        double* z2 = z1 + 2 * span;
        double* z3 = z2 + 2 * span;
        for (Index q = 0; q < span; ++q) {
            __m128d a = _mm_loadu_pd(z0 + 2 * q);
            __m128d b = _mm_loadu_pd(z1 + 2 * q);
            __m128d c = _mm_loadu_pd(z2 + 2 * q);
            __m128d d = _mm_loadu_pd(z3 + 2 * q);
            __m128d w = _mm_loadu_pd(first_rotation + 2 * q);
            __m128d t = rotate(w, b);
            b = _mm_sub_pd(a, t);
            a = _mm_add_pd(a, t);
            t = rotate(w, d);
            d = _mm_sub_pd(c, t);
            c = _mm_add_pd(c, t);
            t = rotate(_mm_loadu_pd(second_rotation + 2 * q), c);
            _mm_storeu_pd(z2 + 2 * q, _mm_sub_pd(a, t));
            _mm_storeu_pd(z0 + 2 * q, _mm_add_pd(a, t));
            t = rotate(_mm_loadu_pd(second_rotation + 2 * (q + span)), d);
            _mm_storeu_pd(z3 + 2 * q, _mm_sub_pd(b, t));
            _mm_storeu_pd(z1 + 2 * q, _mm_add_pd(b, t));
        }
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
#define FENPLOT_FFT_AVX 1

// The same pair of passes with AVX, two values of q at a time (span >= 2), for processors
// that have it. Only AVX is enabled here, not FMA: a fused multiply-add would round
// differently.
__attribute__((target("avx"))) inline __m256d rotate_avx(__m256d w, __m256d v) {
    const __m256d negate_real = _mm256_set_pd(0.0, -0.0, 0.0, -0.0);
    __m256d wr = _mm256_movedup_pd(w);
    __m256d wi = _mm256_xor_pd(_mm256_permute_pd(w, 0xF), negate_real);
    __m256d swapped = _mm256_permute_pd(v, 0x5);
    return _mm256_add_pd(_mm256_mul_pd(wr, v), _mm256_mul_pd(wi, swapped));
}

__attribute__((target("avx"))) void butterfly_pair_avx(double* z, Index n, Index span,
                                                       const double* first_rotation,
                                                       const double* second_rotation) {
    for (Index group = 0; group < n; group += 4 * span) {
        double* z0 = z + 2 * group;
        double* z1 = z0 + 2 * span;
        double* z2 = z1 + 2 * span;
        double* z3 = z2 + 2 * span;
        for (Index q = 0; q < span; q += 2) {
            __m256d a = _mm256_loadu_pd(z0 + 2 * q);
            __m256d b = _mm256_loadu_pd(z1 + 2 * q);
            __m256d c = _mm256_loadu_pd(z2 + 2 * q);
            __m256d d = _mm256_loadu_pd(z3 + 2 * q);
            __m256d w = _mm256_loadu_pd(first_rotation + 2 * q);
            __m256d t = rotate_avx(w, b);
            b = _mm256_sub_pd(a, t);
            a = _mm256_add_pd(a, t);
            t = rotate_avx(w, d);
            d = _mm256_sub_pd(c, t);
            c = _mm256_add_pd(c, t);
            t = rotate_avx(_mm256_loadu_pd(second_rotation + 2 * q), c);
            _mm256_storeu_pd(z2 + 2 * q, _mm256_sub_pd(a, t));
            _mm256_storeu_pd(z0 + 2 * q, _mm256_add_pd(a, t));
            t = rotate_avx(_mm256_loadu_pd(second_rotation + 2 * (q + span)), d);
            _mm256_storeu_pd(z3 + 2 * q, _mm256_sub_pd(b, t));
            _mm256_storeu_pd(z1 + 2 * q, _mm256_add_pd(b, t));
        }
    }
}
// The first pair of passes (spans 1 and 2) with AVX: two groups of four values at a time,
// group A in the low lane of each register and group B in the high one, so that every
// butterfly again sees the operands and rotations of the one-group form.
__attribute__((target("avx"))) void first_butterfly_pair_avx(double* z, Index n,
                                                             const double* first_rotation,
                                                             const double* second_rotation) {
    const __m256d w = _mm256_broadcast_pd(reinterpret_cast<const __m128d*>(first_rotation));
    const __m256d w0 = _mm256_broadcast_pd(reinterpret_cast<const __m128d*>(second_rotation));
    const __m256d w1 = _mm256_broadcast_pd(reinterpret_cast<const __m128d*>(second_rotation + 2));
    for (Index group = 0; group < n; group += 8) {
        double* za = z + 2 * group;
        double* zb = za + 8;
        __m256d a01 = _mm256_loadu_pd(za);
        __m256d a23 = _mm256_loadu_pd(za + 4);
        __m256d b01 = _mm256_loadu_pd(zb);
        __m256d b23 = _mm256_loadu_pd(zb + 4);
        __m256d a = _mm256_permute2f128_pd(a01, b01, 0x20);
        __m256d b = _mm256_permute2f128_pd(a01, b01, 0x31);
        __m256d c = _mm256_permute2f128_pd(a23, b23, 0x20);
        __m256d d = _mm256_permute2f128_pd(a23, b23, 0x31);
        __m256d t = rotate_avx(w, b);
        b = _mm256_sub_pd(a, t);
        a = _mm256_add_pd(a, t);
        t = rotate_avx(w, d);
        d = _mm256_sub_pd(c, t);
        c = _mm256_add_pd(c, t);
        t = rotate_avx(w0, c);
        __m256d z2 = _mm256_sub_pd(a, t);
        __m256d z0 = _mm256_add_pd(a, t);
        t = rotate_avx(w1, d);
        __m256d z3 = _mm256_sub_pd(b, t);
        __m256d z1 = _mm256_add_pd(b, t);
        _mm256_storeu_pd(za, _mm256_permute2f128_pd(z0, z1, 0x20));
        _mm256_storeu_pd(zb, _mm256_permute2f128_pd(z0, z1, 0x31));
        _mm256_storeu_pd(za + 4, _mm256_permute2f128_pd(z2, z3, 0x20));
        _mm256_storeu_pd(zb + 4, _mm256_permute2f128_pd(z2, z3, 0x31));
    }
}
#endif

#else

void butterflies(double* z, Index n, Index span, const double* rotation, Index first, Index count) {
    for (Index group = 0; group < n; group += 2 * span) {
        double* low = z + 2 * (group + first);
        double* high = low + 2 * span;
        for (Index q = 0; q < count; ++q) {
            double wr = rotation[2 * q];
            double wi = rotation[2 * q + 1];
            double vr = high[2 * q];
            double vi = high[2 * q + 1];
            double tr = wr * vr - wi * vi;
            double ti = wi * vr + wr * vi;
            high[2 * q] = low[2 * q] - tr;
            high[2 * q + 1] = low[2 * q + 1] - ti;
            low[2 * q] += tr;
            low[2 * q + 1] += ti;
        }
    }
}

// The passes of span s and 2s, one after the other (the vector form interleaves them).
void butterfly_pair(double* z, Index n, Index span, const double* first_rotation,
                    const double* second_rotation) {
    butterflies(z, n, span, first_rotation, 0, span);
    butterflies(z, n, 2 * span, second_rotation, 0, 2 * span);
}

#endif

// Whether the AVX butterflies run: when the processor has AVX, unless a test asked for the
// SSE2 ones.
FftKernel g_kernel = FftKernel::Automatic;

bool use_avx() {
#if defined(FENPLOT_FFT_AVX)
    static const bool available = __builtin_cpu_supports("avx");
    return available && g_kernel == FftKernel::Automatic;
#else
    return false;
#endif
}

// Without room for the whole table: each pass makes its rotations in chunks of a fixed
// table, each chunk continuing the recurrence where the last one stopped.
void transform_in_chunks(double* data, Chains& chains, int m) {
    constexpr Index chunk = 512;
    double rotation[2 * chunk];
    Index n = Index(1) << m;
    for (int pass = 0; pass < m; ++pass) {
        Index span = Index(1) << pass;
        for (Index first = 0; first < span; first += chunk) {
            Index count = span - first < chunk ? span - first : chunk;
            for (Index q = 0; q < count; ++q) {
                rotation[2 * q] = chains.wr[pass];
                rotation[2 * q + 1] = chains.wi[pass];
                chains.advance(pass);
            }
            butterflies(data, n, span, rotation, first, count);
        }
    }
}

// The rotation tables kept across calls, one per direction. The rotations of a pass do
// not depend on the size of the transform (its chain starts from the same wp whatever m
// is), and the pass of span s sits at pairs s - 1 to 2s - 2, so the table of the largest
// size asked so far serves every smaller size with the same bits. A larger size replaces
// it; when there is no room for the larger one, the old table stays and that transform
// makes its rotations in chunks.
struct RotationTables {
    double* table[2] = {nullptr, nullptr};
    int passes[2] = {0, 0};
};
RotationTables g_rotations;

// The table for m passes in the direction, or null when there is no room for it.
const double* rotation_table(int m, double direction) {
    int which = direction < 0 ? 1 : 0;
    if (g_rotations.passes[which] >= m) return g_rotations.table[which];
    Index n = Index(1) << m;
    void* block = fenwin::heap::allocate(2 * (n - 1) * sizeof(double));
    if (!block) return nullptr;
    auto* table = static_cast<double*>(block);
    Chains chains;
    start_chains(chains, m, direction);
    fill_rotation_table(table, chains, m);
    if (g_rotations.table[which]) fenwin::heap::release(g_rotations.table[which]);
    g_rotations.table[which] = table;
    g_rotations.passes[which] = m;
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

    bit_reverse(data, m);

    // The table takes as much room as the data; without it the rotations are made pass by
    // pass, slower but with the same values.
    const double* table = rotation_table(m, direction);
    if (!table) {
        Chains chains;
        start_chains(chains, m, direction);
        transform_in_chunks(data, chains, m);
        return;
    }
    // An odd number of passes starts with the single pass of span 1; the rest go in pairs.
    int pass = 0;
    if (m % 2 == 1) {
        butterflies(data, n, 1, table, 0, 1);
        pass = 1;
    }
    for (; pass < m; pass += 2) {
        Index span = Index(1) << pass;
        const double* first_rotation = table + 2 * (span - 1);
        const double* second_rotation = table + 2 * (2 * span - 1);
#if defined(FENPLOT_FFT_AVX)
        if (use_avx() && (span >= 2 || n >= 8)) {
            if (span >= 2) {
                butterfly_pair_avx(data, n, span, first_rotation, second_rotation);
            } else {
                first_butterfly_pair_avx(data, n, first_rotation, second_rotation);
            }
            continue;
        }
#endif
        butterfly_pair(data, n, span, first_rotation, second_rotation);
    }
    // The flag was clear on entry and nothing here records an error, so it is still clear.
}

} // namespace fenplot::numerics
