/*
 * Checks the ODE solver at two levels: as an object built from text lines and compiled
 * expressions, and as the bare stepping routine rkf with a plain C++ derivative function. The
 * object tests make an object, set its start values and call SolveOde, which advances t by one
 * step per call, then read t, y and h straight from the object. The rkf tests pass data through
 * file-level variables that the derivative functions read and write, so these must be reset before
 * a case. Error codes come from the library-wide last error, which is cleared before each test.
 * With GSL present, its rkf45 solves the same systems for comparison.
 */
#include "core/last_error.h"
#include "eval/compiler.h"
#include "eval/expression.h"
#include "eval/expression_unit.h"
#include "eval/symbol_table.h"
#include "numerics/ode.h"
#include "numerics/rkf45.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#if defined(FENPLOT_PEER_GSL)
#include <gsl/gsl_errno.h>
#include <gsl/gsl_odeiv2.h>
#endif

namespace fenplot::numerics {
namespace {

using namespace fenplot::eval;

// Holds at most one object at a time in ode. TearDown disposes of it even when an ASSERT ended the
// test early, so tests need no cleanup of their own.
class OdeTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so the expressions in the lines can use
    // built-in names such as cos.
    static void SetUpTestSuite() {
        expression_unit_startup();
        enter_builtin_names();
    }
    void SetUp() override { core::ClearError(); }
    void TearDown() override {
        DisposeOde(ode);
        ResetSymbols();
    }

    // A new object with its lines {name, right-hand side} and hmin.
    void make(const char* variable, std::vector<std::pair<std::string, std::string>> lines,
              double absolute_tolerance, double relative_tolerance, double hmin = 1e-10) {
        // Lets a test call make repeatedly, as the loops over cases do, without leaking the
        // previous object. On the first call ode is null and nothing happens.
        DisposeOde(ode);
        ode = NewOde(int(lines.size()), variable, absolute_tolerance, relative_tolerance);
        ASSERT_NE(ode, nullptr);
        // Lines and unknowns are numbered from 1 in the interface, while the vectors and the
        // object's own arrays start at 0.
        for (std::size_t i = 0; i < lines.size(); ++i)
            ASSERT_TRUE(SetOdeLine(*ode, int(i) + 1, lines[i].first, lines[i].second));
        // A new object has hmin 0, which the solver refuses with 20912, so a usable value must be
        // set before the first solve.
        SetOdeValue(*ode, ode_index_hmin, hmin);
    }

    // Solves until t reaches t_end; the number of steps, or -1 when a solve failed.
    int run_to(double t_end) {
        // Steps are not shortened to hit t_end, so the loop can end past it. Callers must compare
        // with the exact solution at ode->t, not at t_end.
        int steps = 0;
        while (ode->t < t_end) {
            if (SolveOde(*ode) != 0) return -1;
            ++steps;
        }
        return steps;
    }

