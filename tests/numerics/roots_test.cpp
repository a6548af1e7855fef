#include "core/last_error.h"
#include "numerics/fmin.h"
#include "numerics/numerics_messages.h"
#include "numerics/romberg.h"
#include "numerics/zeroin.h"

#include <fenwin/heap.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#if defined(FENPLOT_PEER_GSL)
#include <gsl/gsl_errno.h>
#include <gsl/gsl_integration.h>
#include <gsl/gsl_min.h>
#include <gsl/gsl_roots.h>
#endif

namespace fenplot::numerics {
namespace {

// Calls of the functions below since the last reset.
int g_calls = 0;

double square_minus_two(double x) {
    return ++g_calls, x * x - 2;
}
double cosine_minus_x(double x) {
    return ++g_calls, std::cos(x) - x;
}
double seventh_power(double x) {
    return ++g_calls, std::pow(x - 1, 7);
}
double cube(double x) {
    return ++g_calls, x * x * x;
}
double cube_minus_one(double x) {
    return ++g_calls, x * x * x - 1;
}
double exp_minus_two(double x) {
    return ++g_calls, std::exp(x) - 2;
}
double shifted_square(double x) {
    return ++g_calls, (x - 1) * (x - 1);
}
double cosine(double x) {
    return ++g_calls, std::cos(x);
}
double quartic(double x) {
    return ++g_calls, x * x * x * x - 2 * x;
}
double exp_minus_3x(double x) {
    return ++g_calls, std::exp(x) - 3 * x;
}
double square(double x) {
    return ++g_calls, x * x;
}
double sine(double x) {
    return ++g_calls, std::sin(x);
}
double exponential(double x) {
    return ++g_calls, std::exp(x);
}
double lorentz(double x) {
    return ++g_calls, 1 / (1 + x * x);
}
double not_a_number(double) {
    return ++g_calls, std::numeric_limits<double>::quiet_NaN();
}
double infinite_at_zero(double x) {
    return ++g_calls, 1 / x;
}
// A step far from the ends of a huge bracket: every step can only halve it.
double far_step(double x) {
    return ++g_calls, x < 1e-200 ? -1.0 : 1.0;
}
// A function that fails through the library's error flag, as an expression does.
double records_an_error(double x) {
    ++g_calls;
    if (x > 0.5) core::RecordError(10414, "division by zero");
    return x;
}

class NumericsTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::ClearError();
        g_calls = 0;
    }
    void TearDown() override { fenwin::heap::reset_limits(); }
};

#if defined(FENPLOT_PEER_GSL)
double gsl_adaptor(double x, void* params) {
    return reinterpret_cast<RealFunction1>(params)(x);
}

gsl_function gsl_of(RealFunction1 f) {
    gsl_function function;
    function.function = gsl_adaptor;
    function.params = reinterpret_cast<void*>(f);
    return function;
}
#endif

TEST_F(NumericsTest, ZeroinFindsTheRootWithinTolerance) {
    struct Case {
        const char* name;
        RealFunction1 f;
        double a, b, root;
    };
    const Case cases[] = {
        {"x^2 - 2", square_minus_two, 0, 2, std::numbers::sqrt2},
        {"cos x - x", cosine_minus_x, 0, 1, 0.7390851332151607},
        {"(x - 1)^7", seventh_power, 0.9995, 1.0002, 1},
        {"x^3 - 1", cube_minus_one, 0, 3, 1},
        {"exp x - 2", exp_minus_two, 2, 0, std::numbers::ln2},
    };
    for (double tol : {1e-10, 1e-6}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.name << " tol " << tol);
            core::ClearError();
            double root = zeroin(c.a, c.b, tol, c.f);
            EXPECT_FALSE(core::error_flag()) << core::error_text();
            EXPECT_NEAR(root, c.root, tol + 4e-16 * std::fabs(c.root));
#if defined(FENPLOT_PEER_GSL)
            gsl_function function = gsl_of(c.f);
            gsl_root_fsolver* solver = gsl_root_fsolver_alloc(gsl_root_fsolver_brent);
            gsl_root_fsolver_set(solver, &function, std::min(c.a, c.b), std::max(c.a, c.b));
            int status = GSL_CONTINUE;
            for (int i = 0; i < 200 && status == GSL_CONTINUE; ++i) {
                gsl_root_fsolver_iterate(solver);
                status = gsl_root_test_interval(gsl_root_fsolver_x_lower(solver),
                                                gsl_root_fsolver_x_upper(solver), tol, 0);
            }
            EXPECT_EQ(status, GSL_SUCCESS);
            EXPECT_NEAR(root, gsl_root_fsolver_root(solver), 2 * tol);
            gsl_root_fsolver_free(solver);
#endif
        }
    }
}

