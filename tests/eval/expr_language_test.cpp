// The expression language: values, precedence, compile errors, evaluation errors, bounds,
// names and odd texts.

#include "expr_fixture.h"

#include "core/utility.h"

#include <fenwin/heap.h>

#include <cmath>
#include <limits>

namespace fenplot::eval::testing {
namespace {

// Feeds expression texts to the fixture's run(), which returns a value and an error code, and
// compares both with tables or hand-computed results. Value tests expect code 0. Compile and
// evaluation errors share one case type and are told apart by their codes. The last error, the
// symbol table, the random seeds and the heap's block count outlive a single run, so tests that
// depend on them set, clear or snapshot them first. The later tests go below run(), to seeding,
// symbol look-up and compiling with failing allocations.
struct ValueCase {
    const char* text;
    double x, y, z;
    double expected;
};

TEST_F(ExpressionTest, ValuesAreExact) {
    // The closest double to pi. The rows for atan(1)*4 and acos(-1) must reach it exactly, not
    // merely come near.
    const double pi = 3.141592653589793;
    const ValueCase cases[] = {
        // precedence, associativity, the sign rule
        {"1+2*3", 0, 0, 0, 7},
        {"(1+2)*3", 0, 0, 0, 9},
        {"8-4-2", 0, 0, 0, 2},
        {"8/4/2", 0, 0, 0, 1},
        {"2*3^2", 0, 0, 0, 18},
        {"2^3^2", 0, 0, 0, 512},
        {"-2^2", 0, 0, 0, -4},
        {"-x*y+z", 2, 3, 4, -2},
        {"+5", 0, 0, 0, 5},
        {"-(2-5)", 0, 0, 0, 3},
        {"  7  ", 0, 0, 0, 7},
        // both kinds of parenthesis, mixed
        {"(1+2]", 0, 0, 0, 3},
        {"[2*(3+1)]", 0, 0, 0, 8},
        // numbers
        {".5", 0, 0, 0, 0.5},
        {"5.", 0, 0, 0, 5},
        {"2e3", 0, 0, 0, 2000},
        {"2E+3", 0, 0, 0, 2000},
        {"25e-2", 0, 0, 0, 0.25},
        {"1.e2", 0, 0, 0, 100},
        {"1e154", 0, 0, 0, 1e154},
        {"0e-999", 0, 0, 0, 0},
        // constants and letter case
        {"pi", 0, 0, 0, pi},
        {"PI", 0, 0, 0, pi},
        {"Pi", 0, 0, 0, pi},
        {"X+Y", 1, 2, 0, 3},
        // power rules
        {"(-8)^3", 0, 0, 0, -512},
        {"(-2)^2", 0, 0, 0, 4},
        {"(-2)^(-1)", 0, 0, 0, -0.5},
        {"0^0", 0, 0, 0, 1},
        {"0^3", 0, 0, 0, 0},
        {"4^0.5", 0, 0, 0, 2},
        {"2^10", 0, 0, 0, 1024},
        {"x^y", 3, 4, 0, 81},
        {"2^(-2000)", 0, 0, 0, 0},
        // functions
        {"log(100)", 0, 0, 0, 2},
        {"log(1000)", 0, 0, 0, 3},
        {"ln(1)", 0, 0, 0, 0},
        {"exp(0)", 0, 0, 0, 1},
        {"exp(-400)", 0, 0, 0, 0},
        {"sqrt(16)", 0, 0, 0, 4},
        {"sin(0)+cos(0)", 0, 0, 0, 1},
        {"tan(0)", 0, 0, 0, 0},
        {"atan(1)*4", 0, 0, 0, pi},
        {"asin(2)", 0, 0, 0, pi / 2},
        {"acos(2)", 0, 0, 0, 0},
        {"acos(-1)", 0, 0, 0, pi},
        {"asin(1)", 0, 0, 0, pi / 2},
        {"cosh(0)", 0, 0, 0, 1},
        {"sinh(0)", 0, 0, 0, 0},
        {"tanh(-400)", 0, 0, 0, -1},
        {"abs(-3)", 0, 0, 0, 3},
        {"fnH(-1)", 0, 0, 0, 0},
        {"fnH(0)", 0, 0, 0, 0.5},
        {"fnH(2)", 0, 0, 0, 1},
        {"rnd(0.5)", 0, 0, 0, 1},
        // bounds: tiny results become 0 without an error
        {"1E-100*1E-100", 0, 0, 0, 0},
        {"x", 1e-170, 0, 0, 0},
        // the grid expression of the contour scene
        {"10 * (y - x^2)^2 + (1 - x)^2", 2, 3, 0, 11},
        // a carriage return ends the text
        {"1+2\r+5", 0, 0, 0, 3},
    };
    // Some rows fix a choice between two readings: 2^3^2 groups from the right, 2^9 = 512 and not
    // 8^2 = 64, and -2^2 negates the finished power, giving -4.
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.text);
        Outcome outcome = run(c.text, c.x, c.y, c.z);
        EXPECT_EQ(outcome.code, 0);
        // Compared without a tolerance, so a last-digit change in a function fails here. The sign
        // of a zero goes unnoticed, since -0 == +0.
        EXPECT_EQ(outcome.value, c.expected);
    }
}

