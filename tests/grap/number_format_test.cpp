#include "grap/number_format.h"

#include "core/last_error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

namespace fenplot::grap {
namespace {

struct BestCase {
    double x;
    int width;
    const char* text; // expected result; nullptr when an error is expected
    int code;
};

// "_" stands for a blank in the expected texts.
std::string blanks(const char* text) {
    std::string result(text);
    for (char& c : result)
        if (c == '_') c = ' ';
    return result;
}

TEST(FormatBest, FieldsOfTheFormattingExport) {
    const BestCase cases[] = {
        {3.14159, 8, "_3.14159", 0},
        {0.05, 8, "_0.05___", 0},
        {0, 8, "_0.0____", 0},
        {12345.678, 8, "_12345.7", 0},
        {1e-9, 8, "_1.00E-9", 0},
        {123456789, 8, "_1.235E8", 0},
        {123456789, 6, "_1.2E8", 0},
        {99.99, 5, "__100", 0},
        {-1234.5, 6, "_-1235", 0},
        {2, 4, "_2.0", 0},
        {-0.5, 6, "-0.5__", 0},
        {1e100, 8, "_1.0E100", 0},
        // The carry 9.999E99 -> 1.0E100 lengthens the exponent: one digit less.
        {9.999e99, 8, "_1.0E100", 0},
        {9.96, 3, "_10", 0},
        // The carry 9.6E9 -> 1E10 lengthens the exponent and leaves no room for a digit.
        {9.6e9, 5, nullptr, format_no_fit_code},
        // The 15th digit is not rounded on; past 15 digits no places are written.
        {0.123456789012345, 17, "_0.12345678901234", 0},
        {3.14159, 20, "_3.14159_________", 0},
        {5e-324, 10, "_4.94E-324", 0},
        {1.0, 300, nullptr, format_parameters_code},
        {123456, 3, nullptr, format_no_fit_code},
        {1.0, 0, nullptr, format_no_fit_code},
        {1.0, -5, nullptr, format_no_fit_code},
        {NAN, 10, nullptr, format_no_fit_code},
        {INFINITY, 10, nullptr, format_no_fit_code},
    };
    for (const BestCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " in width " << c.width);
        core::ClearError();
        const std::string text = FormatBest(c.x, c.width, ' ');
        EXPECT_EQ(core::error_code(), c.code);
        if (c.text)
            EXPECT_EQ(text, blanks(c.text));
        else
            EXPECT_EQ(text, "");
    }
}

TEST(FormatBest, ErrorTexts) {
    core::ClearError();
    FormatBest(123456, 3, ' ');
    EXPECT_EQ(core::error_text(), "Bad format. Value does not fit in field. ");
    core::ClearError();
    FormatBest(1, 255, ' ');
    EXPECT_EQ(core::error_text(), "Bad format parameters");
    core::ClearError();
    FormatBest(1, 8, '*');
    EXPECT_EQ(core::error_code(), format_parameters_code);
}

struct FixedCase {
    double x;
    int width, decimals, mode;
    char sign;
    const char* text;
};

TEST(FormatFixed, LayoutsSignsAndRounding) {
    const FixedCase cases[] = {
        {1.5, 6, 2, 0, '-', "1.50"},
        {1.5, 6, 2, 1, '-', "1.50__"},
        {1.5, 6, 2, 2, '-', "__1.50"},
        {1.5, 6, 2, 2, '+', "_+1.50"},
        {-1.5, 6, 2, 2, '-', "_-1.50"},
        {0.009, 6, 2, 0, '-', "0.01"}, // rounding carries into the first digit
        {0.004, 6, 2, 0, '-', "0.00"},
        {0.25, 3, 2, 0, '-', ".25"}, // no room for the leading zero
        {123, 6, 0, 0, '-', "123"},
        {2.5, 6, 0, 0, '-', "3"}, // digits round half up
        // No places past the 15 digits: one "0" when all of them are integer digits.
        {1e20, 30, 2, 0, '-', "100000000000000000000.0"},
        {1.5, 30, 20, 0, '-', "1.50000000000000"},
        {1234567890123.45, 20, 4, 2, '-', "__1234567890123.45"},
    };
    for (const FixedCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " w" << c.width << " p" << c.decimals << " m"
                                        << c.mode << " '" << c.sign << "'");
        core::ClearError();
        EXPECT_EQ(FormatFixed(c.x, c.width, c.decimals, c.mode, c.sign), blanks(c.text));
        EXPECT_EQ(core::error_code(), 0);
    }
    core::ClearError();
    EXPECT_EQ(FormatFixed(-1234.5, 4, 0, 0, '-'), "");
    EXPECT_EQ(core::error_code(), format_no_fit_code);
}

TEST(FormatFixedTrimmed, TrimsUnlessRightAligned) {
    EXPECT_EQ(FormatFixedTrimmed(1.5, 8, 3, 0, '-'), "1.5");
    EXPECT_EQ(FormatFixedTrimmed(2, 8, 3, 1, '-'), blanks("2.0_____"));
    EXPECT_EQ(FormatFixedTrimmed(2, 8, 3, 2, '-'), blanks("___2.000"));
    EXPECT_EQ(FormatFixedTrimmed(-3, 5, 0, 0, '-'), "-3");
}

