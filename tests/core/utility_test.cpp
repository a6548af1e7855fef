/*
 * Checks the numeric, text and timer helpers, mostly with tables of inputs and exact results. A
 * rule that runs through the numeric part is that the results stay finite: NaN, infinities, poles
 * and overflow are mapped to ordinary values. The text part works on PString, whose length field
 * alone says where a text ends. The timer test replaces the time source and has to put it back
 * afterwards. Two further tests compare powers and the scientific number format with the standard
 * library over many values.
 */
#include "core/utility.h"

#include <fenwin/system.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <numbers>
#include <string>

using namespace fenplot::core;

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();
constexpr double pi = std::numbers::pi;

std::string text_of(const PString& text) {
    return std::string(text.view());
}

} // namespace

TEST(UtilityMinMax, ChoosesAsDocumented) {
    EXPECT_EQ(MinInt(3, -2), -2);
    EXPECT_EQ(MinInt(-32768, 32767), -32768);
    EXPECT_EQ(MinReal(1.0, 2.0), 1.0);
    EXPECT_EQ(MinReal(2.0, 1.0), 1.0);
    EXPECT_EQ(MaxReal(1.0, 2.0), 2.0);
    EXPECT_EQ(MaxReal(2.0, 1.0), 2.0);
    // Equal values: MinReal gives a, MaxReal b (visible with signed zeros).
    EXPECT_TRUE(std::signbit(MinReal(-0.0, 0.0)));
    // The two zeros compare equal, so EXPECT_EQ could not tell which argument was returned; the
    // sign bit can.
    EXPECT_FALSE(std::signbit(MaxReal(-0.0, 0.0)));
    EXPECT_EQ(IntToReal(-32768), -32768.0);
}

TEST(UtilityCalls, CallCallerFunctions) {
    EXPECT_EQ(CallRealFunction0([] { return 2.5; }), 2.5);
    EXPECT_EQ(CallRealFunction1([](double x) { return x * x; }, 3.0), 9.0);
    // A null function is not called; the result is 0.
    EXPECT_EQ(CallRealFunction0(nullptr), 0.0);
    EXPECT_EQ(CallRealFunction1(nullptr, 3.0), 0.0);
}

TEST(UtilityRaise, Table) {
    // For a negative x the outcome depends on whether y counts as an integer. With x = -8, y =
    // 1e-17 is taken as 0 and gives 1, while y = 2e-16 is too far from 0 and gives 0. The parity
    // of a large y still sets the sign: -0.5 to the power -100001 overflows, and the odd exponent
    // makes it -infinite_real.
    struct Case {
        double x, y, expected;
    } cases[] = {
        {2, 10, 1024},
        {-2, 3, -8},
        {-2, -1, -0.5},
        {-2, 2, 4},
        {0, 0, 1},
        {0, -1, infinite_real},
        {0, 2.5, 0},
        {4, 0.5, 2},
        {10, 2, 100},
        {3, 3, 27},
        {2, -2, 0.25},
        {10, -1, 0.1},
        {-3, 0, 1},
        {1, 1e6, 1},
        // y within 1.2e-16 of an integer counts as that integer.
        {-2, 3 + 2e-17, -8},
        {-8, 1e-17, 1},
        {-8, 2e-16, 0},
        // Left open: a negative x with a non-integer y has no real power.
        {-2, 0.5, 0},
        {-8, 1.0 / 3.0, 0},
        // Left open: a rounded y far outside 16 bits is still an integer, parity kept.
        {-1, 40001, -1},
        {-1, 1e20, 1},
        {-0.5, -100001, -infinite_real},
        // Overflow, and non-finite input, give finite values.
        {10, 400, infinite_real},
        {-10, 401, -infinite_real},
        {10, -400, 0},
        {not_a_number, 2, 0},
        {2, not_a_number, 0},
        {-2, inf, 0},
        {inf, 2, infinite_real},
        {inf, 0, 1},
        {-inf, 0, 1},
        {1, inf, 1},
        {1, -inf, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "RAISE(" << c.x << ", " << c.y << ")");
        double result = raise_power(c.x, c.y);
        EXPECT_EQ(result, c.expected);
        // Holds for the overflow cases too, so infinite_real is itself a finite number.
        EXPECT_TRUE(std::isfinite(result));
    }
}

