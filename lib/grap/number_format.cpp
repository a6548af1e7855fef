/*
 * Turns a double into decimal digits with an exponent and lays these out in a field of w
 * characters. The formatters round the Decomposition in place, so a caller that passes its own
 * finds it changed. The rounding comes before the final layout because a carry can lengthen the
 * number. FormatBest chooses between the two forms and hands its partly rounded digits on to them.
 */
#include "grap/number_format.h"

#include "core/last_error.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace fenplot::grap {

namespace {

constexpr int n = Decomposition::digit_count;

bool valid_sign(char sign) {
    return sign == ' ' || sign == '+' || sign == '-';
}

// w has no lower limit here; the fit tests in the formatters deal with small widths.
bool check_parameters(int w, char sign) {
    if (w > format_max_width || !valid_sign(sign)) {
        core::RecordError(format_parameters_code, format_parameters_text);
        return false;
    }
    return true;
}

std::string no_fit() {
    core::RecordError(format_no_fit_code, format_no_fit_text);
    return {};
}

// Whether a sign character takes a place: always for negatives, and for " " and "+".
bool has_sign(const Decomposition& number, char sign) {
    return number.negative || sign != '-';
}

void write_sign(std::string& text, const Decomposition& number, char sign) {
    if (number.negative)
        text += '-';
    else if (sign != '-')
        text += sign;
}

// Index counts from 1 and must not pass n; callers write "0" for places beyond that.
char digit(const Decomposition& number, int index) {
    return number.digits[index - 1];
}

} // namespace