TEST_F(NumericsTest, ZeroinFailures) {
    // Same signs: two calls, message 2.
    zeroin(2, 3, 1e-10, square_minus_two);
    EXPECT_EQ(core::error_code(), 20902);
    EXPECT_EQ(core::error_text(), "f(a) and f(b) not of opposite sign");
    EXPECT_EQ(g_calls, 2);

    struct Failure {
        const char* name;
        RealFunction1 f;
        double a, b;
    };
    const Failure failures[] = {
        {"NaN result", not_a_number, -1, 1},
        {"no function", nullptr, -1, 1},
        {"infinite result", infinite_at_zero, -1, 1}, // the first step lands on 0
        {"error flag set by f", records_an_error, -1, 1},
    };
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.name);
        core::ClearError();
        EXPECT_EQ(zeroin(failure.a, failure.b, 1e-10, failure.f), 0);
        EXPECT_EQ(core::error_code(), 20901);
        EXPECT_EQ(core::error_text(), "Error in function evaluation");
    }

    // 101 passes without meeting the tolerance: message 14 and the last estimate. The
    // triple root of x^3 takes 108 iterations of GSL's Brent solver at this tolerance.
    core::ClearError();
    double near_zero = zeroin(-1, 2, 1e-10, cube);
    EXPECT_EQ(core::error_code(), 20914);
    EXPECT_NEAR(near_zero, 0, 1e-3);

    core::ClearError();
    g_calls = 0;
    double estimate = zeroin(-1e300, 1e300, 0, far_step);
    EXPECT_EQ(core::error_code(), 20914);
    EXPECT_EQ(core::error_text(), "No convergence after 100 iterations.");
    EXPECT_TRUE(std::isfinite(estimate));
    EXPECT_EQ(g_calls, 2 + 101);
}

TEST_F(NumericsTest, AnEarlierErrorStopsZeroinAndFmin) {
    core::RecordError(20902, "f(a) and f(b) not of opposite sign");
    EXPECT_EQ(zeroin(0, 2, 1e-10, square_minus_two), 0);
    EXPECT_EQ(find_minimum(0, 3, 1e-6, shifted_square), 0);
    EXPECT_EQ(g_calls, 0);
    EXPECT_EQ(core::error_code(), 20902);
}