TEST(UtilitySign, Table) {
    struct Case {
        double x;
        int expected;
    } cases[] = {{2.5, 1},      {1e-300, 1}, {0.0, 0}, {-0.0, 0},
                 {-1e-300, -1}, {-inf, -1},  {inf, 1}, {not_a_number, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        // There is no tolerance around zero: 1e-300 already counts as positive. Both zeros and NaN
        // give 0.
        EXPECT_EQ(sign_of(c.x), c.expected);
    }
}

TEST(UtilityTrigonometry, Table) {
    struct Case {
        const char* name;
        double (*function)(double);
        double x;
        double expected;
        // Zero asks for exact equality. The arc functions use it where the result is a fixed
        // value, for example for arguments outside -1 to 1, which are treated like the nearer end.
        double tolerance;
    } cases[] = {
        {"TAN", tangent, 0, 0, 0},
        {"TAN", tangent, pi / 4, 1, 1e-15},
        {"TAN", tangent, -pi / 4, -1, 1e-15},
        {"TAN", tangent, inf, 0, 0},
        {"TAN", tangent, not_a_number, 0, 0},
        {"ARCCOS", arc_cosine, 1, 0, 0},
        {"ARCCOS", arc_cosine, -1, pi, 0},
        {"ARCCOS", arc_cosine, 0, pi / 2, 0},
        {"ARCCOS", arc_cosine, 2, 0, 0},
        {"ARCCOS", arc_cosine, -2, pi, 0},
        {"ARCCOS", arc_cosine, 0.5, pi / 3, 1e-15},
        {"ARCCOS", arc_cosine, -0.5, 2 * pi / 3, 1e-15},
        {"ARCCOS", arc_cosine, 0.8, std::acos(0.8), 1e-15},
        {"ARCCOS", arc_cosine, -0.9, std::acos(-0.9), 1e-15},
        {"ARCCOS", arc_cosine, not_a_number, 0, 0},
        {"ARCSIN", arc_sine, 1, pi / 2, 0},
        {"ARCSIN", arc_sine, -1, -pi / 2, 0},
        {"ARCSIN", arc_sine, 0, 0, 0},
        {"ARCSIN", arc_sine, 5, pi / 2, 0},
        {"ARCSIN", arc_sine, 0.5, pi / 6, 1e-15},
        {"ARCSIN", arc_sine, -0.5, -pi / 6, 1e-15},
        {"ARCSIN", arc_sine, 0.8, std::asin(0.8), 1e-15},
        {"ARCSIN", arc_sine, -0.9, std::asin(-0.9), 1e-15},
        {"ARCSIN", arc_sine, not_a_number, 0, 0},
        // The largest double below 1 lies beyond 1 - 1.2e-16 and counts as 1; the next one
        // down does not.
        {"ARCCOS", arc_cosine, 1 - 0x1p-53, 0, 0},
        {"ARCCOS", arc_cosine, -(1 - 0x1p-53), pi, 0},
        {"ARCSIN", arc_sine, -(1 - 0x1p-53), -pi / 2, 0},
        {"ARCCOS", arc_cosine, 1 - 0x1p-52, std::acos(1 - 0x1p-52), 1e-22},
        {"ARCSIN", arc_sine, 1 - 0x1p-52, std::asin(1 - 0x1p-52), 1e-15},
    };
    // The entries next to 1 probe the limit of 1.2e-16. 1 - 2^-53 is about 1.1e-16 away and counts
    // as 1; 1 - 2^-52 is about 2.2e-16 away and is computed. Its arc cosine is only about 2.1e-8,
    // hence the much smaller tolerance of 1e-22.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << "(" << c.x << ")");
        double result = c.function(c.x);
        if (c.tolerance == 0)
            EXPECT_EQ(result, c.expected);
        else
            EXPECT_NEAR(result, c.expected, c.tolerance);
    }
}

TEST(UtilityTrigonometry, TangentNearPoleStaysFinite) {
    // No double equals pi / 2 exactly, so the tangent there is huge, about 1.6e16, instead of
    // infinite.
    for (double x : {pi / 2, -pi / 2, 3 * pi / 2, 1e300}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(std::isfinite(tangent(x)));
    }
}

