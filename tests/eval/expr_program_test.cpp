// The compiled program against the node-by-node evaluation: the same bits, the same first
// error, the same steps of the random generator, for every expression and point.

#include "expr_fixture.h"

#include <cmath>
#include <limits>

namespace fenplot::eval::testing {
namespace {

// Evaluates the compiled text both ways from the same seeds and compares everything.
void expect_same_evaluation(const char* text, double x, double y, double z) {
    SCOPED_TRACE(::testing::Message() << text << " at " << x << ", " << y << ", " << z);
    core::ClearError();
    ResetSymbols();
    OwnedExpression compiled =
        CompileForVariables(static_cast<const ParameterList*>(nullptr), text, "x", "y", "z");
    ASSERT_NE(compiled, nullptr) << core::error_code();
    ExpressionState& state = expression_state();
    state.x = x;
    state.y = y;
    state.z = z;
    const RandomSeeds seeds = {321, 654, 987};
    set_random_seeds(seeds);
    int program_error = -1;
    double program_value = evaluate_program(*compiled, program_error);
    RandomSeeds after_program = random_seeds();
    set_random_seeds(seeds);
    int node_error = -1;
    double node_value = evaluate_nodes(*compiled, node_error);
    RandomSeeds after_nodes = random_seeds();
    EXPECT_EQ(program_error, node_error);
    EXPECT_TRUE(same_bits(program_value, node_value)) << program_value << " " << node_value;
    EXPECT_EQ(after_program.s1, after_nodes.s1);
    EXPECT_EQ(after_program.s2, after_nodes.s2);
    EXPECT_EQ(after_program.s3, after_nodes.s3);
    compiled.reset();
}

TEST_F(ExpressionTest, ProgramMatchesNodeByNodeEvaluation) {
    const char* texts[] = {
        "10 * (y - x^2)^2 + (1 - x)^2",
        "sin(1/x + x^2)",
        "50 * exp(-x) / (x-3) / (x-2)",
        "x/y/z/(rnd(1))", // a variable divisor under a divided dividend (fuzz finding)
        "(x*2)/y",
        "(x+1)/(y-z)",
        "x/(y/(z/(rnd(2)-1)))",
        "rnd(6)/(x-x) + rnd(3)", // a zero divisor skips the rnd of its dividend
        "(rnd(5)+rnd(5))/y",
        "1/x + 1/y + 1/z",
        "2/x*y/2",
        "x - y - z",
        "1 - x",
        "-x^2 - y",
        "x^y^z",
        "2^x",
        "x^0.5 + y^3 + z^(-1)",
        "(-x)^y",
        "exp(x) + ln(y) + log(z)",
        "sqrt(x) * tan(y) / cos(z)",
        "atan(x) + acos(y) - asin(z)",
        "cosh(x) - sinh(y) * tanh(z)",
        "abs(x - y) + fnH(z - 1)",
        "rnd(x) + rnd(y) * rnd(z)",
        "x*1e150*y*1e150",
        "x*1e-100*y*1e-100",
        "x/1e-160",
        "pi*x*(2*pi)",
        "sqrt(-1)*x + 1/y",
        "(x+y+z)*(x-y-z)/(x*y*z)",
        "x^2 - 2*x*y + y^2",
        "y^2 + x^2 + 2/z", // loads fused with the node above them
        "2/y - 3/x^2 + (x/y)^2",
    };
    const double inf = std::numeric_limits<double>::infinity();
    const double points[][3] = {
        {2, 3, 4},
        {0, 0, 0},
        {1, 2, 0},
        {-1, 0.5, -0.25},
        {3, -2, 2},
        {1e-170, 1, 2},
        {1e150, 1e5, 3},
        {355, -400, 1},
        {-8, 1 / 3.0, 3},
        {6.5, 0.5, 32767},
        {1e160, 0, 0},
        {0, inf, 1},
        {0, 0, std::numeric_limits<double>::quiet_NaN()},
    };
    for (const char* text : texts) {
        for (const auto& p : points) expect_same_evaluation(text, p[0], p[1], p[2]);
    }
}

TEST_F(ExpressionTest, ZeroDivisorSkipsTheDividend) {
    // The dividend's rnd is not called when the divisor is 0, so the generator stands still.
    struct Case {
        const char* text;
        bool advances;
    } cases[] = {
        {"rnd(6)/(x-x)", false}, {"rnd(6)/0", false},    {"rnd(6)/x", false},
        {"(rnd(6)+1)/x", false}, {"rnd(6)/(x+1)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        set_random_seeds({1, 2, 3});
        Outcome outcome = run(c.text, 0);
        RandomSeeds after = random_seeds();
        EXPECT_EQ(after.s1 != 1, c.advances);
        EXPECT_EQ(outcome.code, c.advances ? 0 : 10414);
    }
}

TEST_F(ExpressionTest, RepeatedEvaluationReadsTheVariablesAfresh) {
    CompileCurrentExpression(nullptr, "x*y + z", "x", "y", "z");
    ASSERT_NE(current_expression(), nullptr);
    EXPECT_EQ(EvaluateAtXYZ(2, 3, 4), 10);
    EXPECT_EQ(EvaluateAtXY(1, 1), 5); // z stays 4
    EXPECT_EQ(EvaluateAtX(0), 4);
    DisposeCurrentExpression();
    EXPECT_EQ(EvaluateAtX(1), 0);
    EXPECT_EQ(core::error_code(), 10423);
    EXPECT_EQ(core::error_text(), "unknown error");
}

} // namespace
} // namespace fenplot::eval::testing
