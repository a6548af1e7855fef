/*
 * Runs root finding, minimisation and integration on functions given as text, then calls the C
 * entries for these, for RKF, ODE objects and FFT with bad arguments. In the expression tests,
 * faults in the text or its names give codes from 10405 to 10425, and faults of the numerics give
 * codes from 20901 up. The current expression and the symbols are shared state, so the fixture
 * drops both after each test. Results often start from a marker such as 42, which shows whether a
 * call wrote them.
 */
#include "core/last_error.h"
#include "eval/expression.h"
#include "eval/expression_unit.h"
#include "eval/symbol_table.h"
#include "numerics/numerics_byvar.h"

#include <fenplot.h>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace fenplot::numerics {
namespace {

using namespace fenplot::eval;

class ByVariableTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        expression_unit_startup();
        enter_builtin_names();
    }
    void SetUp() override { core::ClearError(); }
    void TearDown() override {
        DisposeCurrentExpression();
        ResetSymbols();
    }
};

TEST_F(ByVariableTest, RootsOfExpressions) {
    struct Case {
        const char* expression;
        double a, b;
        std::int16_t code;
        double root; // NaN: left as it was
    };
    const double kept = std::nan("");
    // The first interval brackets a sign change, from -2 at 0 to 2 at 2; on 2 to 3 the end values
    // 2 and 7 have the same sign, hence 20902. Numeric failures set the root to 0, while compile
    // failures leave the 42 in place.
    const Case cases[] = {
        {"x*x - 2", 0, 2, 0, std::numbers::sqrt2},
        {"x*x - 2", 2, 3, 20902, 0},
        {"1/x", -1, 1, 20901, 0},  // the first step lands on x = 0
        {"x*", 0, 1, 10406, kept}, // a compile error leaves the result alone
        {"x +* 1", 0, 1, 10406, kept},
        {"y - 1", 0, 2, 10408, kept}, // only x is known
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        double root = 42;
        EXPECT_EQ(FindRootByVariable(c.a, c.b, 1e-10, c.expression, "x", &root), c.code);
        if (std::isnan(c.root))
            EXPECT_EQ(root, 42);
        else
            EXPECT_NEAR(root, c.root, 1e-10);
    }
    // The same with a null result reference and a variable called like a built-in.
    EXPECT_EQ(FindRootByVariable(0, 2, 1e-10, "x*x - 2", "x", nullptr), 0);
    double root = 0;
    EXPECT_EQ(FindRootByVariable(0, 2, 1e-10, "pi - 2", "pi", &root), 10425);
}

TEST_F(ByVariableTest, MinimaOfExpressions) {
    double x = 42;
    EXPECT_EQ(FindMinimumByVariable(0, 3, 1e-6, "(x-1)^2", "x", &x), 0);
    EXPECT_NEAR(x, 1, 1e-6);
    EXPECT_EQ(FindMinimumByVariable(1, 1, 1e-6, "(x-1)^2", "x", &x), 20903);
    // ln(x-1) has no real value for x up to 1, so the search over 0 to 3 runs into an undefined
    // point.
    EXPECT_EQ(FindMinimumByVariable(0, 3, 1e-6, "ln(x-1)", "x", &x), 20901);
    x = 42;
    EXPECT_EQ(FindMinimumByVariable(0, 3, 1e-6, "(x-1", "x", &x), 10405);
    EXPECT_EQ(x, 42);
}

TEST_F(ByVariableTest, IntegralsOfExpressions) {
    struct Case {
        double a, b;
        std::int16_t n;
        std::int16_t code;
        double integral, estimate;
    };
    // Swapped limits flip the sign of the integral, 9 to -9, but not that of the estimate. With n
    // = 0 the integral is still overwritten, by 0.
    const Case cases[] = {
        {0, 3, 4, 0, 9, 2E-10 * 7.91015625},
        {3, 0, 4, 0, -9, 2E-10 * 7.91015625},
        {0, 3, 0, 20906, 0, -1}, // the estimate is not written
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << " " << c.b << " " << c.n);
        double integral = 42;
        double estimate = -1;
        EXPECT_EQ(IntegrateByVariable(c.a, c.b, c.n, "x^2", "x", &integral, &estimate), c.code);
        EXPECT_EQ(integral, c.integral);
        EXPECT_DOUBLE_EQ(estimate, c.estimate);
    }
    double integral = 0;
    EXPECT_EQ(IntegrateByVariable(-1, 1, 3, "sqrt(x)", "x", &integral, nullptr), 20901);
}

// The C entries on bad input: the documented result, nothing else.
double nan_function(double) {
    return std::nan("");
}