TEST_F(ExpressionTest, NumbersReadAsTheDecimalConversionGivesThem) {
    // The texts carry no leading sign, because a sign is an operator of the language and not part
    // of a number.
    for (const char* text : {"0.1", "3.14159", "123456789.987654321", "1e-150", "6.02e23"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(run(text).value, std::strtod(text, nullptr));
    }
}

// Shared by the compile and the evaluation table; a row gives no variable values, so run() uses
// its defaults.
struct ErrorCase {
    const char* text;
    std::int16_t code;
};

TEST_F(ExpressionTest, CompileErrors) {
    // The number bounds are narrower than those of a double: 1.4e154 and 2e-162 are valid doubles
    // but give 10403. In 2exp(1) the e after the digit starts an exponent, so the missing exponent
    // digits are reported (10402) and not a missing operator. A sign may open an expression or a
    // parenthesis but not follow an operator, hence 10406 for 2*-3.
    const ErrorCase cases[] = {
        {"1.2.3", 10400},     {".", 10401},      {".e5", 10401},      {"1e", 10402},
        {"2exp(1)", 10402},   {"1e+", 10402},    {"1e200", 10403},    {"1e-200", 10403},
        {"1.4e154", 10403},   {"2e-162", 10403}, {"1e-99999", 10403}, {"1e99999", 10403},
        {"\t1", 10404},       {"1\t", 10404},    {"1$", 10404},       {"#", 10404},
        {"\x01", 10404},      {"1\n", 10404},    {"2*(3", 10405},     {"sin(1", 10405},
        {"(1+2", 10405},      {"2*-3", 10406},   {"2^-1", 10406},     {"--1", 10406},
        {"", 10406},          {"   ", 10406},    {"2**3", 10406},     {"()", 10406},
        {"2 x", 10407},       {"1 2", 10407},    {"(1))", 10407},     {"w", 10408},
        {"amplitude", 10408}, {"x'", 10408},     {"\xe9", 10408},     {"sin", 10410},
        {"x*exp", 10410},     {"sin 2", 10410},  {"pi(2)", 10411},    {"x(2)", 10412},
    };
    for (const ErrorCase& c : cases) {
        // PrintToString escapes control bytes, so the rows with a tab or \x01 stay readable in a
        // failure message.
        SCOPED_TRACE(::testing::PrintToString(c.text));
        Outcome outcome = run(c.text);
        EXPECT_EQ(outcome.code, c.code);
        // The texts are indexed by the code less 10400: 10408 looks up entry 8. The error state
        // must still be that of the run just made.
        EXPECT_EQ(core::error_text(), expression_error_text(c.code - 10400));
    }
}

TEST_F(ExpressionTest, OnlyTheFirstCompileErrorIsKept) {
    // The unknown name ends the compilation before the bad character is read.
    EXPECT_EQ(run("w + $").code, 10408);
    // The parenthesis is never closed either, but the unknown name comes first and its code stays.
    EXPECT_EQ(run("(w").code, 10408);
}

TEST_F(ExpressionTest, EvaluationErrorsGiveZero) {
    // The variables are left at their defaults, so 1/x and x/(y-y) divide by zero. exp(355) lies
    // just past the exponent limit of about 354.86. tanh(400) overflows on the way although its
    // true value is 1, while tanh(-400) in the value table is a plain -1.
    const ErrorCase cases[] = {
        {"1/0", 10414},
        {"x/(y-y)", 10414},
        {"1/x", 10414},
        {"sqrt(-1)", 10415},
        {"exp(355)", 10416},
        {"tanh(400)", 10416},
        {"cosh(400)", 10416},
        {"sinh(-400)", 10416},
        {"1E150*1E150", 10416},
        {"1E150/1E-160", 10416},
        {"10^200", 10416},
        {"ln(0)", 10417},
        {"log(-1)", 10417},
        {"(-8)^(1/3)", 10419},
        {"0^(-1)", 10420},
        {"rnd(0)", 10422},
        {"rnd(40000)", 10422},
        // only the first error of an evaluation is recorded
        {"1/0 + sqrt(-1)", 10414},
        {"sqrt(-1) + 1/0", 10415},
        {"ln(1/0)", 10414},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.text);
        Outcome outcome = run(c.text);
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_EQ(outcome.value, 0);
        // The error stays set after run() returns, so a caller can tell this 0 from a computed 0.
        EXPECT_TRUE(core::error_flag());
    }
}

