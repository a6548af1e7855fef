// The expression handles and the last-error calls of fenplot_eval.h: the handle against the
// numbered exports on the same texts, arrays against point-by-point evaluation, bad
// arguments, and the last error after a failed ZEROIN.

#include "eval/expression_unit.h"
#include "window/graph_fixture.h"

#include <fenplot.h>
#include <fenplot_eval.h>
#include <fenwin/fenwin.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace fenplot::testing {
namespace {

using fenplot::eval::random_seeds;
using fenplot::eval::RandomSeeds;
using fenplot::eval::set_random_seeds;

bool same_bits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The buffer starts uninitialised, so this relies on the call ending the text even when there is
// no error. A message of 300 characters or more would come back cut.
std::string last_message() {
    char buffer[300];
    fenplot_last_error_message(buffer, sizeof buffer);
    return buffer;
}

// The backend and the library are started once for the whole suite, while the last error is
// cleared before each test. Without that clearing, a failure left by one test would show up in the
// next, and ZEROIN would refuse to run at all.
class EvalApiTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        fenwin::use_backend("headless");
        fenplot::exports::startup();
    }
    void SetUp() override { fenplot_last_error_clear(); }
};

// Compiles or fails the test.
fenplot_expr* compile(const char* text) {
    // -100 is a marker: if compiling left the code unwritten, the expectation on a successful
    // handle would see -100 instead of 0. For a NULL handle the code is compared with itself,
    // because the line before has already failed the test.
    int code = -100;
    fenplot_expr* expr = fenplot_expr_compile(nullptr, text, "x", "y", "z", &code);
    EXPECT_NE(expr, nullptr) << text << ": " << code;
    EXPECT_EQ(code, expr ? 0 : code);
    return expr;
}

// Runs every text at every point twice, first through VZEVALUATE3BYVAR and then through compile
// and eval, and compares code, value and last error. Some texts do not compile at all, others fail
// only at certain points, such as 1/(x-y) at x = y = 1.
TEST_F(EvalApiTest, HandleAgreesWithTheNumberedExports) {
    const char* texts[] = {"10 * (y - x^2)^2 + (1 - x)^2",
                           "sin(1/x + x^2)",
                           "1/(x-y)",
                           "sqrt(z - 4) + x",
                           "ln(x) * log(y)",
                           "x^z",
                           "exp(x*1000)",
                           "2 +",
                           "foo(x)",
                           "(x",
                           "x +* y",
                           "",
                           "1e999"};
    const double points[][3] = {{2, 3, 4}, {1, 1, 0}, {0, -1, 0.5}, {-2, 0.5, 9}};
    for (const char* text : texts) {
        for (const auto& p : points) {
            SCOPED_TRACE(::testing::Message()
                         << text << " at " << p[0] << ", " << p[1] << ", " << p[2]);
            // Both sides start from the same 42, so if one of them writes a result on failure and
            // the other leaves it alone, the bits differ.
            double expected = 42;
            int expected_code = VZEVALUATE3BYVAR(text, "x", "y", "z", p[0], p[1], p[2], &expected);
            // The message and flag must be read here, before the handle calls below, because both
            // ways of evaluating report into the same last error.
            std::string expected_message = last_message();
            int expected_flag = fenplot_last_error_flag();

            int code = -100;
            fenplot_expr* expr = fenplot_expr_compile(nullptr, text, "x", "y", "z", &code);
            if (!expr) {
                // A text that does not compile has no value to compare. Its compile code must
                // equal what the numbered export gave for the same text.
                EXPECT_EQ(code, expected_code);
            } else {
                double value = 42;
                code = fenplot_expr_eval(expr, p[0], p[1], p[2], &value);
                EXPECT_EQ(code, expected_code);
                EXPECT_TRUE(same_bits(value, expected)) << value << " " << expected;
            }
            // This also holds after a success that follows a failure: 1/(x-y) fails at the second
            // point, and at the third, 1/(0+1), the code must be back to 0.
            EXPECT_EQ(fenplot_last_error_code(), expected_code);
            EXPECT_EQ(fenplot_last_error_flag(), expected_flag);
            EXPECT_EQ(last_message(), expected_message);
            // After a failed compile this frees a NULL handle, which must also give 0.
            EXPECT_EQ(fenplot_expr_free(expr), 0);
        }
    }
}