bool Decomposition::RoundDigits(int k) {
    // The 15th digit is never rounded on: it is only as good as the decomposition.
    if (k >= n - 1 || k < 0 || digits[k] < '5') return false;
    // Digits 1, 2, 9, 6 with k = 3 become 1, 3, 0, 6. With k = 0 the loop is skipped and the carry
    // is immediate, so 0.7 becomes 1.
    for (int i = k - 1; i >= 0; --i) {
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    // The carry passed the first digit: 99.9 became 100.
    std::fill(std::begin(digits), std::end(digits), '0');
    digits[0] = '1';
    ++exponent;
    return true;
}

Decomposition Decompose(double x) {
    Decomposition number;
    // Negative zero counts as positive, so it gets no minus sign.
    number.negative = std::signbit(x) && x != 0;
    std::fill(std::begin(number.digits), std::end(number.digits), '0');
    if (!std::isfinite(x)) {
        number.finite = false;
        return number;
    }
    if (x == 0) return number;
    // The C library's conversion is correctly rounded: "d.dddddddddddddde[+-]x".
    char text[40];
    // For 1234.5 the text is "1.23450000000000e+03": the "e" is at n + 1 and the exponent starts
    // at n + 2.
    std::snprintf(text, sizeof text, "%.*e", n - 1, std::fabs(x));
    number.digits[0] = text[0];
    std::copy(text + 2, text + 2 + (n - 1), number.digits + 1);
    number.exponent = std::atoi(text + n + 2);
    return number;
}

// k is the number of digits left after "E", exponent, sign and point. For 12345 with w = 8 and
// sign " " it is 4, giving " 1.235E4".
std::string FormatExponent(Decomposition& number, int w, char sign) {
    if (!check_parameters(w, sign)) return {};
    if (!number.finite) return no_fit();
    std::string exponent_text = std::to_string(number.exponent);
    int k = w - int(exponent_text.size()) - 1;
    if (has_sign(number, sign)) --k;
    if (k > 1) --k; // the point
    if (k <= 0) return no_fit();
    if (number.RoundDigits(k)) {
        // After a carry the digits are a 1 and zeros, so dropping a place needs no second
        // rounding.
        std::string grown = std::to_string(number.exponent);
        // A longer exponent (9 to 10, 99 to 100, 999 to 1000) takes a digit's place, so the
        // field never grows past w.
        if (grown.size() > exponent_text.size()) --k;
        exponent_text = grown;
        if (k <= 0) return no_fit();
    }
    std::string text;
    write_sign(text, number, sign);
    text += digit(number, 1);
    if (k > 1) text += '.';
    for (int i = 2; i <= k; ++i) text += i <= n ? digit(number, i) : '0';
    text += 'E';
    text += exponent_text;
    // A field with room for two digits but no point holds one digit and a blank: 12345 in width 4
    // with sign "-" gives "1E4 ".
    if (int(text.size()) < w) text.append(std::size_t(w) - text.size(), ' ');
    return text;
}

std::string FormatExponent(double x, int w, char sign) {
    Decomposition number = Decompose(x);
    return FormatExponent(number, w, sign);
}

std::string FormatFixed(Decomposition& number, int w, int p, int m, char sign) {
    if (!check_parameters(w, sign)) return {};
    if (!number.finite) return no_fit();
    // The upper bound keeps the sums below from overflowing, and a p of 255 still fails the fit
    // test.
    p = std::clamp(p, 0, format_max_width + 1);
    number.RoundDigits(number.exponent + p + 1);
    // Read after the rounding: 9.96 with p = 1 carries to 10, so E goes from 0 to 1 and the text
    // is "10.0".
    const int E = number.exponent;
    const int integer_digits = E < 0 ? 0 : E + 1;
    int length = integer_digits + (p > 0 ? 1 : 0) + (has_sign(number, sign) ? 1 : 0) + p;
    if (length > w) return no_fit();
    // The zero before the point is written only if there is room: 0.5 with p = 1 and sign "-" is
    // ".5" in width 2 and "0.5" in width 3.
    const bool leading_zero = integer_digits == 0 && length < w;
    if (leading_zero) ++length;

    std::string text;
    if (m == 2) text.append(std::size_t(w - length), ' ');
    write_sign(text, number, sign);
    if (leading_zero) text += '0';
    for (int i = 1; i <= integer_digits; ++i) text += i <= n ? digit(number, i) : '0';
    if (p > 0) {
        text += '.';
        int written = 0;
        // Zeros between the point and the first digit: 0.0012 has E = -3 and gets two.
        for (int zero = 0; zero < -1 - E && written < p; ++zero, ++written) text += '0';
        for (int i = integer_digits + 1; i <= n && written < p; ++i, ++written)
            text += digit(number, i);
        // No places past the 15 digits: a number wholly in its integer part shows one "0".
        if (integer_digits >= n) text += '0';
    }
    if (m == 1 && int(text.size()) < w) text.append(std::size_t(w) - text.size(), ' ');
    return text;
}

std::string FormatFixed(double x, int w, int p, int m, char sign) {
    Decomposition number = Decompose(x);
    return FormatFixed(number, w, p, m, sign);
}

void TrimZeros(std::string& text, int mode) {
    const auto point = text.find('.');
    if (point == std::string::npos || text.find('E') != std::string::npos) return;
    std::size_t end = text.size();
    while (end > 0 && text[end - 1] == ' ') --end;
    // Stopping at point + 2 keeps one decimal, so "2.000" becomes "2.0" and two blanks.
    while (end > point + 2 && text[end - 1] == '0') {
        text[end - 1] = ' ';
        --end;
    }
    if (mode == 0) text.resize(end);
}

std::string FormatFixedTrimmed(double x, int w, int p, int m, char sign) {
    std::string text = FormatFixed(x, w, p, m, sign);
    if (m != 2) TrimZeros(text, m);
    return text;
}

std::string FormatBest(double x, int w, char sign) {
    Decomposition number = Decompose(x);
    const Decomposition kept = number;
    int e = w;
    if (has_sign(number, sign)) --e;
    // This rounding only tests for a carry: 999.7 in width 3 with sign "-" becomes 1000 and must
    // go to "1E3". Without a carry the digits are restored, so that they are not rounded twice.
    if (!number.RoundDigits(e)) number = kept;
    const int E = number.exponent;
    std::string text;
    if (E + 1 > e || E <= 1 - e) {
        text = FormatExponent(number, w, sign);
    } else if (E < 0) {
        text = FormatFixed(number, w, e - 2, 2, sign);
    } else {
        int q = e - E - 2;
        if (q > 0) {
            const Decomposition before = number;
            // A carry adds an integer digit and costs a decimal: 9.996 in width 4 with sign "-"
            // starts with q = 2, carries to 10 and ends as "10.0".
            if (number.RoundDigits(e - 1))
                --q;
            else
                number = before;
        }
        q = std::max(q, 0);
        text = FormatFixed(number, w, q, 2, sign);
    }
    TrimZeros(text, 2);
    return text;
}

} // namespace fenplot::grap
