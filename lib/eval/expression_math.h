#pragma once

// The arithmetic of one expression node, shared by the node-by-node evaluator and the
// compiled program so that both give the same bits. A node that raises an error yields 0;
// only the first error of an evaluation is kept (`error` < 0 means none yet). Every value
// leaves a node through bounded(): beyond U (or NaN) is error 16, below the lower bound 0.

#include "core/arc_sine.h"
#include "eval/compiled_expression.h"
#include "eval/compiler.h"
#include "eval/expression_unit.h"
#include "eval/symbol_table.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace fenplot::eval::math {

inline void raise(int& error, ExpressionError n) {
    if (error < 0) error = int(n);
}

// The value a node leaves: |v| <= U and |v| >= the lower bound pass; smaller magnitudes
// (also -0) become 0; larger ones, infinities and NaN raise error 16 and give 0. On the
// bits of |v| as an unsigned number this is one range test, NaN lying above infinity.
[[gnu::cold]] inline double out_of_bounds(double v, const NumericLimits& limits, int& error) {
    if (std::fabs(v) < limits.lower) return 0.0;
    raise(error, ExpressionError::TooLarge);
    return 0.0;
}

inline bool within_bounds(double v, std::uint64_t lower_bits, std::uint64_t span) {
    std::uint64_t bits = std::bit_cast<std::uint64_t>(v) & ~(std::uint64_t(1) << 63);
    return bits - lower_bits <= span;
}

inline double bounded(double v, const NumericLimits& limits, int& error) {
    std::uint64_t lower_bits = std::bit_cast<std::uint64_t>(limits.lower);
    std::uint64_t span = std::bit_cast<std::uint64_t>(limits.upper) - lower_bits;
    if (within_bounds(v, lower_bits, span)) [[likely]]
        return v;
    return out_of_bounds(v, limits, error);
}

constexpr double half_pi = 1.5707963267948966;

// e^v in extended precision into `e` (0 for v < -L); false for v > L, where the caller
// raises error 16.
inline bool exp_extended(long double v, const NumericLimits& limits, long double& e) {
    e = 0;
    if (std::fabs(v) > limits.exponent) return v <= 0;
    e = std::exp(v);
    return true;
}

// e^|v| - 1 in extended precision, for |v| <= L: the hyperbolic functions of small
// arguments from it lose nothing to the cancellation in e - 1/e.
inline long double expm1_extended(long double v) {
    return std::expm1(std::fabs(v));
}

// a^b.
inline double power(double a, double b, const NumericLimits& limits, int& error) {
    if (a == 0) {
        if (b > 0) return 0;
        if (b == 0) return 1;
        raise(error, ExpressionError::NegativePowerOfZero);
        return 0;
    }
    if (b == 2) return a * a;
    // The C library's power is within 1 ulp and many times faster than the extended
    // logarithm and exponential; the extended ones decide only near the limit L, so that
    // error 16 and the underflow to 0 fall where they always did.
    double magnitude_b = std::fabs(b);
    bool whole_b = std::fabs(std::trunc(magnitude_b + 0.5) - magnitude_b) < 1E-12;
    if (a > 0 || whole_b) {
        double estimate = std::log(std::fabs(a)) * b;
        if (std::fabs(estimate) < limits.exponent - 1) {
            double result = std::pow(std::fabs(a), b);
            if (a < 0 && magnitude_b - 2 * std::trunc(magnitude_b / 2 + 0.1) > 0.5)
                result = -result;
            return result;
        }
    }
    long double t = std::log(std::fabs((long double)a)) * (long double)b;
    long double magnitude = std::fabs((long double)b);
    bool whole = std::fabs(std::trunc(magnitude + 0.5L) - magnitude) < 1E-12L;
    if (!whole && a < 0) {
        raise(error, ExpressionError::FractionalPower);
        return 0;
    }
    if (std::fabs(t) > limits.exponent) {
        if (t >= 0) raise(error, ExpressionError::TooLarge);
        return 0;
    }
    long double result = std::exp(t);
    if (a < 0 && magnitude - 2 * std::trunc(magnitude / 2 + 0.1L) > 0.5L) result = -result;
    return double(result);
}

// One step of the Wichmann-Hill generator, then rnd(n): u in [0, 1) for n rounding to 1,
// else a whole number from 1 to k. The generator advances also when n is out of range.
inline double random_value(double n, RandomSeeds& s, int& error) {
    // Products stay within 16 bits for every 16-bit seed, so int arithmetic is exact.
    int s1 = 171 * (s.s1 % 177) - 2 * (s.s1 / 177);
    if (s1 < 0) s1 += 30269;
    int s2 = 172 * (s.s2 % 176) - 35 * (s.s2 / 176);
    if (s2 < 0) s2 += 30307;
    int s3 = 170 * (s.s3 % 178) - 63 * (s.s3 / 178);
    if (s3 < 0) s3 += 30323;
    s = {std::int16_t(s1), std::int16_t(s2), std::int16_t(s3)};
    long double sum = s1 / 30269.0L + s2 / 30307.0L + s3 / 30323.0L;
    long double u = sum - std::trunc(sum);
    if (n < 0.5 || n > 32766) {
        raise(error, ExpressionError::RndRange);
        return 0;
    }
    // Nearest whole number, halves to even.
    double k = std::nearbyint(n);
    if (k == 1) return double(u);
    return double(std::trunc((long double)k * u) + 1);
}