TEST(TrimZeros, OnlyFractionsInFixedForm) {
    struct {
        const char* in;
        int mode;
        const char* out;
    } cases[] = {
        {"1.500", 0, "1.5"}, {"1.500", 2, "1.5__"},   {"1.000__", 0, "1.0"},
        {"100", 0, "100"},   {"1.0E10", 0, "1.0E10"}, {"_0.000", 1, "_0.0__"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        std::string text = blanks(c.in);
        TrimZeros(text, c.mode);
        EXPECT_EQ(text, blanks(c.out));
    }
}

TEST(Decompose, FifteenDigitsCorrectlyRounded) {
    // 0.1 + 0.2 = 0.30000000000000004...: the 16th digit must not leak into the 15th.
    Decomposition d = Decompose(0.1 + 0.2);
    EXPECT_EQ(std::string(d.digits, 15), "300000000000000");
    EXPECT_EQ(d.exponent, -1);
    d = Decompose(-2.0 / 3.0);
    EXPECT_TRUE(d.negative);
    EXPECT_EQ(std::string(d.digits, 15), "666666666666667");
    d = Decompose(1.7976931348623157e308);
    EXPECT_EQ(std::string(d.digits, 15), "179769313486232");
    EXPECT_EQ(d.exponent, 308);
    d = Decompose(-0.0);
    EXPECT_FALSE(d.negative);
    EXPECT_EQ(d.exponent, 0);
}

TEST(RoundDigits, CarryMakesANewLeadingDigit) {
    Decomposition d = Decompose(9.995);
    EXPECT_TRUE(d.RoundDigits(3));
    EXPECT_EQ(std::string(d.digits, 4), "1000");
    EXPECT_EQ(d.exponent, 1);
    d = Decompose(1.25);
    EXPECT_FALSE(d.RoundDigits(2));
    EXPECT_EQ(std::string(d.digits, 3), "135"); // later digits stay as they were
    d = Decompose(1.00000000000059);            // rounding to 13 places reads the 14th digit
    EXPECT_FALSE(d.RoundDigits(13));
    EXPECT_EQ(std::string(d.digits, 15), "100000000000159");
    d = Decompose(1.00000000000009); // the 15th digit is never rounded on
    EXPECT_FALSE(d.RoundDigits(14));
    EXPECT_EQ(std::string(d.digits, 15), "100000000000009");
    d = Decompose(1.24);
    EXPECT_FALSE(d.RoundDigits(15));
    EXPECT_FALSE(d.RoundDigits(-1));
    EXPECT_EQ(std::string(d.digits, 3), "124");
}

// The unit of the last digit shown in a formatted number, e.g. 0.001 for "-12.345E3" read
// as mantissa with exponent, scaled accordingly.
double last_place(const std::string& text) {
    const auto e = text.find('E');
    const std::string mantissa = text.substr(0, e);
    const int exponent = e == std::string::npos ? 0 : std::atoi(text.c_str() + e + 1);
    const auto point = mantissa.find('.');
    int decimals = 0;
    if (point != std::string::npos) {
        std::size_t end = mantissa.find_last_not_of(' ');
        decimals = int(end - point);
    }
    return std::pow(10.0, exponent - decimals);
}

// Significant digits shown in a formatted number (leading zeros do not count).
int significant_digits(const std::string& text) {
    int count = 0;
    for (char c : text.substr(0, text.find('E'))) {
        if (c < '0' || c > '9') continue;
        if (count > 0 || c != '0') ++count;
    }
    return count;
}

TEST(FormatBest, PropertyNeverWiderAndReadsBack) {
    std::mt19937_64 random(20261222);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    std::uniform_int_distribution<int> exponent(-30, 30);
    std::uniform_int_distribution<int> far_exponent(-320, 300);
    std::uniform_int_distribution<int> width(1, 30);
    int formatted = 0;
    for (int i = 0; i < 20000; ++i) {
        const int e = i % 5 == 0 ? far_exponent(random) : exponent(random);
        double x = mantissa(random) * std::pow(10.0, e);
        if (i % 50 == 0) x = std::round(x); // integers too
        const int w = width(random);
        core::ClearError();
        const std::string text = FormatBest(x, w, ' ');
        SCOPED_TRACE(testing::Message() << x << " in width " << w << ": \"" << text << "\"");
        ASSERT_LE(int(text.size()), w);
        if (core::error_code() != 0) {
            ASSERT_EQ(core::error_code(), format_no_fit_code);
            continue;
        }
        ++formatted;
        // Up to 17 characters the field is filled; wider ones stop after 15 digits.
        if (w <= 17) {
            ASSERT_EQ(int(text.size()), w);
        }
        char* end = nullptr;
        const double back = std::strtod(text.c_str(), &end);
        ASSERT_NE(end, text.c_str());
        // Half a unit of the last place shown (a whole one at 14 digits, where the 15th is
        // not rounded on), and the 15 digits' own rounding.
        const double unit = significant_digits(text) >= 14 ? 1.0 : 0.5;
        const double tolerance = unit * last_place(text) * (1 + 1e-9) + std::fabs(x) * 1e-14;
        ASSERT_LE(std::fabs(back - x), tolerance);
    }
    EXPECT_GT(formatted, 10000);
}

} // namespace
} // namespace fenplot::grap