TEST_F(ExpressionTest, VariablesBeyondTheBoundsRaiseAtTheirNode) {
    const double infinity = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The row x*0 at -1e160 shows where the test sits: the product would be 0, yet reading x has
    // already raised 10416.
    struct Case {
        const char* text;
        double x;
        std::int16_t code;
    } cases[] = {
        {"x", 1e160, 10416},     {"x*0", -1e160, 10416},  {"x", infinity, 10416},
        {"x", nan, 10416},       {"1/0 + x", nan, 10414}, // the division comes first
        {"x + 1/0", nan, 10416}, {"1/x", 1e-170, 10414},  // below the lower bound reads as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Outcome outcome = run(c.text, c.x);
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_EQ(outcome.value, 0);
    }
}

TEST_F(ExpressionTest, InverseSineIsTheLibrarysArcSine) {
    // asin and acos give the bits of ARCSIN, also next to +-1 where a double-precision form
    // loses digits and a rounded limit lets 1 - 2^-53 through.
    const double below_one = 1 - 0x1p-53;
    // The list mixes both signs, values near the ends, values on either side of 0.5, and 2.0,
    // which lies outside the domain and still gives no error.
    for (double x : {below_one, -below_one, 0.9999999, -0.9999999, 0.7, -0.6, 0.51, 0.3, 2.0}) {
        SCOPED_TRACE(x);
        Outcome sine = run("asin(x)", x);
        Outcome cosine = run("acos(x)", x);
        EXPECT_EQ(sine.code, 0);
        EXPECT_EQ(cosine.code, 0);
        EXPECT_TRUE(same_bits(sine.value, core::arc_sine(x))) << sine.value;
        // The arc cosine is a single subtraction from the double nearest pi/2. Any other formula
        // could round differently and fail the comparison of bits.
        EXPECT_TRUE(same_bits(cosine.value, 1.5707963267948966 - core::arc_sine(x)))
            << cosine.value;
    }
    // The true arc sine here is about 1.5e-8 below pi/2, because 1 - x is 2^-53 and the gap is
    // sqrt(2 * 2^-53) = 2^-26. The language gives pi/2 itself, and so 0 for the arc cosine.
    EXPECT_EQ(run("asin(x)", below_one).value, 1.5707963267948966);
    EXPECT_EQ(run("acos(x)", below_one).value, 0);
}