    OdeObject* ode = nullptr;
};

// Orders 0, 9 and -32768 give null rather than an object. The variable's name is cut to nine
// characters: "time_in_seconds" is kept as "time_in_s".
TEST_F(OdeTest, NewObjectsAndOrders) {
    EXPECT_EQ(NewOde(0, "t", 1e-6, 0), nullptr);
    EXPECT_EQ(NewOde(9, "t", 1e-6, 0), nullptr);
    EXPECT_EQ(NewOde(-32768, "t", 1e-6, 0), nullptr);
    ode = NewOde(1, "time_in_seconds", 1e-6, 0);
    ASSERT_NE(ode, nullptr);
    double value = -1;
    EXPECT_TRUE(GetOdeValue(*ode, ode_index_t, value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(GetOdeValue(*ode, ode_index_h, value));
    EXPECT_EQ(value, 0.0001);
    EXPECT_TRUE(GetOdeValue(*ode, ode_index_hmin, value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(GetOdeValue(*ode, 1, value));
    EXPECT_EQ(value, 0);
    EXPECT_EQ(ode->variable.view(), "time_in_s");
}

// With two lines the valid unknowns are 1 and 2, so 0 and 3 probe both edges. A refused read must
// leave the caller's variable alone, which the 42 shows.
TEST_F(OdeTest, IndicesOutOfRangeChangeNothing) {
    make("t", {{"y", "-y"}, {"z", "y"}}, 1e-6, 0);
    SetOdeValue(*ode, 1, 1);
    for (int index : {-4, 0, 3, 32767, -32768}) {
        SCOPED_TRACE(index);
        double value = 42;
        EXPECT_FALSE(SetOdeValue(*ode, index, 7));
        EXPECT_FALSE(GetOdeValue(*ode, index, value));
        EXPECT_EQ(value, 42);
    }
    for (int line : {0, 3, -1, 32767}) EXPECT_FALSE(SetOdeLine(*ode, line, "w", "1"));
    EXPECT_EQ(ode->names[0].view(), "y");
    EXPECT_EQ(ode->right_hand_sides[1].view(), "y");
    EXPECT_EQ(ode->t, 0);
    EXPECT_EQ(ode->y[0], 1);
    EXPECT_EQ(ode->y[1], 0);
    EXPECT_EQ(ode->h, 0.0001);
}

TEST_F(OdeTest, ExponentialDecayFollowsTheExactSolution) {
    make("t", {{"y", "-y"}}, 1e-6, 0);
    SetOdeValue(*ode, 1, 1);
    // The first step is accepted with a large margin: h doubles for the next step.
    EXPECT_EQ(SolveOde(*ode), 0);
    EXPECT_EQ(ode->t, 0.0001);
    EXPECT_EQ(ode->h, 0.0002);
    int steps = 1;
    while (ode->t < 5) {
        // h is the step to try next. A rejected try is halved, so the step made may be shorter
        // than h_before but not longer; the factor 1 + 1e-12 allows for rounding in the difference
        // of the two times.
        double t_before = ode->t;
        double h_before = ode->h;
        ASSERT_EQ(SolveOde(*ode), 0);
        ++steps;
        EXPECT_GT(ode->t, t_before);
        EXPECT_LE(ode->t - t_before, h_before * (1 + 1e-12));
        // The allowed error grows with t, from 1e-6 at the start to 6e-6 at t = 5, because the
        // errors of single steps add up.
        ASSERT_NEAR(ode->y[0], std::exp(-ode->t), 1e-6 * (ode->t + 1));
    }
    std::printf("y' = -y to t = 5 at 1e-6: %d steps\n", steps);
}

TEST_F(OdeTest, SolveFailures) {
    // hmin still 0.
    make("t", {{"y", "-y"}}, 1e-6, 0, 0);
    // The solve returns the general code 22010 and the reason, here the refused hmin, stays in the
    // last error.
    EXPECT_EQ(SolveOde(*ode), 22010);
    EXPECT_EQ(core::error_code(), 20912);

    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> lines;
        std::int16_t code;
    };
    // Compile errors are returned as their own codes instead of 22010. The first and fourth cases
    // belong together: unknowns are matched by case, so Y is not y, while the built-in SIN is
    // found.
    const Case cases[] = {
        {"unknown spelled in another case", {{"y", "-Y"}}, 10408},
        {"empty right-hand side", {{"y", ""}}, 10406},
        {"syntax error in the second line", {{"y", "z"}, {"z", "2 y"}}, 10407},
        {"a built-in in another case", {{"y", "-SIN(t)"}}, 0},
        {"unknown hides the variable", {{"t", "1"}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make("t", c.lines, 1e-6, 0);
        EXPECT_EQ(SolveOde(*ode), c.code);
    }

    // A line that never had its text: 10406.
    DisposeOde(ode);
    ode = NewOde(2, "t", 1e-6, 0);
    SetOdeLine(*ode, 1, "y", "1");
    SetOdeValue(*ode, ode_index_hmin, 1e-10);
    EXPECT_EQ(SolveOde(*ode), 10406);
}

// With h = 4 from t = 0 the second stage of the Fehlberg scheme lies at h/4 = 1, where 1/(t-1)
// divides by zero; the first stage gives -1 and passes. t is left at the failing stage, unlike a
// step that falls below hmin, which goes back to its start.
TEST_F(OdeTest, AFailedStageEndsTheStepThere) {
    // The second stage lands on t = 1 exactly.
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> lines;
    };
    const Case cases[] = {
        {"one line", {{"y", "1/(t-1)"}}},
        {"only the first of two lines fails", {{"y", "1/(t-1)"}, {"z", "1"}}},
        {"only the second of two lines fails", {{"z", "1"}, {"y", "1/(t-1)"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make("t", c.lines, 1e-6, 0);
        SetOdeValue(*ode, ode_index_h, 4);
        EXPECT_EQ(SolveOde(*ode), 22010);
        EXPECT_EQ(core::error_code(), 20901);
        EXPECT_EQ(ode->t, 1);
    }
}

TEST_F(OdeTest, NewValuesKeepTheCompiledLines) {
    make("t", {{"y", "-y"}}, 1e-6, 0);
    SetOdeValue(*ode, 1, 1);
    ASSERT_EQ(SolveOde(*ode), 0);
    // The same address after the next solve shows that changing values, t or h does not compile
    // the lines again.
    CompiledExpression* compiled = ode->compiled[0].get();
    SetOdeValue(*ode, 1, 100);
    SetOdeValue(*ode, ode_index_t, 0);
    SetOdeValue(*ode, ode_index_h, 0.001);
    ASSERT_EQ(SolveOde(*ode), 0);
    EXPECT_EQ(ode->compiled[0].get(), compiled);
    EXPECT_NEAR(ode->y[0], 100 * std::exp(-ode->t), 1e-6);
    // A new line is compiled afresh; a failed compile keeps the old lines.
    SetOdeLine(*ode, 1, "y", "(");
    EXPECT_EQ(SolveOde(*ode), 10406);
    EXPECT_EQ(ode->compiled[0].get(), compiled);
    // The flag is clear although the old compiled line is still held, so a non-null entry in
    // compiled does not mean that it matches the current text.
    EXPECT_FALSE(ode->compiled_flag);
}

TEST_F(OdeTest, StepBelowTheSmallestStepRestoresTheStart) {
    // Zero tolerances reject every step whose error estimate is not exactly 0.
    make("t", {{"y", "cos(1000*t)"}}, 0, 0, 1e-5);
    SetOdeValue(*ode, 1, 1);
    SetOdeValue(*ode, ode_index_h, 1e-4);
    // Four halvings lead from 1e-4 through 5e-5, 2.5e-5 and 1.25e-5 to 6.25e-6, the first value
    // below hmin = 1e-5. t and y return to the start but h keeps the reduced value. The clear
    // error flag tells this 22010 from one caused by a failed evaluation.
    EXPECT_EQ(SolveOde(*ode), 22010);
    EXPECT_FALSE(core::error_flag());
    EXPECT_EQ(ode->t, 0);
    EXPECT_EQ(ode->y[0], 1);
    EXPECT_EQ(ode->h, 1e-4 / 16);
}

TEST_F(OdeTest, DisposingForgetsTheCurrentObject) {
    make("t", {{"y", "-y"}}, 1e-6, 0);
    ASSERT_EQ(SolveOde(*ode), 0);
    EXPECT_EQ(current_ode(), ode);
    // Takes the pointer by reference and sets it to null, and also drops the object as the current
    // one, so current_ode() does not dangle.
    DisposeOde(ode);
    EXPECT_EQ(ode, nullptr);
    EXPECT_EQ(current_ode(), nullptr);
    DisposeOde(ode); // null does nothing
}

// Systems checked against their exact solutions, beside GSL's rkf45 at the same tolerances.
struct System {
    // Also the key by which peer_derivatives picks the equations, so renaming a system means
    // changing both places.
    const char* name;
    std::vector<std::pair<std::string, std::string>> lines;
    // One start value per line, in the order of the lines.
    std::vector<double> start;
    double t_end;
    double absolute_tolerance;
    double relative_tolerance;
    std::vector<double> (*exact)(double t);
    double allowed; // largest deviation from the exact solution
};

const System systems[] = {
    {"y' = -y",
     {{"y", "-y"}},
     {1},
     5,
     1e-8,
     0,
     [](double t) { return std::vector<double>{std::exp(-t)}; },
     1e-7},
    {"oscillator",
     {{"u", "v"}, {"v", "-u"}},
     {0, 1},
     10,
     1e-8,
     1e-8,
     [](double t) {
         return std::vector<double>{std::sin(t), std::cos(t)};
     },
     1e-6},
    {"fast decay",
     {{"p", "-50*p"}, {"q", "-0.5*q"}},
     {1, 1},
     2,
     1e-8,
     1e-6,
     [](double t) {
         return std::vector<double>{std::exp(-50 * t), std::exp(-0.5 * t)};
     },
     1e-6},
};

#if defined(FENPLOT_PEER_GSL)
// The same right-hand sides for GSL.
int peer_derivatives(double, const double y[], double dydt[], void* params) {
    const System& system = *static_cast<const System*>(params);
    std::string name = system.name;
    if (name == "y' = -y") {
        dydt[0] = -y[0];
    } else if (name == "oscillator") {
        dydt[0] = y[1];
        dydt[1] = -y[0];
    } else {
        // Any name not matched above lands here, so a new system needs its own branch or GSL would
        // solve the wrong equations.
        dydt[0] = -50 * y[0];
        dydt[1] = -0.5 * y[1];
    }
    return GSL_SUCCESS;
}
#endif

TEST_F(OdeTest, SystemsStayWithinToleranceOfTheExactSolutions) {
    for (const System& system : systems) {
        SCOPED_TRACE(system.name);
        make("t", system.lines, system.absolute_tolerance, system.relative_tolerance);
        for (std::size_t i = 0; i < system.start.size(); ++i)
            SetOdeValue(*ode, int(i) + 1, system.start[i]);
        int steps = run_to(system.t_end);
        ASSERT_GT(steps, 0);
        std::vector<double> exact = system.exact(ode->t);
        for (std::size_t i = 0; i < exact.size(); ++i)
            EXPECT_NEAR(ode->y[i], exact[i], system.allowed) << "unknown " << i + 1;
        // Stays -1 in the printed line when the build has no GSL.
        int peer_steps = -1;
#if defined(FENPLOT_PEER_GSL)
        std::size_t n = system.start.size();
        gsl_odeiv2_system peer_system = {peer_derivatives, nullptr, n,
                                         const_cast<System*>(&system)};
        gsl_odeiv2_step* step = gsl_odeiv2_step_alloc(gsl_odeiv2_step_rkf45, n);
        gsl_odeiv2_control* control =
            gsl_odeiv2_control_y_new(system.absolute_tolerance, system.relative_tolerance);
        gsl_odeiv2_evolve* evolve = gsl_odeiv2_evolve_alloc(n);
        std::vector<double> y = system.start;
        double t = 0;
        // The same first step as a new object has, so that the two step counts can be compared.
        double h = 0.0001;
        peer_steps = 0;
        // GSL shortens its last step to end on t_end exactly, so its exact values are taken at its
        // own t and not at ode->t.
        while (t < system.t_end) {
            ASSERT_EQ(gsl_odeiv2_evolve_apply(evolve, control, step, &peer_system, &t, system.t_end,
                                              &h, y.data()),
                      GSL_SUCCESS);
            ++peer_steps;
        }
        std::vector<double> peer_exact = system.exact(t);
        for (std::size_t i = 0; i < n; ++i)
            EXPECT_NEAR(y[i], peer_exact[i], system.allowed) << "GSL, unknown " << i + 1;
        gsl_odeiv2_evolve_free(evolve);
        gsl_odeiv2_control_free(control);
        gsl_odeiv2_step_free(step);
#endif
        std::printf("%s to t = %g: %d steps (GSL rkf45: %d)\n", system.name, system.t_end, steps,
                    peer_steps);
    }
}

// The derivative function of the direct RKF tests: y' = -y on the variables below.
double g_t = 0;
// rkf gets these variables by reference and the derivative function takes no arguments, so they
// are the only link between the two. There is room for two equations, of which the rkf tests solve
// one.
double g_y[2] = {};
double g_dy[2] = {};
int g_calls = 0;
double decay() {
    ++g_calls;
    g_dy[0] = -g_y[0];
    g_dy[1] = -g_y[1];
    return 0;
}
double gives_nan() {
    g_dy[0] = std::numeric_limits<double>::quiet_NaN();
    return 0;
}

TEST_F(OdeTest, RkfRefusesBadArguments) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        int n;
        double absolute_tolerance, relative_tolerance, h, hmin;
        std::int16_t code;
    };
    // Each row spoils one argument of an otherwise valid call. The row with 31 equations exceeds
    // the two elements of g_y and g_dy, so the refusal has to come before the arrays are used.
    const Case cases[] = {
        {"no equations", 0, 1e-6, 0, 0.1, 1e-9, 20909},
        {"31 equations", 31, 1e-6, 0, 0.1, 1e-9, 20910},
        {"hmin 0", 1, 1e-6, 0, 0.1, 0, 20912},
        {"hmin NaN", 1, 1e-6, 0, 0.1, nan, 20912},
        {"negative absolute tolerance", 1, -1e-6, 0, 0.1, 1e-9, 20908},
        {"NaN relative tolerance", 1, 1e-6, nan, 0.1, 1e-9, 20908},
        {"infinite step", 1, 1e-6, 0, inf, 1e-9, 20911},
        {"NaN step", 1, 1e-6, 0, nan, 1e-9, 20911},
        {"zero step", 1, 1e-6, 0, 0.0, 1e-9, 20911},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::ClearError();
        g_t = 0;
        g_y[0] = 1;
        g_calls = 0;
        double h = c.h;
        std::int16_t counter = 5;
        // Starts as true so that the check below proves rkf wrote false.
        bool made = true;
        rkf(c.n, c.absolute_tolerance, c.relative_tolerance, g_t, h, c.hmin, decay, g_y, g_dy,
            counter, made);
        EXPECT_FALSE(made);
        EXPECT_EQ(core::error_code(), c.code);
        EXPECT_EQ(g_calls, 0);
        EXPECT_EQ(g_t, 0);
        EXPECT_EQ(g_y[0], 1);
        EXPECT_EQ(counter, 5);
    }
    // A NaN derivative and a missing function are reported alike, as a failed evaluation.
    for (RealFunction0 f : {gives_nan, static_cast<RealFunction0>(nullptr)}) {
        core::ClearError();
        double h = 0.1;
        std::int16_t counter = 5;
        bool made = true;
        rkf(1, 1e-6, 0, g_t, h, 1e-9, f, g_y, g_dy, counter, made);
        EXPECT_FALSE(made);
        EXPECT_EQ(core::error_code(), 20901);
    }
}

TEST_F(OdeTest, RkfCounterGovernsDoubling) {
    struct Case {
        double h;
        std::int16_t counter_before, counter_after;
        double h_after;
        int calls;
    };
    // y' = -y from y = 1 at 1e-6: h = 0.01 passes with a wide margin (doubled when the
    // counter is even after the step), h = 1 is halved three times first.
    const Case cases[] = {
        {0.01, 5, 2, 0.02, 6},
        {0.01, 4, 3, 0.01, 6},
        {1, 5, 39, 0.125, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.h << " " << c.counter_before);
        core::ClearError();
        g_t = 0;
        g_y[0] = 1;
        g_calls = 0;
        double h = c.h;
        std::int16_t counter = c.counter_before;
        bool made = false;
        rkf(1, 1e-6, 0, g_t, h, 1e-9, decay, g_y, g_dy, counter, made);
        EXPECT_TRUE(made);
        EXPECT_EQ(counter, c.counter_after);
        EXPECT_EQ(h, c.h_after);
        EXPECT_EQ(g_calls, c.calls);
        EXPECT_NEAR(g_y[0], std::exp(-g_t), 1e-7);
    }
}

// Sets one derivative, so it serves calls with n = 1.
double standing_still() {
    ++g_calls;
    g_dy[0] = 0;
    return 0;
}

// Steps near the largest double with y' = 0 (always accepted with the widest margin): the
// step handed back is finite, so the next call takes it, and t stays finite.
TEST_F(OdeTest, RkfStepsStayFinite) {
    const double big = std::numeric_limits<double>::max();
    struct Case {
        const char* name;
        double t, h;
        double t_after, h_after;
        std::int16_t counter_after;
    };
    // The largest double is about 1.798e308. From 1e308 the full step and its half (to about
    // 1.9e308) overflow, while a quarter ends near 1.45e308, hence big / 4 after two halvings.
    const Case cases[] = {
        // Doubling 1e308 would give infinity: it stops at the largest double.
        {"1e308 from 0", 0, 1e308, 1e308, big, 2},
        {"-1e308 from 0", 0, -1e308, -1e308, -big, 2},
        {"the largest double from 0", 0, big, big, big, 2},
        // t + h beyond the doubles: halved until the end is a double (no doubling after
        // rejections with this counter).
        {"the largest step from 1e308", 1e308, big, 1e308 + big / 4, big / 4, 19},
        {"-max from -1e308", -1e308, -big, -1e308 - big / 4, -big / 4, 19},
        // Ordinary steps still double.
        {"0.5 from 1", 1, 0.5, 1.5, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::ClearError();
        g_t = c.t;
        g_y[0] = 3;
        double h = c.h;
        std::int16_t counter = 5;
        bool made = false;
        rkf(1, 1e-6, 0, g_t, h, 1e-9, standing_still, g_y, g_dy, counter, made);
        EXPECT_TRUE(made);
        EXPECT_FALSE(core::error_flag()) << core::error_code();
        EXPECT_EQ(g_t, c.t_after);
        EXPECT_EQ(h, c.h_after);
        EXPECT_EQ(counter, c.counter_after);
        EXPECT_EQ(g_y[0], 3);
    }

    // Call after call from 0 with 1e308: every step is made with a finite step and t.
    core::ClearError();
    g_t = 0;
    double h = 1e308;
    // h and g_t carry over from call to call, so each call starts with the step the last one
    // handed back; the counter starts afresh at 5.
    for (int call = 0; call < 6; ++call) {
        SCOPED_TRACE(call);
        const double before = g_t;
        std::int16_t counter = 5;
        bool made = false;
        rkf(1, 1e-6, 0, g_t, h, 1e-9, standing_still, g_y, g_dy, counter, made);
        ASSERT_TRUE(made);
        EXPECT_FALSE(core::error_flag());
        EXPECT_TRUE(std::isfinite(h));
        EXPECT_TRUE(std::isfinite(g_t));
        EXPECT_GE(g_t, before);
    }
}

} // namespace
} // namespace fenplot::numerics
