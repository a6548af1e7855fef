#include "numerics/fft.h"

#include "core/last_error.h"
#include "numerics/numerics_messages.h"

#include <fenwin/heap.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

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

// The permutation alone, for the transforms too short to share it with the first pass
// (m < 4).
void bit_reverse_short(double* data, int m) {
    Index n = Index(1) << m;
    for (Index i = 0; i < n; ++i) {
        Index j = reversed(i, m);
        if (i < j) {
            std::swap(data[2 * i], data[2 * j]);
            std::swap(data[2 * i + 1], data[2 * j + 1]);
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

// After the bit reversal the transform runs in radix-4 passes: the pass of span s joins the
// four quarters A, B, C, D (z_q, z_(q+s), z_(q+2s), z_(q+3s), q < s) of each group of 4s
// values, with w = exp(isign 2 pi i q / 4s) and j = isign i:
//   T1 = w^2 B, T2 = w C, T3 = w^3 D,
//   z_q = A + T1 + (T2 + T3), z_(q+2s) = A + T1 - (T2 + T3),
//   z_(q+s) = A - T1 + j (T2 - T3), z_(q+3s) = A - T1 - j (T2 - T3).
// It is the two radix-2 passes of spans s and 2s in one. Spans are 1, 4, 16, ... for an even
// m and 2, 8, 32, ... after one radix-2 pass of span 1 for an odd m. The pass of span 1
// needs no rotations and runs together with the bit reversal.
//
// The rotations of the pass of span s are kept for the positive direction (the negative one
// takes their conjugates, an exact change of sign), in pairs q, q + 1 (q even):
// w^q, w^(q+1), w^2q, w^2(q+1), w^3q, w^3(q+1), each as (re, im): 12 doubles a pair, read in
// one stream. The passes of one parity follow each other in one table, so the table made for
// the largest m of a parity serves every smaller m of that parity.
constexpr Index rotations_per_butterfly = 6;

constexpr Index pass_rotations(Index span) {
    return rotations_per_butterfly * span;
}

// Where the rotation w^(k q) (k from 1 to 3) of butterfly q lies in a run of pairs that
// starts at an even q.
inline Index rotation_index(Index q, int k) {
    return 12 * (q / 2) + 4 * Index(k - 1) + 2 * (q % 2);
}
inline const double* rotation_of(const double* w, Index q, int k) {
    return w + rotation_index(q, k);
}

// The offset of the pass of span s in its parity's table, in doubles: the smaller spans
// s/4, s/16, ... (down to 2) come first.
Index pass_offset(Index span) {
    Index offset = 0;
    for (Index smaller = span >> 2; smaller >= 2; smaller >>= 2) offset += pass_rotations(smaller);
    return offset;
}

// The rotations of the pass of span s >= 2 for q in [first, first + count), first and
// count even, in the layout of the table.
void fill_pass(double* out, Index span, Index first, Index count) {
    for (Index q = 0; q < count; ++q) {
        for (int k = 1; k <= 3; ++k) {
            double* w = out + rotation_index(q, k);
            rotation((Index(k) * (first + q)) % (4 * span), 4 * span, w[0], w[1]);
        }
    }
}

// [SECTION] Passes, portable form

// The order of a pass's loops: group by group, or (for data held in the first-level cache)
// rotation by rotation across all groups, so that each pair of rotations is put in the form
// of the multiply once for all the groups that use it.
enum class PassOrder { ByGroup, ByRotation };

// One radix-4 butterfly on the complex values x[0], x[s], x[2s], x[3s] ((re, im) pairs, s in
// doubles) with the rotations w1, w2, w3 (conjugated for sign < 0; sign is isign), written
// to the same places of y (x itself, or another array).
inline void butterfly4(const double* x, double* y, Index s, const double* w1, const double* w2,
                       const double* w3, double sign) {
    const double *a = x, *b = x + s, *c = x + 2 * s, *d = x + 3 * s;
    double t1r = w2[0] * b[0] - sign * w2[1] * b[1];
    double t1i = w2[0] * b[1] + sign * w2[1] * b[0];
    double t2r = w1[0] * c[0] - sign * w1[1] * c[1];
    double t2i = w1[0] * c[1] + sign * w1[1] * c[0];
    double t3r = w3[0] * d[0] - sign * w3[1] * d[1];
    double t3i = w3[0] * d[1] + sign * w3[1] * d[0];
    double sr = a[0] + t1r, si = a[1] + t1i;
    double dr = a[0] - t1r, di = a[1] - t1i;
    double pr = t2r + t3r, pi = t2i + t3i;
    // j (T2 - T3) = isign (-(T2 - T3)_i, (T2 - T3)_r).
    double jr = -sign * (t2i - t3i), ji = sign * (t2r - t3r);
    y[0] = sr + pr;
    y[1] = si + pi;
    y[2 * s] = sr - pr;
    y[2 * s + 1] = si - pi;
    y[s] = dr + jr;
    y[s + 1] = di + ji;
    y[3 * s] = dr - jr;
    y[3 * s + 1] = di - ji;
}

// The radix-4 pass of span s over count butterflies from q = first of each group of the n
// values at z, with w the rotations of those butterflies (a run of pairs), written to the
// same places of `to`; sign is isign.
void radix4_portable(const double* z, double* to, Index n, Index span, const double* w, Index first,
                     Index count, double sign) {
    for (Index group = 0; group < n; group += 4 * span) {
        Index at = 2 * (group + first);
        for (Index q = 0; q < count; ++q) {
            butterfly4(z + at + 2 * q, to + at + 2 * q, 2 * span, rotation_of(w, q, 1),
                       rotation_of(w, q, 2), rotation_of(w, q, 3), sign);
        }
    }
}

// The bit reversal and the pass of span 1 in one sweep (m >= 4). Write an index as
// (a, b, c), a and c of 2 bits and b of m - 4; its reversal is (rev c, rev b, rev a). The
// 16 values with middle b and the 16 with middle rev b are closed under the permutation:
// after it, the group of four (a, b, 0..3) holds the column rev a of the rows of rev b,
// taken in the order of rows rev 0..3 = 0, 2, 1, 3. Each such pair of tiles is read, joined
// and written (in place, or to another array of the same layout). The pass of span 1 is
// radix 4 (even m) or radix 2 (odd m).
//
// The pairs of middles (m - 4 bits) b <= rev b of the bit reversal, found block by block.
// Write b = (u, mid, v), u and v of t bits: rev b = (rev v, rev mid, rev u), so the middles
// of the block of one mid (all u and v) pair with those of the block rev mid, and the rows
// of either block lie in 2^t runs of 2^t neighbours. Going through a block at a time keeps
// the lines two rows share in the cache between their two visits.
constexpr int fft_reverse_block_bits = 2;

inline Index reversed_or_zero(Index i, int bits) {
    return bits ? reversed(i, bits) : 0;
}

struct MiddlePairs {
    int bits, t, mid_bits;
    explicit MiddlePairs(int m)
        : bits(m - 4), t(bits / 2 < fft_reverse_block_bits ? bits / 2 : fft_reverse_block_bits),
          mid_bits(bits - 2 * t) {}
    Index blocks() const { return Index(1) << mid_bits; }
    Index rows() const { return Index(1) << t; }
    // The pairs (b[i], rb[i]) of row u of block mid, each pair found once over all blocks;
    // returns how many.
    Index row(Index mid, Index u, Index (&b)[8], Index (&rb)[8]) const {
        Index rmid = reversed_or_zero(mid, mid_bits);
        if (rmid < mid) return 0;
        Index high = (u << (bits - t)) | (mid << t);
        Index low_of_reversed = reversed_or_zero(u, t) | (rmid << t);
        Index count = 0;
        for (Index v = 0; v < rows(); ++v) {
            Index x = high | v;
            Index rx = (reversed_or_zero(v, t) << (bits - t)) | low_of_reversed;
            if (rmid == mid && rx < x) continue;
            b[count] = x;
            rb[count++] = rx;
        }
        return count;
    }
};
static_assert(fft_reverse_block_bits <= 3, "a row of a block holds up to 8 middles");

struct Tile {
    double v[4][4][2]; // [row a][column c][re, im]
};

inline void load_tile(const double* z, Index quarter, Index middle, Tile& t) {
    for (Index a = 0; a < 4; ++a)
        for (Index c = 0; c < 4; ++c) {
            t.v[a][c][0] = z[2 * (a * quarter + 4 * middle + c)];
            t.v[a][c][1] = z[2 * (a * quarter + 4 * middle + c) + 1];
        }
}

// The groups (a, middle, 0..3) from the columns of `from`, written to z.
void join_tile(double* z, Index quarter, Index middle, const Tile& from, bool radix4, double sign) {
    static constexpr Index rev2[4] = {0, 2, 1, 3};
    for (Index a = 0; a < 4; ++a) {
        const double* in[4];
        for (Index c = 0; c < 4; ++c) in[c] = from.v[rev2[c]][rev2[a]];
        double* out = z + 2 * (a * quarter + 4 * middle);
        if (radix4) {
            double sr = in[0][0] + in[1][0], si = in[0][1] + in[1][1];
            double dr = in[0][0] - in[1][0], di = in[0][1] - in[1][1];
            double pr = in[2][0] + in[3][0], pi = in[2][1] + in[3][1];
            double jr = -sign * (in[2][1] - in[3][1]), ji = sign * (in[2][0] - in[3][0]);
            out[0] = sr + pr, out[1] = si + pi;
            out[2] = dr + jr, out[3] = di + ji;
            out[4] = sr - pr, out[5] = si - pi;
            out[6] = dr - jr, out[7] = di - ji;
        } else {
            for (Index half = 0; half < 4; half += 2) {
                const double* u = in[half];
                const double* v = in[half + 1];
                out[2 * half] = u[0] + v[0], out[2 * half + 1] = u[1] + v[1];
                out[2 * half + 2] = u[0] - v[0], out[2 * half + 3] = u[1] - v[1];
            }
        }
    }
}

void reverse_and_first_portable(const double* from, double* z, int m, double sign) {
    Index quarter = Index(1) << (m - 2);
    bool radix4 = m % 2 == 0;
    MiddlePairs pairs(m);
    Index b[8], rb[8];
    Tile x, y;
    for (Index mid = 0; mid < pairs.blocks(); ++mid) {
        for (Index u = 0; u < pairs.rows(); ++u) {
            Index count = pairs.row(mid, u, b, rb);
            for (Index i = 0; i < count; ++i) {
                load_tile(from, quarter, b[i], x);
                if (rb[i] == b[i]) {
                    join_tile(z, quarter, b[i], x, radix4, sign);
                    continue;
                }
                load_tile(from, quarter, rb[i], y);
                join_tile(z, quarter, b[i], y, radix4, sign);
                join_tile(z, quarter, rb[i], x, radix4, sign);
            }
        }
    }
}

// [SECTION] Passes, AVX2 and FMA

#if defined(FENPLOT_FFT_AVX2)

// A pair of rotations of the table, (wr_q, wi_q, wr_q+1, wi_q+1), as the real parts and the
// imaginary parts each doubled: the form the complex multiply takes.
struct RotationPair {
    __m256d re, im;
};

__attribute__((target("avx2,fma"))) inline RotationPair load_rotations(const double* w) {
    __m256d pair = _mm256_loadu_pd(w);
    return {_mm256_movedup_pd(pair), _mm256_permute_pd(pair, 0xF)};
}

// w v for two complex values per register: (wr vr - wi vi, wr vi + wi vr), or with w
// conjugated for the negative direction, (wr vr + wi vi, wr vi - wi vr).
template <bool negative>
__attribute__((target("avx2,fma"))) inline __m256d multiply(RotationPair w, __m256d v) {
    __m256d swapped = _mm256_mul_pd(w.im, _mm256_permute_pd(v, 0x5));
    return negative ? _mm256_fmsubadd_pd(w.re, v, swapped) : _mm256_fmaddsub_pd(w.re, v, swapped);
}

// j x = isign (-xi, xr): the parts swapped, then the sign mask (-0.0 in the lane to negate).
__attribute__((target("avx2,fma"))) inline __m256d times_j(__m256d x, __m256d mask) {
    return _mm256_xor_pd(_mm256_permute_pd(x, 0x5), mask);
}

__attribute__((target("avx2,fma"))) inline __m256d j_mask_of(bool negative) {
    return negative ? _mm256_set_pd(-0.0, 0.0, -0.0, 0.0) : _mm256_set_pd(0.0, -0.0, 0.0, -0.0);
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

// Two butterflies of the radix-4 pass on x, x + s, x + 2s, x + 3s (s in doubles) with their
// rotations, written to the same places of y.
template <bool negative>
__attribute__((target("avx2,fma"))) inline void butterfly4_avx2(const double* x, double* y, Index s,
                                                                RotationPair w1, RotationPair w2,
                                                                RotationPair w3, __m256d j_mask) {
    __m256d t1 = multiply<negative>(w2, _mm256_loadu_pd(x + s));
    __m256d t2 = multiply<negative>(w1, _mm256_loadu_pd(x + 2 * s));
    __m256d t3 = multiply<negative>(w3, _mm256_loadu_pd(x + 3 * s));
    Butterfly4 out = combine(_mm256_loadu_pd(x), t1, t2, t3, j_mask);
    _mm256_storeu_pd(y, out.a);
    _mm256_storeu_pd(y + s, out.b);
    _mm256_storeu_pd(y + 2 * s, out.c);
    _mm256_storeu_pd(y + 3 * s, out.d);
}

// The radix-4 pass of span s >= 2, two butterflies at a time (count even).
template <bool negative, PassOrder order>
__attribute__((target("avx2,fma"))) void radix4_avx2(const double* z, double* to, Index n,
                                                     Index span, const double* w, Index first,
                                                     Index count) {
    const __m256d j_mask = j_mask_of(negative);
    const Index s = 2 * span; // in doubles
    if (order == PassOrder::ByRotation) {
        const double* pair = w;
        for (Index q = 0; q < 2 * count; q += 4, pair += 12) {
            RotationPair w1 = load_rotations(pair);
            RotationPair w2 = load_rotations(pair + 4);
            RotationPair w3 = load_rotations(pair + 8);
            for (Index at = 2 * first + q; at < 2 * n; at += 4 * s)
                butterfly4_avx2<negative>(z + at, to + at, s, w1, w2, w3, j_mask);
        }
        return;
    }
    for (Index group = 0; group < n; group += 4 * span) {
        Index at = 2 * (group + first);
        const double* pair = w;
        for (Index q = 0; q < 2 * count; q += 4, pair += 12) {
            butterfly4_avx2<negative>(z + at + q, to + at + q, s, load_rotations(pair),
                                      load_rotations(pair + 4), load_rotations(pair + 8), j_mask);
        }
    }
}

// The groups (a, middle, 0..3) from the columns of the tile rows (two registers a row, the
// columns 0, 1 and 2, 3), written to z: the rows taken as A, B, C, D in the order 0, 2, 1, 3
// give the four outputs of every column at once; column col goes to row rev col.
template <bool radix4>
__attribute__((target("avx2,fma"))) inline void
join_tile_avx2(double* z, Index quarter, Index middle, const __m256d (&r)[8], __m256d j_mask) {
    double* out = z + 8 * middle;
    for (int half = 0; half < 2; ++half) {
        __m256d a = r[half], b = r[4 + half], c = r[2 + half], d = r[6 + half];
        __m256d o0, o1, o2, o3;
        if (radix4) {
            Butterfly4 f = combine(a, b, c, d, j_mask);
            o0 = f.a, o1 = f.b, o2 = f.c, o3 = f.d;
        } else {
            o0 = _mm256_add_pd(a, b), o1 = _mm256_sub_pd(a, b);
            o2 = _mm256_add_pd(c, d), o3 = _mm256_sub_pd(c, d);
        }
        // Column 2 half goes to row half (rev of 0 is 0, of 2 is 1), column 2 half + 1 to
        // row half + 2.
        double* low = out + 2 * Index(half) * quarter;
        double* high = out + 2 * Index(half + 2) * quarter;
        _mm256_storeu_pd(low, _mm256_permute2f128_pd(o0, o1, 0x20));
        _mm256_storeu_pd(low + 4, _mm256_permute2f128_pd(o2, o3, 0x20));
        _mm256_storeu_pd(high, _mm256_permute2f128_pd(o0, o1, 0x31));
        _mm256_storeu_pd(high + 4, _mm256_permute2f128_pd(o2, o3, 0x31));
    }
}

__attribute__((target("avx2,fma"))) inline void load_tile_avx2(const double* z, Index quarter,
                                                               Index middle, __m256d (&r)[8]) {
    const double* row = z + 8 * middle;
    for (Index a = 0; a < 4; ++a) {
        r[2 * a] = _mm256_loadu_pd(row + 2 * a * quarter);
        r[2 * a + 1] = _mm256_loadu_pd(row + 2 * a * quarter + 4);
    }
}

template <bool radix4>
__attribute__((target("avx2,fma"))) void reverse_and_first_avx2(const double* from, double* z,
                                                                int m, double sign) {
    const __m256d j_mask = j_mask_of(sign < 0);
    Index quarter = Index(1) << (m - 2);
    MiddlePairs pairs(m);
    Index b[8], rb[8];
    __m256d x[8], y[8];
    for (Index mid = 0; mid < pairs.blocks(); ++mid) {
        for (Index u = 0; u < pairs.rows(); ++u) {
            Index count = pairs.row(mid, u, b, rb);
            for (Index i = 0; i < count; ++i) {
                load_tile_avx2(from, quarter, b[i], x);
                if (rb[i] == b[i]) {
                    join_tile_avx2<radix4>(z, quarter, b[i], x, j_mask);
                    continue;
                }
                load_tile_avx2(from, quarter, rb[i], y);
                join_tile_avx2<radix4>(z, quarter, b[i], y, j_mask);
                join_tile_avx2<radix4>(z, quarter, rb[i], x, j_mask);
            }
        }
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

    // The bit reversal and the pass of span 1 (m >= 4).
    void reverse_and_first(const double* from, double* z, int m) const {
#if defined(FENPLOT_FFT_AVX2)
        if (avx2) {
            if (m % 2 == 0) return reverse_and_first_avx2<true>(from, z, m, sign);
            return reverse_and_first_avx2<false>(from, z, m, sign);
        }
#endif
        reverse_and_first_portable(from, z, m, sign);
    }
    // The radix-4 pass of span s on the n values at z, written to `to` (z itself when null).
    void radix4(double* z, Index n, Index span, const double* w, Index first, Index count,
                PassOrder order = PassOrder::ByGroup, double* to = nullptr) const {
        if (!to) to = z;
#if defined(FENPLOT_FFT_AVX2)
        if (avx2 && count % 2 == 0) {
            if (order == PassOrder::ByRotation) {
                if (sign < 0)
                    return radix4_avx2<true, PassOrder::ByRotation>(z, to, n, span, w, first,
                                                                    count);
                return radix4_avx2<false, PassOrder::ByRotation>(z, to, n, span, w, first, count);
            }
            if (sign < 0)
                return radix4_avx2<true, PassOrder::ByGroup>(z, to, n, span, w, first, count);
            return radix4_avx2<false, PassOrder::ByGroup>(z, to, n, span, w, first, count);
        }
#else
        (void)order;
#endif
        radix4_portable(z, to, n, span, w, first, count, sign);
    }
};

// The transforms of fewer than 16 values: the permutation, the pass of span 1, then radix 4
// with rotations made on the spot.
void short_transform(double* z, int m, const Passes& passes) {
    bit_reverse_short(z, m);
    Index n = Index(1) << m;
    if (m % 2 == 1) {
        for (Index i = 0; i < n; i += 2) {
            double* a = z + 2 * i;
            double ar = a[0], ai = a[1], br = a[2], bi = a[3];
            a[0] = ar + br, a[1] = ai + bi;
            a[2] = ar - br, a[3] = ai - bi;
        }
    } else {
        const double one[2] = {1, 0};
        for (Index i = 0; i < n; i += 4)
            butterfly4(z + 2 * i, z + 2 * i, 2, one, one, one, passes.sign);
    }
    if (m == 3) {
        double rotations[pass_rotations(2)];
        fill_pass(rotations, 2, 0, 2);
        passes.radix4(z, n, 2, rotations, 0, 2);
    }
}

// The passes after the first run at three levels of blocks: those whose groups fit in
// fft_level1 values run block by block at that size (held in the first-level cache), then
// those whose groups fit in fft_level2 values block by block at that size, each such block
// once for both levels, so that the data goes through the memory once for all of them. The
// rest run over the whole transform two at a time (see paired_passes), one left over alone.
constexpr Index fft_level1 = Index(1) << 11;
constexpr Index fft_level2 = Index(1) << 15;

// Two passes of spans s and 4s in one sweep: for a group of 16s values, the 16 values
// q + k s (k from 0 to 15) are closed under both, so they are taken fft_pair_columns
// neighbouring q at a time into a buffer, joined by both passes there and put back.
constexpr Index fft_pair_columns = 16;

void paired_passes(double* z, Index n, Index span, const Passes& passes, const double* table) {
    constexpr Index columns = fft_pair_columns;
    double buffer[2 * 16 * columns];
    const double* w_low = table + pass_offset(span);
    const double* w_high = table + pass_offset(4 * span);
    for (Index group = 0; group < n; group += 16 * span) {
        double* g = z + 2 * group;
        for (Index first = 0; first < span; first += columns) {
            for (Index k = 0; k < 16; ++k) {
                const double* from = g + 2 * (k * span + first);
                double* to = buffer + 2 * k * columns;
                for (Index i = 0; i < 2 * columns; ++i) to[i] = from[i];
            }
            passes.radix4(buffer, 16 * columns, columns, w_low + rotations_per_butterfly * first, 0,
                          columns);
            for (Index j = 0; j < 4; ++j)
                passes.radix4(buffer, 16 * columns, 4 * columns,
                              w_high + rotations_per_butterfly * (first + j * span), j * columns,
                              columns);
            for (Index k = 0; k < 16; ++k) {
                const double* from = buffer + 2 * k * columns;
                double* to = g + 2 * (k * span + first);
                for (Index i = 0; i < 2 * columns; ++i) to[i] = from[i];
            }
        }
    }
}

// The passes on z; with `to` other than z the last pass (span n/4) writes its results there
// instead of in place.
void run_passes(double* z, int m, const Passes& passes, const double* table, double* to) {
    Index n = Index(1) << m;
    Index first_span = m % 2 == 1 ? 2 : 4;
    Index level1 = n < fft_level1 ? n : fft_level1;
    Index level2 = n < fft_level2 ? n : fft_level2;
    // The largest span run in place.
    Index in_place = to == z ? n / 4 : n / 16;
    for (Index start2 = 0; start2 < n; start2 += level2) {
        double* block2 = z + 2 * start2;
        for (Index start1 = 0; start1 < level2; start1 += level1) {
            double* block1 = block2 + 2 * start1;
            for (Index span = first_span; 4 * span <= level1 && span <= in_place; span *= 4)
                passes.radix4(block1, level1, span, table + pass_offset(span), 0, span,
                              PassOrder::ByRotation);
        }
        for (Index span = first_span; 4 * span <= level2 && span <= in_place; span *= 4) {
            if (4 * span <= level1) continue;
            passes.radix4(block2, level2, span, table + pass_offset(span), 0, span);
        }
    }
    Index span = first_span;
    while (4 * span <= level2) span *= 4;
    for (; span <= in_place; span *= 4) {
        if (4 * span <= in_place) {
            paired_passes(z, n, span, passes, table);
            span *= 4;
        } else {
            passes.radix4(z, n, span, table + pass_offset(span), 0, span);
        }
    }
    if (to != z)
        passes.radix4(z, n, n / 4, table + pass_offset(n / 4), 0, n / 4, PassOrder::ByGroup, to);
}

// Without room for the table: each pass makes its rotations in chunks of a fixed buffer.
void run_passes_in_chunks(double* z, int m, const Passes& passes) {
    constexpr Index chunk = 256;
    double rotations[rotations_per_butterfly * chunk];
    Index n = Index(1) << m;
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
//
// The block of a table also holds a work area of up to fft_work_values complex values,
// aligned for the vector passes: data that is not (malloc gives 16 bytes, and every pair of
// values would straddle a vector boundary in half the loads) is permuted into the work area
// and the last pass writes it back, so that the passes in between run on aligned values.
constexpr Index fft_work_values = Index(1) << 16;
constexpr std::uintptr_t fft_vector_bytes = 32;

struct KeptTable {
    double* block = nullptr;
    const double* rotations = nullptr;
    double* work = nullptr;
    Index work_values = 0;
    int m = 0;
};
KeptTable g_tables[2];

// The table for m >= 4, or null when there is no room for it.
const KeptTable* rotation_table(int m) {
    KeptTable& kept = g_tables[m % 2];
    if (kept.m >= m) return &kept;
    Index n = Index(1) << m;
    Index first_span = m % 2 == 1 ? 2 : 4;
    Index size = 0;
    for (Index span = first_span; 4 * span <= n; span *= 4)
        size = pass_offset(span) + pass_rotations(span);
    Index work_values = n < fft_work_values ? n : fft_work_values;
    Index room = size + fft_vector_bytes / sizeof(double) + 2 * work_values;
    void* block = fenwin::heap::allocate(room * sizeof(double));
    if (!block) return nullptr;
    auto* table = static_cast<double*>(block);
    for (Index span = first_span; 4 * span <= n; span *= 4)
        fill_pass(table + pass_offset(span), span, 0, span);
    if (kept.block) fenwin::heap::release(kept.block);
    auto after_table = reinterpret_cast<std::uintptr_t>(table + size);
    std::uintptr_t misalignment = after_table % fft_vector_bytes;
    Index skip = misalignment ? (fft_vector_bytes - misalignment) / sizeof(double) : 0;
    kept = {table, table, table + size + skip, work_values, m};
    return &kept;
}

} // namespace

void release_fft_tables() {
    for (KeptTable& kept : g_tables) {
        if (kept.block) fenwin::heap::release(kept.block);
        kept = KeptTable{};
    }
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
    Passes passes{use_avx2(), direction < 0 ? -1.0 : 1.0};
    if (m < 4) {
        short_transform(data, m, passes);
        return;
    }
    // The table takes as much room as the data; without it the rotations are made pass by
    // pass, slower but with the same values.
    const KeptTable* table = rotation_table(m);
    if (!table) {
        passes.reverse_and_first(data, data, m);
        run_passes_in_chunks(data, m, passes);
        return;
    }
    Index n = Index(1) << m;
    bool aligned = reinterpret_cast<std::uintptr_t>(data) % fft_vector_bytes == 0;
    double* work = passes.avx2 && !aligned && n <= table->work_values ? table->work : data;
    // The same operations on the same values whichever array holds them: the same bits.
    passes.reverse_and_first(data, work, m);
    run_passes(work, m, passes, table->rotations, data);
    // The flag was clear on entry and nothing here records an error, so it is still clear.
}

} // namespace fenplot::numerics