// sinh and tanh of small arguments: (e - 1/e) / 2 and 1 - 2 / (e^2 + 1) cancel to 0 or to
// a few bits there; the results are the correctly rounded ones.
TEST_F(ExpressionTest, HyperbolicFunctionsOfSmallArgumentsKeepTheirDigits) {
    for (double x : {1e-20, -3e-12, 2.5e-7, 0.01, -0.3, 0.49}) {
        SCOPED_TRACE(x);
        // With e = exp(x) - 1 held to full precision, 1 - exp(-x) equals e / (e + 1), so sinh is
        // half the sum of the two and nothing cancels. In the same way tanh is E / (E + 2) with E
        // = exp(2x) - 1.
        long double e = std::expm1((long double)x);
        double sinh_exact = double((e + e / (e + 1)) / 2);
        double tanh_exact = double(std::expm1(2.0L * x) / (std::expm1(2.0L * x) + 2));
        // The tolerance is relative, between one and two units in the last place of the reference.
        // An absolute one would accept 0 for an argument of 1e-20.
        EXPECT_NEAR(run("sinh(x)", x).value, sinh_exact, std::fabs(sinh_exact) * 0x1p-52);
        EXPECT_NEAR(run("tanh(x)", x).value, tanh_exact, std::fabs(tanh_exact) * 0x1p-52);
    }
    // The next term of the series, x^3 / 6, is about 1e-61 and cannot change the last digit, so
    // the result must be the argument itself.
    EXPECT_EQ(run("sinh(x)", 1e-20).value, 1e-20);
    EXPECT_EQ(run("tanh(x)", -1e-20).value, -1e-20);
}

TEST_F(ExpressionTest, NumericLimits) {
    // The three limits belong together: upper squared is about 1.7E308, still a finite double,
    // lower squared is about 5E-324, the smallest positive double, and exponent is the natural
    // logarithm of upper. Changing one alone breaks that relation.
    const NumericLimits& limits = numeric_limits();
    EXPECT_EQ(limits.upper, 1.3038404810405297E154);
    EXPECT_EQ(limits.lower, 2.2360679774997897E-162);
    EXPECT_EQ(limits.exponent, 354.8634184466141);
}

TEST_F(ExpressionTest, RandomNumbers) {
    // Indexed by the face itself, 1 to 6; entry 0 stays unused.
    int seen[7] = {};
    for (int i = 0; i < 600; ++i) {
        Outcome unit = run("rnd(1)");
        EXPECT_GE(unit.value, 0);
        EXPECT_LT(unit.value, 1);
        double die = run("rnd(6)").value;
        // These three are ASSERTs because die becomes an index below; a value outside 1 to 6 must
        // end the test before it reaches the array.
        ASSERT_EQ(die, std::trunc(die));
        ASSERT_GE(die, 1);
        ASSERT_LE(die, 6);
        ++seen[int(die)];
    }
    // 600 rolls give about 100 a face with a standard deviation near 9, so 50 leaves more than
    // five deviations of room.
    for (int face = 1; face <= 6; ++face) EXPECT_GT(seen[face], 50) << face;
    // n is rounded halves to even: rnd(1.4) and rnd(1.5) are u and a whole 1 or 2.
    EXPECT_LT(run("rnd(1.4)").value, 1);
    EXPECT_EQ(run("rnd(32766)").code, 0);
}

TEST_F(ExpressionTest, RandomGeneratorSteps) {
    set_random_seeds({1, 1, 1});
    // From seeds of 1 each component steps to its own multiplier, 171, 172 and 170. The sum of the
    // three fractions is about 0.017, below 1, so no whole part has to be removed. The comparison
    // allows a few last-place units for the order of the additions.
    EXPECT_DOUBLE_EQ(run("rnd(1)").value, 171 / 30269.0 + 172 / 30307.0 + 170 / 30323.0);
    RandomSeeds s = random_seeds();
    EXPECT_EQ(s.s1, 171);
    EXPECT_EQ(s.s2, 172);
    EXPECT_EQ(s.s3, 170);
    // An argument out of range still advances the generator.
    set_random_seeds({1, 1, 1});
    EXPECT_EQ(run("rnd(0)").code, 10422);
    s = random_seeds();
    EXPECT_EQ(s.s1, 171);
    // Wrapping: 171 * (s1 mod 177) - 2 * (s1 div 177) is negative for s1 = 177 * 90.
    set_random_seeds({177 * 90, 176 * 100, 178 * 100});
    run("rnd(1)");
    s = random_seeds();
    // 177 * 90 leaves remainder 0 and quotient 90, so the step gives 0 - 2 * 90 = -180, and adding
    // the modulus 30269 brings it back to 30089. The other two seeds also have remainder 0 and
    // quotient 100, giving -35 * 100 and -63 * 100.
    EXPECT_EQ(s.s1, -180 + 30269);
    EXPECT_EQ(s.s2, -3500 + 30307);
    EXPECT_EQ(s.s3, -6300 + 30323);
}