// The graph's parameters as they are when compiling; names that clash give 10425.
TEST_F(GraphTest, ExpressionHandleTakesTheGraphsParameters) {
    VZGRAPH graph = open(100, 100, 0);
    ASSERT_NE(graph, nullptr);
    // The parameter is 2.5 when the handle is compiled and is set to 4 only afterwards. The result
    // for x = 2 is 2.5 * 2 = 5, not 8, so the handle keeps the value it was compiled with.
    VZADDPARALIST(graph, "a", 2.5);
    int code = -100;
    // The two empty names stand for variables that are not used. They are equal to each other, yet
    // must not count as a clash.
    fenplot_expr* expr = fenplot_expr_compile(graph, "a * x", "x", "", "", &code);
    ASSERT_NE(expr, nullptr);
    VZSETPARAVALUE(graph, "a", 4);
    double value = 0;
    EXPECT_EQ(fenplot_expr_eval(expr, 2, 0, 0, &value), 0);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(fenplot_expr_free(expr), 0);

    // Three kinds of clash: a variable with the graph's parameter a, two variables with each
    // other, and a variable with the constant pi. The first two differ only in case, so names are
    // compared without regard to it.
    EXPECT_EQ(fenplot_expr_compile(graph, "x", "A", "", "", &code), nullptr);
    EXPECT_EQ(code, 10425);
    EXPECT_EQ(fenplot_expr_compile(nullptr, "x", "x", "X", "", &code), nullptr);
    EXPECT_EQ(code, 10425);
    EXPECT_EQ(fenplot_expr_compile(nullptr, "x", "pi", "", "", &code), nullptr);
    EXPECT_EQ(code, 10425);
    EXPECT_EQ(fenplot_last_error_code(), 10425);
}

// Arrays give what point-by-point evaluation gives: bits, codes and the generator's steps.
TEST_F(EvalApiTest, ArraysMatchPointByPoint) {
    const char* texts[] = {
        "10 * (y - x^2)^2 + (1 - x)^2", "sin(1/x + x^2)",         "x/y + sqrt(z)", "rnd(6) + x/y",
        "(x*1e150)*(y*1e150)",          "ln(x) - asin(y) + z^0.5"};
    std::vector<double> x, y, z;
    const double inf = std::numeric_limits<double>::infinity();
    // These values drive the texts into their limits: for example 1e160 * 1e150 is 1e310, beyond
    // the largest double, and NaN and the infinities go in as plain inputs.
    const double specials[] = {0, -0.0, 1, -1, 0.5, 3, 1e-170, 1e160, inf, -inf, NAN};
    // The steps 7, 5 and 3 mix special and ordinary values differently in each array, and each
    // array still reaches all 11 specials. At i = 105 all three are special: x is specials[6] =
    // 1e-170, y is specials[10] = NaN and z is specials[2] = 1.
    for (int i = 0; i < 1000; ++i) {
        x.push_back(i % 7 == 0 ? specials[i % 11] : std::sin(i) * 3);
        y.push_back(i % 5 == 0 ? specials[(i / 5) % 11] : std::cos(i * 0.7) * 2);
        z.push_back(i % 3 == 0 ? specials[(i / 3) % 11] : i * 0.01 - 2);
    }
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        fenplot_expr* expr = compile(text);
        ASSERT_NE(expr, nullptr);
        const RandomSeeds seeds = {5, 6, 7};
        // Both passes must start from the same seeds, otherwise rnd(6) would give different
        // numbers and the bit comparison would fail.
        set_random_seeds(seeds);
        std::vector<double> expected(x.size());
        std::vector<int16_t> expected_status(x.size());
        int expected_first = 0;
        for (std::size_t k = 0; k < x.size(); ++k) {
            expected_status[k] = int16_t(fenplot_expr_eval(expr, x[k], y[k], z[k], &expected[k]));
            // Keeps the first code that is not 0. The array call must return this one and leave it
            // as the last error, whatever fails later in the array.
            if (!expected_first) expected_first = expected_status[k];
        }
        // The state after the first pass has to be saved before the seeds are set again. Equal
        // states at the end show that the array call took as many generator steps as the single
        // calls, failing points included.
        const RandomSeeds after = random_seeds();

        set_random_seeds(seeds);
        // Filled with 42 so that an element the array call skips is noticed.
        std::vector<double> values(x.size(), 42);
        std::vector<int16_t> status(x.size(), 42);
        int first = fenplot_expr_eval_xyz(expr, x.data(), y.data(), z.data(), ptrdiff_t(x.size()),
                                          values.data(), status.data());
        EXPECT_EQ(first, expected_first);
        EXPECT_EQ(fenplot_last_error_code(), expected_first);
        EXPECT_EQ(random_seeds().s1, after.s1);
        EXPECT_EQ(random_seeds().s2, after.s2);
        EXPECT_EQ(random_seeds().s3, after.s3);
        for (std::size_t k = 0; k < x.size(); ++k) {
            // ASSERT stops at the first differing point, and k tells which one it is.
            ASSERT_EQ(status[k], expected_status[k]) << k;
            ASSERT_TRUE(same_bits(values[k], expected[k])) << k;
        }
        EXPECT_EQ(fenplot_expr_free(expr), 0);
    }
}

