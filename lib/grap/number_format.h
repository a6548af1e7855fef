#pragma once

// The real-number formatter: writes a number into a field of a given width, in fixed or
// exponent form. Axis numbers use FormatFixedTrimmed; the formatting export uses FormatBest.
// Errors go to the last-error state: 10201 when the value does not fit the width, 10202 for
// bad parameters; the text is then empty.

#include <cstdint>
#include <string>

namespace fenplot::grap {

constexpr std::int16_t format_no_fit_code = 10201;
constexpr const char* format_no_fit_text = "Bad format. Value does not fit in field. ";
constexpr std::int16_t format_parameters_code = 10202;
constexpr const char* format_parameters_text = "Bad format parameters";

// Widest field the formatter writes (a result fits a length-prefixed text).
constexpr int format_max_width = 254;

// |x| = d1.d2...d15 * 10^exponent, the 15 significant digits correctly rounded; all "0"
// with exponent 0 for x = 0. Non-finite values are kept only as a flag: they never fit.
struct Decomposition {
    static constexpr int digit_count = 15;
    bool negative = false;
    bool finite = true;
    char digits[digit_count] = {};
    int exponent = 0;

    // Rounds to k significant digits (digit k + 1 >= "5" rounds up) for 0 <= k <= 13;
    // other k change nothing. Digits after k are left as they were. True when the carry
    // made a new leading digit (exponent + 1).
    bool RoundDigits(int k);
};

Decomposition Decompose(double x);

// The most readable form of x in width w: fixed when it fits, exponent form otherwise,
// right-aligned, with trailing zeros turned into blanks.
std::string FormatBest(double x, int w, char sign);
// Fixed form with p decimals; layout m: 0 exactly as long as needed, 1 padded with blanks
// to w, 2 right-aligned in w. No places are written past the 15 significant digits (a
// number wholly in its integer part gets one "0" after the point), so where p asks for
// more the text is that much shorter.
std::string FormatFixed(Decomposition& number, int w, int p, int m, char sign);
std::string FormatFixed(double x, int w, int p, int m, char sign);
// d.ddd...E<exponent>, padded with blanks to w.
std::string FormatExponent(Decomposition& number, int w, char sign);
std::string FormatExponent(double x, int w, char sign);
// Trailing zeros of the fraction become blanks (one digit after the point stays). Mode 0
// then cuts them off; other modes keep the length. Texts with "E" or without "." stay.
void TrimZeros(std::string& text, int mode);
// FormatFixed, then TrimZeros unless m = 2.
std::string FormatFixedTrimmed(double x, int w, int p, int m, char sign);

} // namespace fenplot::grap