// The built-ins that can raise no error (sin, cos, abs), as apply_function computes them.
template <FunctionCode code>
inline double plain_function(double v) {
    if constexpr (code == FunctionCode::Sin) {
        return std::sin(v);
    } else if constexpr (code == FunctionCode::Cos) {
        return std::cos(v);
    } else {
        static_assert(code == FunctionCode::Abs, "a built-in that can raise errors");
        return std::fabs(v);
    }
}

// The built-in functions, by code; v is the argument's value.
inline double apply_function(FunctionCode code, double v, const NumericLimits& limits, int& error) {
    switch (code) {
    case FunctionCode::Exp:
        // The C library's exponential is within 1 ulp (about 0.51) and ten times faster than
        // the extended one.
        if (std::fabs(v) <= limits.exponent) return std::exp(v);
        if (v <= 0) return 0;
        raise(error, ExpressionError::TooLarge);
        return 0;
    case FunctionCode::Log:
        if (v > 0) return double(std::log((long double)v) / limits.ln10);
        raise(error, ExpressionError::LogDomain);
        return 0;
    case FunctionCode::Ln:
        if (v > 0) return std::log(v);
        raise(error, ExpressionError::LogDomain);
        return 0;
    case FunctionCode::Sqrt:
        if (v >= 0) return std::sqrt(v);
        raise(error, ExpressionError::NegativeRoot);
        return 0;
    case FunctionCode::Sin:
        return plain_function<FunctionCode::Sin>(v);
    case FunctionCode::Cos:
        return plain_function<FunctionCode::Cos>(v);
    case FunctionCode::Tan: {
        // Within 1 ulp, where sin / cos rounds three times. |cos v| <= the lower bound makes
        // |tan v| about 1 / |cos v| or more, so only such values need the cosine.
        double t = std::tan(v);
        if (std::fabs(t) >= 0.5 / limits.lower && std::fabs(std::cos(v)) <= limits.lower) {
            raise(error, ExpressionError::TooLarge);
            return 0;
        }
        return t;
    }
    case FunctionCode::Atan:
        return std::atan(v);
    case FunctionCode::Acos:
        // pi/2 - ARCSIN(v), as the library defines it (and a test pins): near v = 1 the
        // subtraction keeps only a few of the bits.
        return half_pi - core::arc_sine_of(v);
    case FunctionCode::Asin:
        return core::arc_sine_of(v);
    case FunctionCode::Cosh: {
        long double e;
        if (!exp_extended(std::fabs((long double)v), limits, e)) break;
        return double((e + 1 / e) * 0.5L);
    }
    case FunctionCode::Sinh: {
        long double e;
        if (!exp_extended(std::fabs((long double)v), limits, e)) break;
        if (std::fabs(v) < 0.5) {
            // (e - 1/e) / 2 = (m + m / (m + 1)) / 2 with m = e - 1, without cancellation.
            long double m = expm1_extended(v);
            long double s = (m + m / (m + 1)) * 0.5L;
            return double(v >= 0 ? s : -s);
        }
        if (v >= 0) return double((e - 1 / e) * 0.5L);
        return double((1 / e - e) * 0.5L);
    }
    case FunctionCode::Tanh: {
        long double e;
        if (!exp_extended(v, limits, e)) break;
        if (std::fabs(v) < 0.5) {
            // 1 - 2 / (e^2 + 1) = m / (m + 2) with m = e^2|v| - 1, sign of v.
            long double m = expm1_extended(2 * (long double)v);
            long double t = m / (m + 2);
            return double(v >= 0 ? t : -t);
        }
        return double(1 - 2 / (e * e + 1));
    }
    case FunctionCode::Abs:
        return plain_function<FunctionCode::Abs>(v);
    case FunctionCode::Rnd: {
        RandomSeeds seeds = random_seeds();
        double r = random_value(v, seeds, error);
        set_random_seeds(seeds);
        return r;
    }
    case FunctionCode::FnH:
        return v < 0 ? 0.0 : (v == 0 ? 0.5 : 1.0);
    default:
        raise(error, ExpressionError::Unknown);
        return 0;
    }
    // exp, cosh, sinh or tanh beyond L.
    raise(error, ExpressionError::TooLarge);
    return 0;
}

// The value of a binary node over its operands' values (the divisor checked for 0).
inline double binary_value(BinaryOp op, double a, double b, const NumericLimits& limits,
                           int& error) {
    switch (op) {
    case BinaryOp::Add:
        return a + b;
    case BinaryOp::Subtract:
        return a - b;
    case BinaryOp::Multiply:
        return a * b;
    case BinaryOp::Divide:
        if (b == 0) {
            raise(error, ExpressionError::DivisionByZero);
            return 0;
        }
        return a / b;
    case BinaryOp::Power:
        return power(a, b, limits, error);
    }
    raise(error, ExpressionError::Unknown);
    return 0;
}

} // namespace fenplot::eval::math