// The forms with fewer arrays give 0 to the variables they lack; status may be NULL.
TEST_F(EvalApiTest, ShorterFormsAndNoStatus) {
    // The weights 1, 2 and 4 and the constant make a wrong or swapped variable visible. With x
    // alone the results are 1 + 1 = 2 and 2 + 1 = 3; with y they are 1 + 20 + 1 = 22 and 2 + 40 +
    // 1 = 43.
    fenplot_expr* expr = compile("x + 2*y + 4*z + 1");
    ASSERT_NE(expr, nullptr);
    const double x[] = {1, 2}, y[] = {10, 20};
    double values[2] = {};
    EXPECT_EQ(fenplot_expr_eval_x(expr, x, 2, values, nullptr), 0);
    EXPECT_EQ(values[0], 2);
    EXPECT_EQ(values[1], 3);
    EXPECT_EQ(fenplot_expr_eval_xy(expr, x, y, 2, values, nullptr), 0);
    EXPECT_EQ(values[0], 22);
    EXPECT_EQ(values[1], 43);
    fenplot_expr_free(expr);
}

TEST_F(EvalApiTest, ArraysOfZeroOneAndAMillionPoints) {
    fenplot_expr* expr = compile("1/x");
    ASSERT_NE(expr, nullptr);
    double value = 42;
    int16_t status = 42;
    // With a count of 0 the arrays are not needed, so NULL pointers are accepted here, though a
    // count of 3 makes them a bad argument.
    EXPECT_EQ(fenplot_expr_eval_x(expr, nullptr, 0, nullptr, nullptr), 0);
    const double zero = 0;
    // The same count of 0 with real arrays: x holds a zero that would fail, and the outputs must
    // keep their 42.
    EXPECT_EQ(fenplot_expr_eval_x(expr, &zero, 0, &value, &status), 0);
    EXPECT_EQ(value, 42);
    EXPECT_EQ(status, 42);
    // A failing point writes 0 as its value and its code into the status, and the call returns
    // that code.
    EXPECT_EQ(fenplot_expr_eval_x(expr, &zero, 1, &value, &status), 10414);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(status, 10414);
    EXPECT_EQ(last_message(), "division by zero");

    const std::size_t n = 1000000;
    std::vector<double> x(n), values(n, 42);
    // All these differences are whole numbers that a double holds exactly, so x is 0 at k = 500000
    // and nowhere else.
    for (std::size_t k = 0; k < n; ++k) x[k] = double(k) - 500000.0;
    // Without a status array, and the only failing point in the middle.
    EXPECT_EQ(fenplot_expr_eval_x(expr, x.data(), ptrdiff_t(n), values.data(), nullptr), 10414);
    // The points after the failing one must still be computed, so the call may not stop at the
    // first error.
    for (std::size_t k = 0; k < n; ++k) {
        if (k == 500000) {
            ASSERT_EQ(values[k], 0);
        } else {
            ASSERT_TRUE(same_bits(values[k], 1 / x[k])) << k;
        }
    }
    fenplot_expr_free(expr);
}