TEST_F(NumericsTest, FminFindsTheMinimumWithinTolerance) {
    struct Case {
        const char* name;
        RealFunction1 f;
        double a, b, minimum;
    };
    const Case cases[] = {
        {"(x - 1)^2", shifted_square, 0, 3, 1},
        {"cos x", cosine, 2, 5, std::numbers::pi},
        // Once stalled on a step that landed on the interval's end again and again.
        {"x^4 - 2x", quartic, 0, 2, std::cbrt(0.5)},
        {"exp x - 3x", exp_minus_3x, 0, 3, std::log(3.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::ClearError();
        const double tol = 1e-6;
        double x = find_minimum(c.a, c.b, tol, c.f);
        EXPECT_FALSE(core::error_flag()) << core::error_text();
        EXPECT_NEAR(x, c.minimum, tol);
        EXPECT_GT(x, c.a);
        EXPECT_LT(x, c.b);
#if defined(FENPLOT_PEER_GSL)
        gsl_function function = gsl_of(c.f);
        gsl_min_fminimizer* minimizer = gsl_min_fminimizer_alloc(gsl_min_fminimizer_brent);
        // GSL wants a first guess below both ends.
        gsl_min_fminimizer_set(minimizer, &function, (c.a + 2 * c.minimum) / 3, c.a, c.b);
        int status = GSL_CONTINUE;
        for (int i = 0; i < 200 && status == GSL_CONTINUE; ++i) {
            gsl_min_fminimizer_iterate(minimizer);
            status = gsl_min_test_interval(gsl_min_fminimizer_x_lower(minimizer),
                                           gsl_min_fminimizer_x_upper(minimizer), tol, 0);
        }
        EXPECT_EQ(status, GSL_SUCCESS);
        EXPECT_NEAR(x, gsl_min_fminimizer_x_minimum(minimizer), 2 * tol);
        gsl_min_fminimizer_free(minimizer);
#endif
    }
}

TEST_F(NumericsTest, FminStepOfZeroMovesOn) {
    // The parabola through three points of (x - 1)^2 hits the minimum exactly, after which
    // the steps are 0; each must still move by the smallest step to a new point. With a
    // step of 0 the search re-evaluates x and gives up half the interval unseen, taking
    // 14 calls where 6 do.
    core::ClearError();
    g_calls = 0;
    EXPECT_EQ(find_minimum(0, 2, 1e-6, shifted_square), 1);
    EXPECT_FALSE(core::error_flag());
    EXPECT_EQ(g_calls, 6);
}

TEST_F(NumericsTest, FminFailures) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Interval {
        double a, b;
    };
    for (Interval bad : {Interval{1, 1}, Interval{3, 0}, Interval{nan, 1}, Interval{0, nan}}) {
        SCOPED_TRACE(::testing::Message() << bad.a << " " << bad.b);
        core::ClearError();
        g_calls = 0;
        EXPECT_EQ(find_minimum(bad.a, bad.b, 1e-6, shifted_square), 0);
        EXPECT_EQ(core::error_code(), 20903);
        EXPECT_EQ(core::error_text(), "Bad interval: high end <= low end");
        EXPECT_EQ(g_calls, 0);
    }
    for (RealFunction1 f : {not_a_number, static_cast<RealFunction1>(nullptr), records_an_error}) {
        core::ClearError();
        EXPECT_EQ(find_minimum(0, 3, 1e-6, f), 0);
        EXPECT_EQ(core::error_code(), 20901);
    }
    // A tolerance so negative that the first tolerance is negative: still a golden-section
    // start, and the search ends (without convergence) at a point inside the interval.
    core::ClearError();
    double x = find_minimum(0, 3, -10, shifted_square);
    EXPECT_EQ(core::error_code(), 20914);
    EXPECT_GE(x, 0);
    EXPECT_LE(x, 3);
}

TEST_F(NumericsTest, RombergIsExactForLowDegreeWithItsEstimate) {
    double estimate = -1;
    EXPECT_EQ(romberg(0, 3, 4, square, &estimate), 9);
    // 2E-10 times the largest value at an inner point, (45/16)^2.
    EXPECT_DOUBLE_EQ(estimate, 2E-10 * 7.91015625);
    EXPECT_EQ(g_calls, 17);
    EXPECT_EQ(romberg(3, 0, 4, square, &estimate), -9);
    EXPECT_FALSE(core::error_flag());

    g_calls = 0;
    romberg(0, 1, 1, square, &estimate);
    EXPECT_EQ(g_calls, 3);
    g_calls = 0;
    romberg(0, 1, 10, square, nullptr);
    EXPECT_EQ(g_calls, 1025);
}

TEST_F(NumericsTest, RombergAgreesWithPeerOnSmoothIntegrands) {
    struct Case {
        const char* name;
        RealFunction1 f;
        double a, b, exact;
    };
    const Case cases[] = {
        {"sin", sine, 0, std::numbers::pi, 2},
        {"exp", exponential, 0, 1, std::numbers::e - 1},
        {"1/(1+x^2)", lorentz, 0, 1, std::numbers::pi / 4},
        {"cos", cosine, -1, 2, std::sin(2.0) + std::sin(1.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double estimate = 0;
        double integral = romberg(c.a, c.b, 10, c.f, &estimate);
        EXPECT_FALSE(core::error_flag());
        EXPECT_NEAR(integral, c.exact, 1e-12);
        EXPECT_LT(estimate, 1e-8);
        EXPECT_GE(estimate, std::fabs(integral - c.exact));
#if defined(FENPLOT_PEER_GSL)
        gsl_function function = gsl_of(c.f);
        double peer = 0;
        double peer_error = 0;
        std::size_t evaluations = 0;
        ASSERT_EQ(
            gsl_integration_qng(&function, c.a, c.b, 1e-13, 0, &peer, &peer_error, &evaluations),
            GSL_SUCCESS);
        EXPECT_NEAR(integral, peer, 1e-12);
#endif
    }
}

TEST_F(NumericsTest, RombergFailures) {
    double estimate = 42;
    for (std::int16_t n : {std::int16_t(0), std::int16_t(-1), std::int16_t(-32768)}) {
        core::ClearError();
        romberg(0, 3, n, square, &estimate);
        EXPECT_EQ(core::error_code(), 20906);
        EXPECT_EQ(core::error_text(), "Must halve interval at least once");
        EXPECT_EQ(estimate, 42); // not written
    }
    for (std::int16_t n : {std::int16_t(31), std::int16_t(32767)}) {
        core::ClearError();
        EXPECT_EQ(romberg(0, 3, n, square, &estimate), 0);
        EXPECT_EQ(core::error_code(), 20910);
        EXPECT_EQ(core::error_text(), "Order must be <= 30");
    }
    // Ends the trapezoidal sums cannot take: the interval's message, and f is never called.
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double ends[][2] = {{0, inf}, {-inf, 0}, {-inf, inf},
                              {nan, 1}, {0, nan},  {-1e308, 1e308}};
    for (const auto& end : ends) {
        SCOPED_TRACE(::testing::Message() << end[0] << " " << end[1]);
        core::ClearError();
        estimate = 42;
        EXPECT_EQ(romberg(end[0], end[1], 4, square, &estimate), 0);
        EXPECT_EQ(core::error_code(), 20903);
        EXPECT_EQ(estimate, 42);
    }
    EXPECT_EQ(g_calls, 0);

    for (RealFunction1 f : {not_a_number, static_cast<RealFunction1>(nullptr), records_an_error}) {
        core::ClearError();
        std::size_t blocks = fenwin::heap::live_blocks();
        EXPECT_EQ(romberg(0, 1, 4, f, &estimate), 0);
        EXPECT_EQ(core::error_code(), 20901);
        EXPECT_EQ(fenwin::heap::live_blocks(), blocks); // the table was freed
    }

    // No room for the table: message 7 replaces the heap shortage.
    core::ClearError();
    fenwin::heap::fail_nth_allocation(1);
    EXPECT_EQ(romberg(0, 3, 4, square, &estimate), 0);
    EXPECT_EQ(core::error_code(), 20907);
    EXPECT_EQ(core::error_text(), "Not enough heap space");

    // An earlier error does not stop it: it clears the flag first.
    core::RecordError(20901, "Error in function evaluation");
    EXPECT_EQ(romberg(0, 3, 4, square, &estimate), 9);
    EXPECT_FALSE(core::error_flag());

    // An empty interval integrates to 0 and ends.
    EXPECT_EQ(romberg(2, 2, 5, square, &estimate), 0);
    EXPECT_FALSE(core::error_flag());
}

double identity(double x) {
    return ++g_calls, x;
}
double one(double) {
    return ++g_calls, 1.0;
}
double largest_double(double) {
    return ++g_calls, std::numeric_limits<double>::max();
}
double minus_1e308(double) {
    return ++g_calls, -1e308;
}

// At the ends of the doubles: a finite estimate that is right, or message 3 and result 0;
// never NaN or an infinity with the error flag clear.
TEST_F(NumericsTest, RombergAtTheEndsOfTheDoubles) {
    const double big = std::numeric_limits<double>::max();
    struct Case {
        const char* name;
        double a, b;
        std::int16_t n;
        RealFunction1 f;
        double integral; // NaN: the estimate leaves the doubles, message 3
    };
    const double overflow = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        // Empty intervals integrate to 0, also where f(a) + f(b) overflows.
        {"x on [1e308, 1e308]", 1e308, 1e308, 1, identity, 0},
        {"x on [-1e308, -1e308]", -1e308, -1e308, 4, identity, 0},
        {"max on [2, 2]", 2, 2, 3, largest_double, 0},
        // Integrals beyond the doubles.
        {"x on [0, 1e308]", 0, 1e308, 1, identity, overflow},
        {"x on [1e308, 0]", 1e308, 0, 4, identity, overflow},
        {"x on [-1e308, 0]", -1e308, 0, 1, identity, overflow},
        {"x on [1e200, 1e300]", 1e200, 1e300, 6, identity, overflow},
        // Values of f whose sums overflow (a message: the sums are taken as they stand).
        {"max on [0, 1]", 0, 1, 1, largest_double, overflow},
        {"-1e308 on [0, 1]", 0, 1, 2, minus_1e308, overflow},
        // Widths near the largest double with integrals that are doubles.
        {"1 on [-1e308, 0]", -1e308, 0, 4, one, 1e308},
        {"1 on [0, 1e308]", 0, 1e308, 4, one, 1e308},
        {"1 on [0, max]", 0, big, 8, one, big},
        {"1 on [-8e307, 8e307]", -8e307, 8e307, 5, one, 1.6e308},
        {"x on [0, 1e154]", 0, 1e154, 3, identity, 5e307},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::ClearError();
        g_calls = 0;
        double estimate = -1;
        const double integral = romberg(c.a, c.b, c.n, c.f, &estimate);
        if (std::isnan(c.integral)) {
            EXPECT_EQ(integral, 0);
            EXPECT_EQ(core::error_code(), 20903);
            EXPECT_EQ(core::error_text(), "Bad interval: high end <= low end");
        } else {
            EXPECT_FALSE(core::error_flag()) << core::error_code();
            EXPECT_DOUBLE_EQ(integral, c.integral);
            EXPECT_TRUE(std::isfinite(estimate));
            EXPECT_GE(estimate, 0);
            EXPECT_EQ(g_calls, (1 << c.n) + 1);
        }
    }
}

TEST_F(NumericsTest, MessageTable) {
    RecordNumericsMessage(NumericsMessage::PowerOfTwo);
    EXPECT_EQ(core::error_code(), 20913);
    EXPECT_EQ(core::error_text(), "Power of 2 must be >= 1");
    RecordNumericsMessage(4);
    EXPECT_EQ(core::error_text(), "Spline needs >=3 points");
    // A number outside the table: its code, and the text stays.
    for (int m : {0, 15, 99}) {
        RecordNumericsMessage(m);
        EXPECT_TRUE(core::error_flag());
        EXPECT_EQ(core::error_code(), 20900 + m);
        EXPECT_EQ(core::error_text(), "Spline needs >=3 points");
    }
}

} // namespace
} // namespace fenplot::numerics
