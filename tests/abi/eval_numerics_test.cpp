// Bad input at the expression, parameter list and numerical exports: NULL and odd texts,
// names that clash, extreme reals, caller functions that fail, absurd orders and sizes.

#include "abi_support.h"

#include <array>
#include <cstring>
#include <span>

namespace fenplot::abi {
namespace {

// Codes 10423 and 10424 fall in the gap before 10425 and fail here, as does 2, so an unexpected
// code shows up even when the call survives.
bool is_expression_code(int code) {
    return code == 0 || code == 1 || (code >= 10400 && code <= 10422) || code == 10425;
}

// Takes 20900 plus a listed message number, so 20906 passes while 20904 and 20905 do not. Other
// codes go on to the expression check, because the text forms of the numerical routines can also
// return a compile or evaluation error. That check is also what lets 0 through.
bool is_numerics_code(int code) {
    static const int messages[] = {1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    for (int m : messages)
        if (code == 20900 + m) return true;
    return is_expression_code(code);
}

// Evaluation errors store 0 in the result; compile errors leave it alone.
bool is_evaluation_code(int code) {
    // A subrange of what is_expression_code takes. The name clash code 10425 lies outside it, so
    // after a clash the caller's result must be untouched.
    return code >= 10414 && code <= 10422;
}

TEST(ExpressionBadInput, OddExpressionTexts) {
    // The list stores bare pointers, so the strings behind odd_texts() have to outlive it. NULL
    // goes first as a case of its own.
    std::vector<const char*> texts = {nullptr};
    for (const std::string& text : odd_texts()) texts.push_back(text.c_str());
    // The code for an empty text is measured rather than written out, so the NULL case below stays
    // tied to it if the number changes. The call also covers a NULL result pointer.
    const int empty_code = VZEVALUATE1BYVAR("", "x", 0.0, nullptr);
    for (const char* text : texts) {
        SCOPED_TRACE(text ? describe(text) : "NULL");
        // 42.0 is a sentinel: still 42.0 afterwards means nothing was stored, and 0.0 means an
        // evaluation error stored its zero. It has to be set again for each text.
        double result = 42.0;
        const int code = VZEVALUATE1BYVAR(text, "x", 1.0, &result);
        EXPECT_TRUE(is_expression_code(code)) << code;
        if (code != 0 && !is_evaluation_code(code)) {
            EXPECT_EQ(result, 42.0);
        }
        if (is_evaluation_code(code)) {
            EXPECT_EQ(result, 0.0);
        }
        if (!text) {
            EXPECT_EQ(code, empty_code) << "a NULL text reads as empty";
        }
        // From here on only the code is checked. These calls add a NULL result pointer, more
        // variables and a NULL graph, and they reuse result, whose value no longer matters.
        EXPECT_TRUE(is_expression_code(VZEVALUATE2BYVAR(text, "x", "y", 1, 2, nullptr)));
        EXPECT_TRUE(is_expression_code(VZEVALUATE3BYVAR(text, "x", "y", "z", 1, 2, 3, &result)));
        EXPECT_TRUE(is_expression_code(VZCOMPILEEX0(nullptr, text)));
        EXPECT_TRUE(is_expression_code(VZEVALUATEEX0BYVAR(nullptr, text, &result)));
    }
}

TEST(ExpressionBadInput, OddVariableNames) {
    std::vector<const char*> names = {nullptr};
    for (const std::string& text : odd_texts()) names.push_back(text.c_str());
    for (const char* name : names) {
        SCOPED_TRACE(name ? describe(name) : "NULL");
        double result = 42.0;
        EXPECT_TRUE(is_expression_code(VZEVALUATE1BYVAR("x+1", name, 1.0, &result)));
        // One name for both variables makes every usable name a duplicate too. The loop accepts
        // any expression code for that; the exact one is asserted after the loop.
        EXPECT_TRUE(is_expression_code(VZEVALUATE2BYVAR("x+1", name, name, 1, 2, &result)));
        EXPECT_TRUE(
            is_expression_code(VZEVALUATE3BYVAR("1", "x", name, nullptr, 1, 2, 3, &result)));
    }
    double result = 0.0;
    // The text also uses b, which no variable defines, yet the expected code is the one for the
    // clash, so names are judged ahead of the text.
    EXPECT_EQ(VZEVALUATE2BYVAR("a+b", "a", "a", 1, 2, &result), 10425) << "a repeated name";
    EXPECT_EQ(VZEVALUATE1BYVAR("pi", "PI", 1, &result), 10425) << "a built-in name";
    // The control case: with a free name the same export must succeed, so the two refusals above
    // come from the names.
    EXPECT_EQ(VZEVALUATE1BYVAR("sin(q)", "q", 0.5, &result), 0);
}

TEST(ExpressionBadInput, ExtremeVariableValues) {
    const char* expressions[] = {"x",       "1/x",      "sqrt(x)", "ln(x)",  "exp(x)",  "x^x",
                                 "asin(x)", "tan(x)",   "rnd(x)",  "fnH(x)", "x*1e308", "[x]+(x)",
                                 "-x^-x",   "abs(x)/x", "cosh(x)", "atan(x)"};
    for (const char* expression : expressions) {
        for (double x : extreme_reals) {
            SCOPED_TRACE(std::string(expression) + " at " + std::to_string(x));
            double result = 42.0;
            // Success may well store an infinity or NaN, so the value is checked only after an
            // evaluation error, when it has to be exactly 0.
            const int code = VZEVALUATE1BYVAR(expression, "x", x, &result);
            EXPECT_TRUE(is_expression_code(code)) << code;
            if (is_evaluation_code(code)) {
                EXPECT_EQ(result, 0.0);
            }
        }
    }
}

// Adds nothing to LiveGraph, whose m_graph the test uses; it only gives the test a suite name of
// its own.
class ParameterListBadInput : public LiveGraph {};

TEST_F(ParameterListBadInput, NamesValuesAndAFullList) {
    EXPECT_EQ(VZADDPARALIST(nullptr, "a", 1.0), 0);
    EXPECT_EQ(VZSETPARAVALUE(nullptr, "a", 1.0), 0);
    VZCLEARPARALIST(nullptr);
    std::vector<const char*> names = {nullptr};
    for (const std::string& text : odd_texts()) names.push_back(text.c_str());
    for (const char* name : names) {
        SCOPED_TRACE(name ? describe(name) : "NULL");
        // Each name needs an empty list, because the adds below expect the positions 1 to 12 as
        // their return values.
        VZCLEARPARALIST(m_graph);
        // Adding checks neither the name nor whether it is already there: the same text, even
        // NULL, takes all twelve places. The clash is left for VZCOMPILEPARALIST to report.
        for (int n = 1; n <= 12; ++n) EXPECT_EQ(VZADDPARALIST(m_graph, name, n), n);
        EXPECT_EQ(VZADDPARALIST(m_graph, "last", 13.0), 0) << "the list holds 12";
        // With twelve equal names, a match must give the last entry's number, 12, and not the
        // first one's. 0 means no entry was set.
        const int number = VZSETPARAVALUE(m_graph, name, nan);
        EXPECT_TRUE(number == 0 || number == 12) << number;
        // The marker is an error set beforehand. If compiling the list wrote to the last error,
        // marker_kept would fail, so the outcome may travel only in the return value.
        set_marker();
        const int code = VZCOMPILEPARALIST(m_graph);
        EXPECT_TRUE(code == 0 || code == 10425) << code;
        EXPECT_TRUE(marker_kept()) << "VZCOMPILEPARALIST leaves the last error alone";
        double result = 42.0;
        // The list may have just failed to compile, and evaluating or compiling against that graph
        // must still end in a known code.
        EXPECT_TRUE(is_expression_code(VZEVALUATEEX0BYVAR(m_graph, name, &result)));
        EXPECT_TRUE(is_expression_code(VZCOMPILEEX0(m_graph, name)));
    }
    VZCLEARPARALIST(m_graph);
    // Blanks around a name do not count: "  far  " and "far" get places 1 and 2, then clash when
    // the list is compiled. Infinite values are no obstacle to adding.
    EXPECT_EQ(VZADDPARALIST(m_graph, "  far  ", inf), 1);
    EXPECT_EQ(VZADDPARALIST(m_graph, "far", -inf), 2);
    EXPECT_EQ(VZCOMPILEPARALIST(m_graph), 10425);
    VZCLEARPARALIST(m_graph);
    EXPECT_EQ(VZADDPARALIST(m_graph, "exp", 1.0), 1);
    EXPECT_EQ(VZCOMPILEPARALIST(m_graph), 10425) << "a built-in name";
    VZCLEARPARALIST(m_graph);
    EXPECT_EQ(VZADDPARALIST(m_graph, "longername", 2.0), 1);
    EXPECT_EQ(VZCOMPILEPARALIST(m_graph), 0);
    double result = 0.0;
    // "longername" is cut to its first eight letters, "longerna", so this text finds the parameter
    // and gives 2.0 * 3 = 6.0.
    EXPECT_EQ(VZEVALUATEEX0BYVAR(m_graph, "longerna * 3", &result), 0) << "names count to 8";
    EXPECT_EQ(result, 6.0);
}

// Caller functions for the numerical routines.
double smooth(double x) {
    // The well-behaved case: it is -2 at 0 and 2 at 2, so that interval holds a root near 1.414,
    // and its minimum is at 0.
    return x * x - 2.0;
}
double gives_nan(double) {
    return nan;
}
double gives_inf(double x) {
    // The sign changes at 0.5, but by a jump from -1 to infinity, so there is no finite value to
    // interpolate towards.
    return x > 0.5 ? inf : -1.0;
}
// Leaves the error flag set through an export that reports bad parameters.
double sets_error(double x) {
    char text[8];
    VZFORMATREAL(x, 300, text);
    // Without the flag this would be an ordinary line with its root at 0.3. What is tested is an
    // error raised in the middle of a routine's own run.
    return x - 0.3;
}

TEST(NumericsBadInput, RootMinimumIntegral) {
    const VZREALFUNC functions[] = {smooth, gives_nan, gives_inf, sets_error, nullptr};
    // Every end is paired with every other, so the intervals include empty ones such as 1 to 1 and
    // reversed ones such as 2 to 0. With five functions and five tolerances that makes 5 * 8 * 8 *
    // 5 = 1600 calls each of ZEROIN and FMIN.
    const double ends[] = {0.0, 1.0, 2.0, -1e300, 1e300, nan, inf, -inf};
    const double tolerances[] = {1e-10, 0.0, -1.0, nan, inf};
    for (VZREALFUNC f : functions) {
        for (double a : ends) {
            for (double b : ends) {
                for (double tol : tolerances) {
                    SCOPED_TRACE(
                        std::to_string(a) + " " + std::to_string(b) + " tol " +
                        std::to_string(tol) + " f " +
                        std::to_string(std::find(std::begin(functions), std::end(functions), f) -
                                       functions));
                    // Needed before each call: a flag left by the previous one, for instance by
                    // sets_error, would make the routine return 0 without running.
                    core::ClearError();
                    const double root = ZEROIN(a, b, tol, f);
                    EXPECT_TRUE(!core::error_flag() || is_numerics_code(core::error_code()))
                        << core::error_code();
                    // After an error the root is 0, except with 20914, which may come with a
                    // nonzero value.
                    if (core::error_flag() && core::error_code() != 20914) {
                        EXPECT_EQ(root, 0.0);
                    }
                    // No choice of ends or tolerance may let these two pass, not even an empty
                    // interval.
                    if (f == nullptr || f == gives_nan) {
                        EXPECT_TRUE(core::error_flag());
                    }
                    core::ClearError();
                    const double minimum = FMIN(a, b, tol, f);
                    EXPECT_TRUE(!core::error_flag() || is_numerics_code(core::error_code()))
                        << core::error_code();
                    // Success without a usable number is not allowed: a NaN minimum has to come
                    // with the flag set.
                    if (!core::error_flag()) {
                        EXPECT_FALSE(std::isnan(minimum));
                    }
                }
                for (std::int16_t n :
                     {std::int16_t(0), std::int16_t(-1), std::int16_t(31), std::int16_t(-32768),
                      std::int16_t(32767), std::int16_t(1), std::int16_t(5)}) {
                    SCOPED_TRACE("ROMB n " + std::to_string(n));
                    double estimate = 42.0;
                    // Odd n passes a place for the estimate and even n passes NULL, so 0 and
                    // -32768 run without one and the other five values with one.
                    const double integral = ROMB(a, b, n, f, (n & 1) ? &estimate : nullptr);
                    EXPECT_TRUE(!core::error_flag() || is_numerics_code(core::error_code()));
                    // The order must lie in 1 to 30, and its code wins whatever the function and
                    // ends are: 0 gives 20906 and 31 gives 20910, even with a NULL function.
                    if (n < 1 || n > 30) {
                        EXPECT_EQ(core::error_code(), n < 1 ? 20906 : 20910);
                        EXPECT_EQ(integral, 0.0);
                    }
                    core::ClearError();
                }
            }
        }
    }
    // A set error flag makes ZEROIN and FMIN return 0 at once.
    set_marker();
    // This interval does hold a root near 1.414, so a result of 0.0 shows that no search was made.
    EXPECT_EQ(ZEROIN(0.0, 2.0, 1e-10, smooth), 0.0);
    EXPECT_EQ(FMIN(-1.0, 1.0, 1e-10, smooth), 0.0);
    EXPECT_TRUE(marker_kept());
    core::ClearError();
}

TEST(NumericsBadInput, ExpressionForms) {
    std::vector<const char*> texts = {nullptr, "x^2-2", "1/(x-1)", "sqrt(x)"};
    for (const std::string& text : odd_texts()) texts.push_back(text.c_str());
    const double all_ends[] = {0.0, 2.0, nan, inf, -1e300};
    for (const char* expression : texts) {
        // Long texts cost a compile each: one interval is enough for them.
        const bool short_text = !expression || std::strlen(expression) < 300;
        // Two ends still make four pairs, from (0, 0) to (2, 2), against twenty-five for a short
        // text.
        const std::size_t end_count = short_text ? std::size(all_ends) : 2;
        const std::span<const double> ends(all_ends, end_count);
        // The cast gives the braced list a single element type; a bare nullptr beside string
        // literals would not compile. "pi" is there as a clash with a built-in name.
        for (const char* variable : {static_cast<const char*>(nullptr), "", "x", "pi"}) {
            for (double a : ends) {
                for (double b : ends) {
                    SCOPED_TRACE((expression ? describe(expression) : "NULL") + " in " +
                                 (variable ? variable : "NULL") + " on " + std::to_string(a) + " " +
                                 std::to_string(b));
                    double out = 42.0;
                    EXPECT_TRUE(
                        is_numerics_code(VZFINDROOTBYVAR(a, b, 1e-9, expression, variable, &out)));
                    EXPECT_TRUE(is_numerics_code(
                        VZFINDMINBYVAR(a, b, -1.0, expression, variable, nullptr)));
                    EXPECT_TRUE(is_numerics_code(
                        VZINTEGRATEBYVAR(a, b, 4, expression, variable, &out, nullptr)));
                }
            }
            for (std::int16_t n : {std::int16_t(0), std::int16_t(-32768), std::int16_t(32767)}) {
                double out = 42.0;
                // Both outputs point to one variable, which must do no harm. Any known code is
                // accepted, since the text or the name may fail before n is looked at.
                const int code = VZINTEGRATEBYVAR(0, 1, n, expression, variable, &out, &out);
                EXPECT_TRUE(is_numerics_code(code)) << code;
            }
        }
    }
    double integral = 42.0;
    // With a valid text and name only the order is left to fail, so here the code can be exact.
    EXPECT_EQ(VZINTEGRATEBYVAR(0, 1, 0, "x", "x", &integral, nullptr), 20906);
}

// The derivative of y' = -y for RKF, reading y through a pointer the test sets.
double* rkf_y = nullptr;
// A derivative function takes no arguments, so the arrays reach it through these two pointers.
// They must be aimed at the same arrays that RKF is given.
double* rkf_dy = nullptr;
double decay() {
    rkf_dy[0] = -rkf_y[0];
    return 0.0;
}
double decay_nan() {
    // The NaN goes only into the derivative array and the return value stays 0, so RKF has to
    // inspect the array to notice it.
    rkf_dy[0] = nan;
    return 0.0;
}

TEST(NumericsBadInput, RungeKuttaStep) {
    struct Case {
        const char* name;
        std::int16_t n;
        double absolute, relative, h, hmin;
        VZREALFUNC0 derivatives;
        int message; // 0: a step may be made
    };
    const Case cases[] = {
        {"order 0", 0, 1e-6, 1e-6, 0.1, 1e-9, decay, 9},
        {"order -32768", -32768, 1e-6, 1e-6, 0.1, 1e-9, decay, 9},
        {"order 31", 31, 1e-6, 1e-6, 0.1, 1e-9, decay, 10},
        {"order 32767", 32767, 1e-6, 1e-6, 0.1, 1e-9, decay, 10},
        {"hmin 0", 1, 1e-6, 1e-6, 0.1, 0.0, decay, 12},
        {"hmin NaN", 1, 1e-6, 1e-6, 0.1, nan, decay, 12},
        {"hmin -1", 1, 1e-6, 1e-6, 0.1, -1.0, decay, 12},
        {"negative tolerance", 1, -1e-6, 1e-6, 0.1, 1e-9, decay, 8},
        {"NaN tolerance", 1, nan, 1e-6, 0.1, 1e-9, decay, 8},
        {"h NaN", 1, 1e-6, 1e-6, nan, 1e-9, decay, 11},
        {"h Inf", 1, 1e-6, 1e-6, inf, 1e-9, decay, 11},
        {"no derivatives", 1, 1e-6, 1e-6, 0.1, 1e-9, nullptr, 1},
        {"NaN derivatives", 1, 1e-6, 1e-6, 0.1, 1e-9, decay_nan, 1},
        {"fine", 1, 1e-6, 1e-6, 0.1, 1e-9, decay, 0},
        {"huge h", 1, 1e-6, 1e-6, 1e300, 1e-9, decay, 0},
        {"Inf tolerances", 1, inf, inf, 0.1, 1e-9, decay, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Forty places cover the largest order allowed, 30, and the one just above it. Order 32767
        // would run far past the end, so it has to be refused before the arrays are touched.
        std::array<double, 40> y{}, dy{};
        y.fill(1.0);
        rkf_y = y.data();
        rkf_dy = dy.data();
        double t = 0.0, h = c.h;
        std::int16_t counter = 5;
        // Starts at 7 so that the 0 expected after a refusal must really have been written.
        std::uint16_t made = 7;
        core::ClearError();
        RKF(c.n, c.absolute, c.relative, &t, &h, c.hmin, c.derivatives, y.data(), dy.data(),
            &counter, &made);
        if (c.message) {
            EXPECT_EQ(core::error_code(), 20900 + c.message);
            EXPECT_EQ(made, 0);
        } else {
            EXPECT_TRUE(!core::error_flag() || is_numerics_code(core::error_code()));
            EXPECT_LE(made, 1);
        }
        // Messages 8 to 12 refuse an argument before any work is done. Message 1 comes from the
        // derivatives, and for it y is not checked.
        if (c.message >= 8) {
            EXPECT_EQ(y[0], 1.0) << "a refused step changes nothing";
        }
    }
    // Any NULL pointer: nothing, with made = 0.
    double t = 0.0, h = 0.1, y = 1.0, dy = 0.0;
    std::int16_t counter = 5;
    std::uint16_t made = 7;
    RKF(1, 1e-6, 1e-6, nullptr, &h, 1e-9, decay, &y, &dy, &counter, &made);
    EXPECT_EQ(made, 0);
    // The previous call left 0 here; without the reset the next check would pass even if RKF wrote
    // nothing.
    made = 7;
    RKF(1, 1e-6, 1e-6, &t, &h, 1e-9, decay, &y, &dy, nullptr, &made);
    EXPECT_EQ(made, 0);
    RKF(1, 1e-6, 1e-6, &t, &h, 1e-9, decay, &y, &dy, &counter, nullptr);
    RKF(1, 1e-6, 1e-6, nullptr, nullptr, 1e-9, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(y, 1.0);
    core::ClearError();
}

TEST(NumericsBadInput, OdeObjects) {
    // NULL object: nothing, or the documented failure.
    VZDISPOSEODE(nullptr);
    EXPECT_EQ(VZSETODELINE(nullptr, 1, "y", "-y"), 0);
    VZSETODEVALUE(nullptr, 1, 2.0);
    double value = 42.0;
    VZGETODEVALUEBYVAR(nullptr, 1, &value);
    EXPECT_EQ(value, 42.0);
    EXPECT_EQ(VZODESOLVE(nullptr), 22010);

    for (std::int16_t order : extreme_ints) {
        VZODE ode = VZNEWODE(order, "t", 1e-6, 1e-6);
        // Orders 1 to 8 give an object and all others NULL, which the dispose call below has to
        // accept.
        EXPECT_EQ(ode != nullptr, order >= 1 && order <= 8) << order;
        VZDISPOSEODE(ode);
    }
    std::vector<const char*> texts = {nullptr};
    for (const std::string& text : odd_texts()) texts.push_back(text.c_str());
    for (const char* text : texts) {
        SCOPED_TRACE(text ? describe(text) : "NULL");
        // Tolerances are not judged at creation: NaN and -inf still give an object, and trouble
        // may show only when solving.
        VZODE ode = VZNEWODE(2, text, nan, -inf);
        ASSERT_NE(ode, nullptr);
        for (std::int16_t line : extreme_ints) {
            // Only the line number decides the return value. The same odd text is stored as name
            // and as right-hand side, and is not judged until VZODESOLVE.
            const int stored = VZSETODELINE(ode, line, text, text);
            EXPECT_EQ(stored, line >= 1 && line <= 2 ? 1 : 0) << line;
        }
        // For order 2 the usable indexes are -3 to -1 and 1 to 2. -4 and 3 lie just outside, and 0
        // falls in the gap between.
        for (std::int16_t index : {std::int16_t(-4), std::int16_t(0), std::int16_t(3),
                                   std::int16_t(-32768), std::int16_t(32767)}) {
            VZSETODEVALUE(ode, index, 99.0);
            value = 42.0;
            VZGETODEVALUEBYVAR(ode, index, &value);
            EXPECT_EQ(value, 42.0) << "index " << index;
            VZGETODEVALUEBYVAR(ode, index, nullptr);
        }
        VZSETODEVALUE(ode, -3, 1e-9);
        const int code = VZODESOLVE(ode);
        EXPECT_TRUE(code == 22010 || is_expression_code(code)) << code;
        VZDISPOSEODE(ode);
    }
    // A right-hand side that cannot be evaluated, extreme values, and hmin 0.
    VZODE ode = VZNEWODE(1, "t", 1e-6, 1e-6);
    ASSERT_NE(ode, nullptr);
    EXPECT_EQ(VZSETODELINE(ode, 1, "y", "ln(y - 5)"), 1);
    EXPECT_EQ(VZODESOLVE(ode), 22010) << "hmin is still 0";
    // The solver returns the general 22010 and keeps the detail in the last error. 20912 also
    // shows that hmin is checked before the right-hand side, which would fail at y = 1 with
    // ln(-4).
    EXPECT_EQ(core::error_code(), 20912);
    // One object serves every value, so a failed solve must leave it fit for new values and
    // another run.
    for (double v : extreme_reals) {
        VZSETODEVALUE(ode, -3, v);
        VZSETODEVALUE(ode, -2, v);
        VZSETODEVALUE(ode, -1, v);
        VZSETODEVALUE(ode, 1, v);
        const int code = VZODESOLVE(ode);
        EXPECT_TRUE(code == 0 || code == 22010) << code;
    }
    VZDISPOSEODE(ode);
    core::ClearError();
}

TEST(NumericsBadInput, FourierTransform) {
    FFT(nullptr, 3, 1.0);
    for (std::int16_t m : {std::int16_t(0), std::int16_t(-1), std::int16_t(59),
                           std::int16_t(-32768), std::int16_t(32767)}) {
        SCOPED_TRACE(m);
        // Four doubles are two complex values, enough for m = 1 only, so a bad m must be refused
        // before any element is read or swapped.
        double data[4] = {1, 2, 3, 4};
        core::ClearError();
        FFT(data, m, 1.0);
        EXPECT_EQ(core::error_code(), 20913);
        EXPECT_EQ(data[0], 1.0);
        EXPECT_EQ(data[3], 4.0);
    }
    // Nothing while the error flag is set.
    double data[4] = {1, 2, 3, 4};
    set_marker();
    FFT(data, 1, 1.0);
    EXPECT_TRUE(marker_kept());
    EXPECT_EQ(data[0], 1.0);
    core::ClearError();
    for (double direction : extreme_reals) {
        double odd[8] = {nan, inf, -inf, 1e308, -1e308, 0.0, 1.0, -0.0};
        // Odd data is not an error: NaN and infinities pass through the arithmetic, and no
        // direction, NaN included, may raise the flag.
        FFT(odd, 2, direction);
        EXPECT_FALSE(core::error_flag());
    }
}

} // namespace
} // namespace fenplot::abi