TEST(UtilityText, Trim) {
    // Only spaces at the two ends go. Inner spaces stay, and a tab is kept like any other
    // character.
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"  ab  ", "ab"}, {"    ", ""},      {"", ""},     {"ab", "ab"},
        {" a b ", "a b"}, {"\tab ", "\tab"}, {"  x", "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PString text = PString::from(c.text);
        trim(text);
        EXPECT_EQ(text_of(text), c.expected);
    }
}

TEST(UtilityText, TrimReadsNothingBeyondTheLength) {
    // Characters after the length byte's count are not part of the text.
    PString text = PString::from("  ab");
    // If trim looked past the length, it would meet a 'z' there and the result would differ from
    // "ab".
    std::memset(text.chars + text.length, 'z', PString::capacity - text.length);
    trim(text);
    EXPECT_EQ(text_of(text), "ab");

    PString full;
    std::memset(full.chars, ' ', PString::capacity);
    full.length = 255;
    // A full buffer with 100 spaces before the letter and 154 after it, so both scans run far and
    // must stop at the text's ends.
    full.chars[100] = 'q';
    trim(full);
    EXPECT_EQ(text_of(full), "q");
}

TEST(UtilityText, MakePCharTerminatesInPlace) {
    PString text = PString::from("abc");
    char* chars = make_pchar(text);
    // The result points into the text itself, so it is valid only as long as the text exists and
    // stays unchanged.
    EXPECT_EQ(chars, text.chars);
    EXPECT_STREQ(chars, "abc");
    EXPECT_EQ(text.length, 3);

    // No room for the zero byte of 255 characters: the text loses its last character.
    struct Padded {
        PString text;
        // Follows the text in memory, so that a zero byte written behind the last character would
        // show up here.
        char guard[4];
    } padded;
    std::memset(padded.text.chars, 'x', PString::capacity);
    padded.text.length = 255;
    std::memcpy(padded.guard, "GRD", 4);
    chars = make_pchar(padded.text);
    EXPECT_EQ(std::strlen(chars), 254u);
    EXPECT_EQ(padded.text.length, 254);
    EXPECT_STREQ(padded.guard, "GRD");

    PString empty;
    EXPECT_STREQ(make_pchar(empty), "");
}

TEST(UtilityText, IntToText) {
    struct Case {
        std::int32_t n;
        const char* expected;
    } cases[] = {{-42, "-42"},
                 {0, "0"},
                 {7, "7"},
                 {2147483647, "2147483647"},
                 {-2147483647 - 1, "-2147483648"}};
    // The smallest value is written as a subtraction because 2147483648 alone does not fit a
    // 32-bit int.
    for (const Case& c : cases) EXPECT_EQ(text_of(int_to_text(c.n)), c.expected);
}