TEST_F(ExpressionTest, SeedsFromTheTimeOfDay) {
    // The first time is reduced modulo 100 and the second modulo 6000 before 1 is added and the
    // sum scaled; the third loses its sign. Adding 1 keeps a seed from being 0, which a
    // multiplicative generator could never leave.
    seed_random_from_time(150, 150, -150);
    RandomSeeds s = random_seeds();
    EXPECT_EQ(s.s1, (50 + 1) * 300);
    EXPECT_EQ(s.s2, (150 + 1) * 5);
    EXPECT_EQ(s.s3, 151);
    seed_random_from_time(8639999, 8639999, 8639999); // the last hundredth of a day
    s = random_seeds();
    // All three seeds peak at 30000: 99 + 1 = 100 times 300, 5999 + 1 = 6000 times 5, and 29999 +
    // 1. That is below the smallest modulus, 30269.
    EXPECT_EQ(s.s1, 100 * 300);
    EXPECT_EQ(s.s2, 6000 * 5);
    EXPECT_EQ(s.s3, 30000);
}

TEST_F(ExpressionTest, NamesAreCutToEightCharacters) {
    ParameterList parameters;
    parameters.add("amplitude", 4); // stored as "amplitud"
    EXPECT_EQ(run("amplitud", 0, 0, 0, &parameters).value, 4);
    EXPECT_EQ(run("AMPLITUD", 0, 0, 0, &parameters).value, 4);
    // The name in the text is not cut before the look-up, so its nine characters do not match the
    // eight stored.
    EXPECT_EQ(run("amplitude", 0, 0, 0, &parameters).code, 10408);
    // Names of bytes 128 to 255 are names like any other.
    ParameterList accented;
    accented.add("\xe9t\xe9", 7);
    EXPECT_EQ(run("2*\xe9t\xe9", 0, 0, 0, &accented).value, 14);
}

TEST_F(ExpressionTest, SymbolLookUp) {
    double value = 5;
    // The symbol is tied to the address of a local, so ResetSymbols below must run before value
    // goes out of scope.
    ASSERT_TRUE(DefineVariable("Speed", LetterCase::Exact, &value));
    EXPECT_NE(FindSymbol("Speed"), nullptr);
    EXPECT_EQ(FindSymbol("speed"), nullptr); // exact case only
    EXPECT_TRUE(name_is_defined("SPEED"));   // whatever its own rule
    ASSERT_TRUE(DefineConstant("speed", LetterCase::Ignore, 1));
    EXPECT_EQ(FindSymbol("Speed")->kind, SymbolKind::Constant); // the later hides
    ResetSymbols();
    EXPECT_FALSE(name_is_defined("speed"));
    // The reset drops the names defined here but keeps the built-in functions.
    EXPECT_NE(FindSymbol("SIN"), nullptr);
    EXPECT_EQ(FindSymbol("fnh")->datum.function, FunctionCode::FnH);
    // The chain: h = 2 * length, then (2h + upper-case code) mod 11.
    EXPECT_EQ(symbol_chain("pi"), ((2 * (2 * 4 + 'P') + 'I') % 11));
    // Spellings that differ in case must share a chain, or a look-up that ignores case would
    // search the wrong one.
    EXPECT_EQ(symbol_chain("Pi"), symbol_chain("pI"));
}

TEST_F(ExpressionTest, NestingLimit) {
    // Appends one closing parenthesis for each repetition, so open must contain exactly one
    // opening parenthesis for the text to balance.
    auto nested = [](const std::string& open, int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += open;
        text += "1";
        text.append(std::size_t(depth), ')');
        return text;
    };
    EXPECT_EQ(run(nested("(", nesting_limit)).value, 1);
    // One level too many is reported with the code of a missing closing parenthesis, although this
    // text is balanced.
    EXPECT_EQ(run(nested("(", nesting_limit + 1)).code, 10405);
    EXPECT_EQ(run(nested("sin(", nesting_limit)).code, 0);
    EXPECT_EQ(run(nested("-(", nesting_limit + 1)).code, 10405);
    EXPECT_EQ(run(nested("(", 100000)).code, 10405);
}

