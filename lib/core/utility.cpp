#include "core/utility.h"

#include "core/arc_sine.h"

#include <fenwin/system.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>

namespace fenplot::core {

namespace {

// Below this distance from an integer a real counts as that integer, and beyond this
// magnitude an argument of the inverse functions counts as +-1 (1 - 1.2e-16).
constexpr double integer_tolerance = 1.2e-16;
constexpr long double unit_limit = arc_sine_unit_limit;

constexpr long double pi_l = std::numbers::pi_v<long double>;

// A long double result as a finite double, capped where it leaves the range of doubles.
double capped(long double value) {
    if (std::isnan(value)) return 0.0;
    if (value > DBL_MAX) return infinite_real;
    if (value < -DBL_MAX) return -infinite_real;
    return double(value);
}

} // namespace

std::int16_t MinInt(std::int16_t a, std::int16_t b) {
    return b < a ? b : a;
}

double MinReal(double a, double b) {
    return a > b ? b : a;
}

double MaxReal(double a, double b) {
    return a > b ? a : b;
}

double IntToReal(std::int16_t n) {
    return double(n);
}

double CallRealFunction0(RealFunction0 function) {
    return function ? function() : 0.0;
}

double CallRealFunction1(RealFunction1 function, double x) {
    return function ? function(x) : 0.0;
}

double finite_or_capped(double value) {
    if (std::isnan(value)) return 0.0;
    if (std::isinf(value)) return value > 0 ? infinite_real : -infinite_real;
    return value;
}

double raise_power(double x, double y) {
    if (std::isnan(x) || std::isnan(y)) return 0.0;
    if (x == 0.0) {
        if (y > 0.0) return 0.0;
        return y == 0.0 ? 1.0 : infinite_real;
    }
    // x^0 and 1^y are 1, also where the product below would meet an infinity (0 * inf).
    if (y == 0.0 || x == 1.0) return 1.0;
    // Rounded halves to even; kept as a real, so a y of any size is fine.
    double n = std::nearbyint(y);
    bool integral = std::fabs(n - y) < integer_tolerance;
    if (!integral && x < 0.0) return 0.0;
    // x^y = exp(y ln |x|) in extended precision: a double-only product misses exact powers
    // by one unit in the last place.
    long double magnitude =
        std::exp(static_cast<long double>(y) * std::log(std::fabs(static_cast<long double>(x))));
    if (integral && x < 0.0 && std::fmod(n, 2.0) != 0.0) magnitude = -magnitude;
    return capped(magnitude);
}

std::int16_t sign_of(double x) {
    if (x > 0.0) return 1;
    if (x == 0.0 || std::isnan(x)) return 0;
    return -1;
}

double tangent(double x) {
    double s = std::sin(x);
    double c = std::cos(x);
    if (c == 0.0) return sign_of(s) * infinite_real;
    return finite_or_capped(s / c);
}

double arc_cosine(double x) {
    if (std::isnan(x)) return 0.0;
    long double v = x;
    if (std::fabs(v) > unit_limit) return x > 0.0 ? 0.0 : std::numbers::pi;
    long double root = std::sqrt(1.0L - v * v);
    if (v > 0.5L) return capped(std::atan(root / v));
    if (v > -0.5L) return capped(pi_l / 2 - std::atan(v / root));
    return capped(pi_l + std::atan(root / v));
}

double arc_sine(double x) {
    return arc_sine_of(x);
}

char* make_pchar(PString& text) {
    if (text.length == PString::capacity) text.length = PString::capacity - 1;
    text.chars[text.length] = '\0';
    return text.chars;
}

void trim(PString& text) {
    std::size_t end = text.length;
    while (end > 0 && text.chars[end - 1] == ' ') --end;
    std::size_t first = 0;
    while (first < end && text.chars[first] == ' ') ++first;
    std::memmove(text.chars, text.chars + first, end - first);
    text.length = std::uint8_t(end - first);
}

PString int_to_text(std::int32_t n) {
    char digits[16];
    auto [end, error] = std::to_chars(digits, digits + sizeof digits, n);
    (void)error;
    return PString::from(std::string_view(digits, std::size_t(end - digits)));
}

namespace {

// " d.ddddddddddddddE+dddd": 23 characters for every finite x.
PString scientific_text(double x) {
    char mantissa[64];
    std::snprintf(mantissa, sizeof mantissa, "%.14E", std::fabs(x));
    const char* e = std::strchr(mantissa, 'E');
    int exponent = e ? std::atoi(e + 1) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%c%.16sE%c%04d", x < 0.0 ? '-' : ' ', mantissa,
                  exponent < 0 ? '-' : '+', std::abs(exponent));
    return PString::from(text);
}

} // namespace

PString real_to_text(double x, std::int16_t decimals) {
    if (std::isnan(x)) return PString::from("NaN");
    if (std::isinf(x)) return PString::from(x > 0 ? "Inf" : "-Inf");
    if (x == 0.0) x = 0.0; // no sign for a negative zero
    if (decimals < 0) return scientific_text(x);
    int needed = std::snprintf(nullptr, 0, "%.*f", int(decimals), x);
    if (needed < 0 || std::size_t(needed) > PString::capacity) return scientific_text(x);
    char text[PString::capacity + 1];
    std::snprintf(text, sizeof text, "%.*f", int(decimals), x);
    return PString::from(std::string_view(text, std::size_t(needed)));
}

std::int32_t timer_hundredths() {
    fenwin::TimeOfDay time = fenwin::time_of_day();
    return ((std::int32_t(time.hours) * 60 + time.minutes) * 60 + time.seconds) * 100 +
           time.hundredths;
}

} // namespace fenplot::core