TEST_F(EvalApiTest, BadArgumentsGiveACodeAndWriteNothing) {
    int code = 0;
    EXPECT_EQ(fenplot_expr_compile(nullptr, nullptr, "x", "", "", &code), nullptr);
    EXPECT_EQ(code, FENPLOT_EVAL_BAD_ARGUMENT);
    EXPECT_EQ(fenplot_last_error_code(), FENPLOT_EVAL_BAD_ARGUMENT);
    // The pointer for the code may itself be NULL; the call then only returns a NULL handle.
    EXPECT_EQ(fenplot_expr_compile(nullptr, nullptr, "x", "", "", nullptr), nullptr);

    fenplot_expr* live = compile("x + y + z");
    fenplot_expr* freed = compile("x");
    ASSERT_NE(live, nullptr);
    ASSERT_NE(freed, nullptr);
    EXPECT_EQ(fenplot_expr_free(freed), 0);
    // Freeing the same handle twice must be answered with a code, so the library has to know which
    // handles are live.
    EXPECT_EQ(fenplot_expr_free(freed), FENPLOT_EVAL_BAD_HANDLE);
    // An address the library never handed out. Reading through it would most likely crash the
    // test, so the handle has to be refused without following it.
    fenplot_expr* made_up = reinterpret_cast<fenplot_expr*>(std::uintptr_t(0x12345678));
    EXPECT_EQ(fenplot_expr_free(made_up), FENPLOT_EVAL_BAD_HANDLE);
    EXPECT_EQ(fenplot_expr_free(nullptr), 0);

    const double in[] = {1, 2, 3};
    // Each row spoils one argument and leaves the others good, so the code can be traced to that
    // argument. With results false, NULL is passed for the results array.
    struct Case {
        const char* what;
        fenplot_expr* expr;
        const double* x;
        const double* y;
        const double* z;
        ptrdiff_t count;
        bool results;
        int code;
    };
    const Case cases[] = {
        {"NULL handle", nullptr, in, in, in, 3, true, FENPLOT_EVAL_BAD_HANDLE},
        {"freed handle", freed, in, in, in, 3, true, FENPLOT_EVAL_BAD_HANDLE},
        {"made-up handle", made_up, in, in, in, 3, true, FENPLOT_EVAL_BAD_HANDLE},
        {"negative count", live, in, in, in, -1, true, FENPLOT_EVAL_BAD_ARGUMENT},
        {"most negative count", live, in, in, in, PTRDIFF_MIN, true, FENPLOT_EVAL_BAD_ARGUMENT},
        {"NULL x", live, nullptr, in, in, 3, true, FENPLOT_EVAL_BAD_ARGUMENT},
        {"NULL y", live, in, nullptr, in, 3, true, FENPLOT_EVAL_BAD_ARGUMENT},
        {"NULL z", live, in, in, nullptr, 3, true, FENPLOT_EVAL_BAD_ARGUMENT},
        {"NULL results", live, in, in, in, 3, false, FENPLOT_EVAL_BAD_ARGUMENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        double values[3] = {42, 42, 42};
        int16_t status[3] = {42, 42, 42};
        double* results = c.results ? values : nullptr;
        // Cleared for every row, so that the code and flag checked below come from this row and
        // not from the one before.
        fenplot_last_error_clear();
        EXPECT_EQ(fenplot_expr_eval_xyz(c.expr, c.x, c.y, c.z, c.count, results, status), c.code);
        EXPECT_EQ(fenplot_last_error_code(), c.code);
        EXPECT_EQ(fenplot_last_error_flag(), 1);
        // The shorter forms take no y or z, so a row whose only fault is a NULL there would be a
        // valid call and would overwrite the 42s. The same holds for z in the next block.
        if (c.y && c.z) {
            EXPECT_EQ(fenplot_expr_eval_x(c.expr, c.x, c.count, results, status), c.code);
        }
        if (c.z) {
            EXPECT_EQ(fenplot_expr_eval_xy(c.expr, c.x, c.y, c.count, results, status), c.code);
        }
        // Checked after up to three refused calls: none may have touched the values or the status.
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(values[k], 42);
            EXPECT_EQ(status[k], 42);
        }
    }
    double value = 42;
    EXPECT_EQ(fenplot_expr_eval(freed, 1, 2, 3, &value), FENPLOT_EVAL_BAD_HANDLE);
    EXPECT_EQ(fenplot_expr_eval(nullptr, 1, 2, 3, &value), FENPLOT_EVAL_BAD_HANDLE);
    EXPECT_EQ(fenplot_expr_eval(live, 1, 2, 3, nullptr), FENPLOT_EVAL_BAD_ARGUMENT);
    EXPECT_EQ(value, 42);
    // The live handle still works, also after its neighbour was freed and a new one took
    // the freed one's place.
    fenplot_expr* successor = compile("2*x");
    // The new handle must differ from the freed one even if it takes its place. Otherwise the
    // stale handle would be accepted again and would evaluate the wrong expression.
    EXPECT_NE(successor, freed);
    EXPECT_EQ(fenplot_expr_eval(live, 1, 2, 3, &value), 0);
    EXPECT_EQ(value, 6);
    EXPECT_EQ(fenplot_expr_eval(successor, 1, 2, 3, &value), 0);
    EXPECT_EQ(value, 2);
    fenplot_expr_free(live);
    fenplot_expr_free(successor);
}