TEST_F(ExpressionTest, LongTexts) {
    // A megabyte sum: a left-deep tree of half a million nodes.
    std::string sum = "1";
    for (int i = 0; i < 500000; ++i) sum += "+1";
    EXPECT_EQ(run(sum).value, 500001);
    // A right-deep power chain of 100000 factors.
    std::string chain = "1";
    for (int i = 0; i < 100000; ++i) chain += "^1";
    EXPECT_EQ(run(chain).value, 1);
    // A chain of variables keeps every base on the program's stack.
    std::string bases = "x";
    for (int i = 0; i < 100000; ++i) bases += "^x";
    // The same text also runs with x beyond the bounds, so an error has to pass through the whole
    // chain as well.
    EXPECT_EQ(run(bases, 1).value, 1);
    EXPECT_EQ(run(bases, 1e160).code, 10416);
    std::string products = "x";
    for (int i = 0; i < 900; ++i) products = "x*(" + products + "+1)";
    // Each round wraps the text as x*(old+1), which adds 1 when x is 1: from 1 to 901 after 900
    // rounds. The 900 levels must stay within nesting_limit.
    EXPECT_EQ(run(products, 1).value, 901);
    // A number and a name of a megabyte.
    EXPECT_EQ(run(std::string(1 << 20, '7')).code, 10403);
    // Leading zeros, however many, do not count towards the size of a number, whereas zeros after
    // the point shrink it below the lower bound.
    EXPECT_EQ(run(std::string(1 << 20, '0') + "1.5").value, 1.5);
    EXPECT_EQ(run("0." + std::string(1 << 20, '0') + "1").code, 10403);
    EXPECT_EQ(run(std::string(1 << 20, 'x')).code, 10408);
}

TEST_F(ExpressionTest, NothingLeaksAfterErrors) {
    ParameterList parameters;
    parameters.add("a", 1);
    // Taken after the parameters are stored, so their blocks belong to the baseline.
    std::size_t blocks = fenwin::heap::live_blocks();
    for (const char* text : {"1+", "sin(", "(((1", "x(2)", "1e999", "a*w", "1/0", "", "2^^3"}) {
        SCOPED_TRACE(text);
        run(text, 0, 0, 0, &parameters);
        // Symbols left by the run are released before counting; otherwise they would look like a
        // leak.
        ResetSymbols();
        EXPECT_EQ(fenwin::heap::live_blocks(), blocks);
    }
}

TEST_F(ExpressionTest, HeapShortageWhileCompiling) {
    ParameterList parameters;
    parameters.add("a", 1);
    const char* text = "10 * (y - x^2)^2 + (1 - x)^2 + sin(a/x) + 1+1+1+1+1+1+1+1+1+1+1+1+1";
    std::size_t blocks = fenwin::heap::live_blocks();
    bool compiled_once = false;
    // Fails the first allocation, then the second, and so on, so each allocation of the
    // compilation gets its turn at failing. Once n passes the number of allocations the
    // compilation succeeds.
    for (std::uint32_t n = 1; n < 60; ++n) {
        SCOPED_TRACE(n);
        fenwin::heap::fail_nth_allocation(n);
        // Clears the code of the previous round, which would otherwise satisfy the check below
        // even if this failure reported nothing.
        core::ClearError();
        OwnedExpression compiled = CompileForVariables(&parameters, text, "x", "y", "");
        // Lifted before the checks, so the forced failure cannot strike an allocation outside the
        // compilation.
        fenwin::heap::reset_limits();
        if (compiled) {
            compiled_once = true;
        } else {
            // The text itself is valid, so a shortage is the one acceptable reason for a null
            // result.
            EXPECT_EQ(core::error_code(), core::heap_shortage_code);
        }
        compiled.reset();
        ResetSymbols();
        EXPECT_EQ(fenwin::heap::live_blocks(), blocks);
    }
    // Shows that the loop ran past the last allocation; if the compilation came to need 59 or
    // more, the range of n would have to grow.
    EXPECT_TRUE(compiled_once);
}

} // namespace
} // namespace fenplot::eval::testing