TEST(UtilityText, RealToText) {
    struct Case {
        double x;
        // Any negative number selects the scientific form, -1 and -5 alike.
        int decimals;
        const char* expected;
    } cases[] = {
        {3.14159, 2, "3.14"},
        {3.14159, 0, "3"},
        {-2.5, 1, "-2.5"},
        {0.125, 3, "0.125"},
        {-0.0, 2, "0.00"},
        {1e6, 0, "1000000"},
        {1.0, -1, " 1.00000000000000E+0000"},
        {-1.0, -1, "-1.00000000000000E+0000"},
        {0.0, -1, " 0.00000000000000E+0000"},
        {-0.0, -5, " 0.00000000000000E+0000"},
        {123.456, -1, " 1.23456000000000E+0002"},
        {-0.00125, -1, "-1.25000000000000E-0003"},
        {9.999999999999999e5, -1, " 1.00000000000000E+0006"},
        {1.7e308, -1, " 1.70000000000000E+0308"},
        {5e-324, -1, " 4.94065645841247E-0324"},
        // A fixed form beyond 255 characters comes in the scientific form.
        {1e300, 2, " 1.00000000000000E+0300"},
        {1.0, 32767, " 1.00000000000000E+0000"},
        {not_a_number, 2, "NaN"},
        {-inf, -1, "-Inf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.decimals);
        EXPECT_EQ(text_of(real_to_text(c.x, std::int16_t(c.decimals))), c.expected);
    }
    // Sign, digit, point, 14 decimals, E, exponent sign and four exponent digits make 23. In the
    // fixed form below, "0." and 253 decimals make exactly 255.
    EXPECT_EQ(real_to_text(-123.456, -1).length, 23);
    // The longest fixed form that fits is kept as it is.
    EXPECT_EQ(real_to_text(0.5, 253).length, 255);
}

TEST(UtilityTimer, HundredthsSinceMidnight) {
    struct Case {
        fenwin::TimeOfDay time;
        // For 1:02:03.04 this is 3723 seconds, hence 372304 hundredths.
        std::int32_t expected;
    } cases[] = {
        {{0, 0, 1, 50}, 150},
        {{0, 0, 0, 0}, 0},
        {{1, 2, 3, 4}, ((1 * 60 + 2) * 60 + 3) * 100 + 4},
        {{23, 59, 59, 99}, 8639999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        fenwin::set_time_of_day_source([&] { return c.time; });
        EXPECT_EQ(timer_hundredths(), c.expected);
    }
    // The last lambda refers to the loop's c, which no longer exists, so it must be removed before
    // the next call. An empty function brings the real clock back.
    fenwin::set_time_of_day_source({});
    std::int32_t now = timer_hundredths();
    EXPECT_GE(now, 0);
    // A day has 24 * 60 * 60 * 100 = 8640000 hundredths, and the count starts again before
    // reaching that.
    EXPECT_LT(now, 8640000);
}

TEST(UtilityRaise, ExactIntegerPowersAndCloseToPow) {
    // Small integer powers that a double holds exactly come out exact.
    for (int x = -12; x <= 12; ++x) {
        // Zero has no finite negative powers.
        if (x == 0) continue;
        for (int n = -8; n <= 15; ++n) {
            long double exact = std::pow(static_cast<long double>(x), n);
            // Where long double is wider than double, this drops powers that a double cannot hold:
            // 3^-1 is skipped, 2^-3 = 0.125 is compared.
            if (double(exact) != exact) continue;
            SCOPED_TRACE(testing::Message() << x << "^" << n);
            EXPECT_EQ(raise_power(x, n), double(exact));
        }
    }
    // Elsewhere within two units in the last place of the library's pow.
    std::uint64_t state = 12345;
    // A generator with a fixed start, so each run tests the same numbers. The top 53 bits divided
    // by 2^53 give a value from 0 up to but not including 1.
    auto next = [&] {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return double(state >> 11) / double(std::uint64_t(1) << 53);
    };
    for (int n = 0; n < 2000; ++n) {
        // x runs from e^-7 to e^7, about 0.0009 to 1097, and y from -50 to 50. The results stay
        // below about 1e152, so overflow plays no part.
        double x = std::exp(next() * 14 - 7);
        double y = next() * 100 - 50;
        double expected = std::pow(x, y);
        SCOPED_TRACE(testing::Message() << x << "^" << y);
        EXPECT_LE(std::fabs(raise_power(x, y) - expected), 2 * std::fabs(expected) * 0x1p-52);
    }
}

TEST(UtilityText, ScientificFormShapeForManyValues) {
    double values[] = {1.0,    -1.0,     0.1,     -0.1,     1e-300,    -1e300,
                       5e-324, 2.2e-308, 1.7e308, -1.7e308, 123456789, 9.99999999999999e99,
                       1e100};
    for (double x : values) {
        SCOPED_TRACE(x);
        std::string text = std::string(real_to_text(x, -1).view());
        ASSERT_EQ(text.size(), 23u);
        EXPECT_EQ(text[0], x < 0 ? '-' : ' ');
        // isdigit is undefined for negative values other than EOF, which a plain char may have.
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(text[1])));
        EXPECT_EQ(text[2], '.');
        EXPECT_EQ(text[17], 'E');
        EXPECT_TRUE(text[18] == '+' || text[18] == '-');
        // Read back, the text gives the value to its 15 significant digits.
        double back = std::strtod(text.c_str(), nullptr);
        // Rounding to 15 digits changes a value by at most 5e-15 of its size, within this bound.
        // For 5e-324 the bound itself rounds to 0, so that value must come back exactly.
        EXPECT_LE(std::fabs(back - x), std::fabs(x) * 1e-14);
    }
}