TEST_F(EvalApiTest, LastErrorMessageIsCutToTheBuffer) {
    // This call is made only to fail, so that there is a message to read.
    fenplot_expr_eval(nullptr, 0, 0, 0, nullptr);
    const std::string whole = last_message();
    ASSERT_FALSE(whole.empty());
    char small[5] = {'a', 'b', 'c', 'd', 'e'};
    // The five bytes take four characters and the terminator, while the return value is the length
    // of the whole message, so a caller can tell that it was cut.
    EXPECT_EQ(fenplot_last_error_message(small, sizeof small), whole.size());
    EXPECT_EQ(std::string(small), whole.substr(0, 4));
    // With size 0 nothing may be written, not even a terminator: small[0] still holds the first
    // letter from the call before.
    EXPECT_EQ(fenplot_last_error_message(small, 0), whole.size());
    EXPECT_EQ(small[0], whole[0]);
    EXPECT_EQ(fenplot_last_error_message(nullptr, 10), whole.size());
    fenplot_last_error_clear();
    EXPECT_EQ(fenplot_last_error_message(nullptr, 0), 0u);
    EXPECT_EQ(fenplot_last_error_code(), 0);
    EXPECT_EQ(fenplot_last_error_flag(), 0);
}

// Counts the calls of square_minus_two, which shows whether ZEROIN ran at all. It is never reset
// by the function itself, so a test sets it to 0 first.
int g_calls = 0;
double square_minus_two(double x) {
    ++g_calls;
    return x * x - 2;
}
// Gives NaN everywhere, which makes ZEROIN fail and set the last error.
double fails(double) {
    return NAN;
}

// After a failed call ZEROIN does nothing until the caller clears the flag.
TEST_F(EvalApiTest, ZeroinWorksAgainOnceTheErrorIsCleared) {
    ZEROIN(0, 1, 1e-10, fails);
    ASSERT_EQ(fenplot_last_error_flag(), 1);
    const int code = fenplot_last_error_code();
    EXPECT_EQ(code, 20901);
    EXPECT_FALSE(last_message().empty());
    g_calls = 0;
    // The flag is still set, so ZEROIN must return without calling the function once, and the code
    // of the first failure must stay.
    ZEROIN(0, 2, 1e-10, square_minus_two);
    EXPECT_EQ(g_calls, 0);
    EXPECT_EQ(fenplot_last_error_code(), code);

    fenplot_last_error_clear();
    // The function is -2 at 0 and 2 at 2, so the interval holds a change of sign. The root is
    // checked to 1e-9, ten times wider than the tolerance asked for.
    double root = ZEROIN(0, 2, 1e-10, square_minus_two);
    EXPECT_GT(g_calls, 0);
    EXPECT_NEAR(root, std::sqrt(2.0), 1e-9);
    EXPECT_EQ(fenplot_last_error_flag(), 0);
    EXPECT_EQ(fenplot_last_error_code(), 0);
}

} // namespace
} // namespace fenplot::testing
