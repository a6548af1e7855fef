#pragma once

// Small mathematical and text routines shared by the whole library and behind the utility
// exports. Every real routine here returns a finite value: 1.7e308 (`infinite_real`) stands
// for an infinite result, so that nothing a caller draws with can turn into NaN or Inf on
// its way to integer window coordinates.

#include "core/pstring.h"

#include <cstdint>

namespace fenplot::core {

// The library's stand-in for an infinite result.
constexpr double infinite_real = 1.7e308;

// The smaller of the two; a when equal.
std::int16_t MinInt(std::int16_t a, std::int16_t b);
// b when a > b, else a.
double MinReal(double a, double b);
// a when a > b, else b.
double MaxReal(double a, double b);
double IntToReal(std::int16_t n);

// How the library calls a caller's function. A null function gives 0.0, and a NaN or an
// infinite result is passed on unchanged (the numerical methods report those themselves).
using RealFunction0 = double (*)();
using RealFunction1 = double (*)(double);
double CallRealFunction0(RealFunction0 function);
double CallRealFunction1(RealFunction1 function, double x);

// NaN becomes 0, an infinity +-infinite_real, anything else stays.
double finite_or_capped(double value);

// x to the power y. 0^y: 0 for y > 0, 1 for y = 0, infinite_real for y < 0. A y within
// 1.2e-16 of an integer n counts as n (a negative x then gives a real result, negative for
// odd n). A negative x with any other y has no real power: 0.0. Computed in extended
// precision, so that exact powers such as 2^10 come out exact.
double raise_power(double x, double y);
// 1 for x > 0, 0 for x = 0 (and for NaN), -1 otherwise.
std::int16_t sign_of(double x);
// sin x / cos x, or sign(sin x) * infinite_real where cos x is exactly 0.
double tangent(double x);
// Arc cosine and arc sine; arguments beyond +-1 count as +-1.
double arc_cosine(double x);
double arc_sine(double x);

// Writes a zero byte after the text's last character and returns its first character, so
// the same storage serves as a null-terminated text. A text of 255 characters has no room
// for that byte inside its 256 bytes: it is cut to 254 characters first.
char* make_pchar(PString& text);
// Removes leading and trailing spaces (only the space character counts).
void trim(PString& text);
// Decimal form, "-" before negative numbers, no padding.
PString int_to_text(std::int32_t n);
// decimals >= 0: fixed-point form with that many decimals, no padding. decimals < 0: the
// 23-character scientific form " d.ddddddddddddddE+dddd" ("-" in place of the space for a
// negative number). A fixed form that would not fit into 255 characters is given in the
// scientific form instead, rather than cut. NaN and infinities read "NaN", "Inf", "-Inf".
PString real_to_text(double x, std::int16_t decimals);

// Hundredths of a second since midnight of the local time of day (fenwin's clock):
// ((h * 60 + m) * 60 + s) * 100 + c.
std::int32_t timer_hundredths();

} // namespace fenplot::core