TEST_F(ByVariableTest, ExportsOnBadInput) {
    // These entries return the number itself, so a 0 alone is ambiguous and the failure has to be
    // read from error_code.
    EXPECT_EQ(ZEROIN(0, 1, 1e-10, nullptr), 0);
    EXPECT_EQ(core::error_code(), 20901);
    core::ClearError();
    EXPECT_EQ(FMIN(0, 1, 1e-10, nan_function), 0);
    EXPECT_EQ(core::error_code(), 20901);
    EXPECT_EQ(ROMB(0, 1, 4, nullptr, nullptr), 0);
    EXPECT_EQ(core::error_code(), 20901);

    double x = 0;
    // A null expression gives the same code as one that does not parse; a null variable gives the
    // code of an unknown name.
    EXPECT_EQ(VZFINDROOTBYVAR(0, 1, 1e-10, nullptr, "x", &x), 10406);
    EXPECT_EQ(VZFINDMINBYVAR(0, 1, 1e-10, "x", nullptr, &x), 10408);
    EXPECT_EQ(VZINTEGRATEBYVAR(0, 1, 4, std::string(100000, ' ').c_str(), "x", &x, nullptr), 10406);
    std::string long_sum = "x";
    for (int i = 0; i < 2000; ++i) long_sum += "+x";
    EXPECT_EQ(VZINTEGRATEBYVAR(0, 1, 4, long_sum.c_str(), "x", &x, nullptr), 0);
    // The text adds up 2001 terms of x, and x integrates to 0.5 over 0 to 1, so the result is
    // 1000.5.
    EXPECT_DOUBLE_EQ(x, 2001 * 0.5);

    // RKF with any null reference does nothing.
    double t = 0, h = 0.1, y = 1, dy = 0;
    int16_t counter = 5;
    uint16_t made = 7;
    RKF(1, 1e-6, 0, nullptr, &h, 1e-9, nullptr, &y, &dy, &counter, &made);
    EXPECT_EQ(made, 0);
    RKF(1, 1e-6, 0, &t, &h, 1e-9, nullptr, &y, &dy, &counter, nullptr);
    EXPECT_EQ(t, 0);
    EXPECT_EQ(y, 1);

    // ODE entries with a null object.
    EXPECT_EQ(VZNEWODE(0, "t", 1e-6, 0), nullptr);
    EXPECT_EQ(VZNEWODE(9, "t", 1e-6, 0), nullptr);
    VZDISPOSEODE(nullptr);
    EXPECT_EQ(VZSETODELINE(nullptr, 1, "y", "-y"), 0);
    VZSETODEVALUE(nullptr, 1, 2);
    double value = 42;
    VZGETODEVALUEBYVAR(nullptr, 1, &value);
    EXPECT_EQ(value, 42);
    EXPECT_EQ(VZODESOLVE(nullptr), 22010);

    // A live object: lines in and out of range, null and huge texts.
    VZODE ode = VZNEWODE(1, nullptr, 1e-6, 0);
    ASSERT_NE(ode, nullptr);
    EXPECT_EQ(VZSETODELINE(ode, 0, "y", "-y"), 0);
    EXPECT_EQ(VZSETODELINE(ode, 2, "y", "-y"), 0);
    EXPECT_EQ(VZSETODELINE(ode, 1, nullptr, nullptr), 1);
    EXPECT_EQ(VZODESOLVE(ode), 10406);
    std::string huge(100000, 'y');
    EXPECT_EQ(VZSETODELINE(ode, 1, huge.c_str(), huge.c_str()), 1);
    VZGETODEVALUEBYVAR(ode, 1, nullptr);
    VZSETODEVALUE(ode, 4, 1);
    VZGETODEVALUEBYVAR(ode, 4, &value);
    EXPECT_EQ(value, 42);
    // A good line replaces the huge one, which shows that the object can still be solved after an
    // earlier failure.
    EXPECT_EQ(VZSETODELINE(ode, 1, "y", "-y"), 1);
    VZSETODEVALUE(ode, 1, 1);
    VZSETODEVALUE(ode, -3, 1e-10);
    EXPECT_EQ(VZODESOLVE(ode), 0);
    VZGETODEVALUEBYVAR(ode, -1, &value);
    EXPECT_EQ(value, 0.0001);
    VZDISPOSEODE(ode);

    std::vector<double> data = {1, 2, 3, 4};
    core::ClearError();
    FFT(data.data(), 0, 1);
    EXPECT_EQ(core::error_code(), 20913);
    EXPECT_EQ(data, (std::vector<double>{1, 2, 3, 4}));
    core::ClearError();
    FFT(nullptr, 12, 1);
    EXPECT_FALSE(core::error_flag());
    // The four doubles are two complex numbers, 1+2i and 3+4i: their sum is 4+6i and their
    // difference -2-2i, stored in place and unscaled.
    FFT(data.data(), 1, -1);
    EXPECT_EQ(data, (std::vector<double>{4, 6, -2, -2}));
}

} // namespace
} // namespace fenplot::numerics
