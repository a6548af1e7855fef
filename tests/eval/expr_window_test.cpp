// The window of variable values inside which marked instructions skip their bound test:
// at every point inside it, each marked instruction's value needs no bound test (so the
// skip cannot change a value or a code), and the program, the blocks and the tree agree.

#include "eval/block_evaluator.h"
#include "eval/expression_math.h"

#include "expr_fixture.h"

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace fenplot::eval::testing {
namespace {

// Random texts of arithmetic over x, y, z: the shapes the range analysis reasons about,
// with constants that push the ranges to the bounds, and now and then a function.
class ArithmeticText {
public:
    // A fixed seed repeats the same draws from run to run, so a failing round can be reproduced.
    explicit ArithmeticText(unsigned seed) : m_random(seed) {}

    std::string make(int depth) {
        // At depth 0 the draw is limited to the four leaves, which ends the recursion. Above it 4
        // of 13 draws are still leaves, so texts vary in size; sums, differences and products have
        // two cases each and so come up twice as often as quotients.
        switch (pick(depth <= 0 ? 4 : 13)) {
        case 0:
            return "x";
        case 1:
            return "y";
        case 2:
            return "z";
        case 3: {
            const char* numbers[] = {"0",      "1",     "3",      "0.1", "1e100",
                                     "1e-100", "1e150", "1e-150", "pi",  "7e-50"};
            return numbers[pick(std::size(numbers))];
        }
        case 4:
        case 5:
            return "(" + make(depth - 1) + "+" + make(depth - 1) + ")";
        case 6:
        case 7:
            return "(" + make(depth - 1) + "-" + make(depth - 1) + ")";
        case 8:
        case 9:
            return "(" + make(depth - 1) + "*" + make(depth - 1) + ")";
        case 10:
            return "(" + make(depth - 1) + "/" + make(depth - 1) + ")";
        case 11:
            // The sign is inside the parentheses, so the power sees a negated base: the square
            // loses the sign and the cube keeps it.
            return "(-" + make(depth - 1) + ")^" + (pick(2) ? "2" : "3");
        default:
            return (pick(2) ? "-" : "sqrt(abs(") + make(depth - 1) + (pick(2) ? "" : "))");
        }
    }

    // Points inside the window: its edges, 0, near neighbours (cancellation) and
    // magnitudes spread over the whole window, of either sign.
    double inside(const CompiledExpression& c, double near) {
        // Needs an expression that has a window: with window_high at 0 the logarithms below would
        // not be finite.
        double low = c.window_low, high = c.window_high;
        switch (pick(8)) {
        case 0:
            return pick(2) ? low : -low;
        case 1:
            return pick(2) ? high : -high;
        case 2:
            return 0.0;
        case 3:
            // Moves one representable step away from near, outwards or towards 0, so a difference
            // of the two is a last-place remainder. From 0 there is no direction to step in, hence
            // the 1.0.
            return near == 0 ? 1.0 : std::nextafter(near, pick(2) ? 2 * near : 0.0);
        case 4:
            return near;
        default: {
            // Drawn evenly in the exponent, not in the value. An even draw up to 2^64 would almost
            // never give a number below 1.
            double e =
                std::uniform_real_distribution<double>(std::log2(low), std::log2(high))(m_random);
            double v = std::exp2(e);
            // Rounding in log2 and exp2 can carry the result just past an edge.
            v = std::clamp(v, low, high);
            return pick(2) ? v : -v;
        }
        }
    }

    // n must not be 0. Texts and points draw from the same stream, so one extra draw changes
    // everything generated after it.
    std::size_t pick(std::size_t n) { return std::size_t(m_random() % n); }

private:
    std::mt19937 m_random;
};

// Both conditions count: the bound test must return the same bits and raise nothing. Comparing
// bits makes -0 fail, because the test turns it into +0. Error numbers start at 0, so -1 means
// none.
bool needs_no_bound(double v) {
    int error = -1;
    return same_bits(math::bounded(v, numeric_limits(), error), v) && error < 0;
}

// Runs the program with every bound test, as the one-point evaluator does outside the
// window, and checks that each marked instruction's value passes its test unchanged.
void expect_marks_hold(const CompiledExpression& c, const double* vars) {
    const NumericLimits& limits = numeric_limits();
    // The accumulator holds the newest operand and the stack those waiting beneath it.
    std::vector<double> stack;
    double acc = 0;
    int error = -1;
    auto pop = [&]() {
        double top = stack.back();
        stack.pop_back();
        return top;
    };
    for (std::size_t i = 0; i < c.program.size(); ++i) {
        const Instruction& in = c.program[i];
        // The formulas of the operation lists expand inside this scope and use its local names, so
        // k, a, v and s have to keep their spelling. Copying acc into a keeps the operand as it
        // was when the instruction began.
        const double k = in.k, a = acc;
        double raw = 0;
        // A case that ends in continue has already set acc for good. One that ends in break leaves
        // its untested result in raw for the mark check and the bound test after the switch.
        switch (in.op) {
        case Op::End:
            return;
        case Op::LoadK:
            acc = k;
            continue;
        // A variable is loaded without a test, so the caller must pass values that are already
        // within the bounds.
        case Op::LoadV:
            acc = vars[in.index];
            continue;
        case Op::Push:
            stack.push_back(acc);
            continue;
        // The old accumulator has to be saved before the constant replaces it.
        case Op::PushLoadK:
            stack.push_back(acc);
            acc = k;
            continue;
        case Op::PushLoadV:
            stack.push_back(acc);
            acc = vars[in.index];
            continue;
        // The instruction carries its error number in index. Evaluation goes on with 0, as it does
        // after other errors.
        case Op::Fail:
            math::raise(error, ExpressionError(in.index));
            acc = 0;
            continue;
        // The divisor is computed first and is in the accumulator here. If it is 0 the code of the
        // dividend is jumped over, with the zero left as the quotient; otherwise the divisor waits
        // on the stack while the dividend is computed.
        case Op::DivZeroPush:
            if (acc == 0) {
                math::raise(error, ExpressionError::DivisionByZero);
                // One less than the target, because the loop adds 1 before the next instruction:
                // for a target of 7, i becomes 6 and then 7.
                i = std::size_t(in.index) - 1;
                continue;
            }
            stack.push_back(acc);
            continue;
// One macro for each way of fetching operands, chosen by pasting the operand name from the lists.
// Each declares both v and s, so a formula compiles whichever of them it uses.
#define WINDOW_TEST_Acc [[maybe_unused]] const double v = 0, s = 0;
#define WINDOW_TEST_Var [[maybe_unused]] const double v = vars[in.index], s = 0;
#define WINDOW_TEST_Pop [[maybe_unused]] const double v = 0, s = pop();
// The accumulator goes onto the stack before the formula runs, because the result will replace it.
#define WINDOW_TEST_PushVar                                                                        \
    stack.push_back(acc);                                                                          \
    [[maybe_unused]] const double v = vars[in.index], s = 0;
#define WINDOW_TEST_ARITHMETIC(name, operands, formula)                                            \
    case Op::name: {                                                                               \
        WINDOW_TEST_##operands raw = formula;                                                      \
        break;                                                                                     \
    }
// The divisor is tested before dividing: 1/0 would otherwise yield infinity and be reported as an
// overflow, not as a division by zero.
#define WINDOW_TEST_DIVISION(name, operands, dividend, divisor)                                    \
    case Op::name: {                                                                               \
        WINDOW_TEST_##operands if (divisor == 0) {                                                 \
            math::raise(error, ExpressionError::DivisionByZero);                                   \
            acc = 0;                                                                               \
            continue;                                                                              \
        }                                                                                          \
        raw = dividend / divisor;                                                                  \
        break;                                                                                     \
    }
// A power handles its own errors and bounds and then continues, so it does not reach the mark
// check. The inner call comes first, which lets its error be raised before one from the bound
// test.
#define WINDOW_TEST_POWER(name, operands, base, exponent)                                          \
    case Op::name: {                                                                               \
        WINDOW_TEST_##operands acc =                                                               \
            math::bounded(math::power(base, exponent, limits, error), limits, error);              \
        continue;                                                                                  \
    }
// The absolute value needs no bound test, since it keeps the magnitude of an operand that has
// already passed one.
#define WINDOW_TEST_FUNCTION(name, how)                                                            \
    case Op::name:                                                                                 \
        acc = math::apply_function(FunctionCode::name, acc, limits, error);                        \
        if (Op::name != Op::Abs) acc = math::bounded(acc, limits, error);                          \
        continue;
            // The lists generate the case labels, so an operation added to one of them is covered
            // here without touching the switch.
            FENPLOT_ARITHMETIC_OPS(WINDOW_TEST_ARITHMETIC)
            FENPLOT_DIVISION_OPS(WINDOW_TEST_DIVISION)
            FENPLOT_POWER_OPS(WINDOW_TEST_POWER)
            FENPLOT_FUNCTION_OPS(WINDOW_TEST_FUNCTION)
#undef WINDOW_TEST_FUNCTION
#undef WINDOW_TEST_POWER
#undef WINDOW_TEST_DIVISION
#undef WINDOW_TEST_ARITHMETIC
#undef WINDOW_TEST_PushVar
#undef WINDOW_TEST_Pop
#undef WINDOW_TEST_Var
#undef WINDOW_TEST_Acc
        }
        // The mark is checked against the value before bounding; afterwards the check would hold
        // for any instruction.
        if (in.plain == Plain::Exact) {
            EXPECT_TRUE(needs_no_bound(raw)) << op_name(in.op) << " at " << i << ": " << raw;
        } else if (in.plain == Plain::FlushZero) {
            // Adding 0.0 turns -0 into +0 and leaves every other value alone. That addition is all
            // such an instruction may need in place of the test.
            EXPECT_TRUE(needs_no_bound(raw + 0.0)) << op_name(in.op) << " at " << i << ": " << raw;
        }
        // Bounded whether marked or not, so a wrong mark is reported at its own instruction and
        // does not distort the ones after it.
        acc = math::bounded(raw, limits, error);
    }
}

TEST_F(ExpressionTest, MarkedInstructionsNeedNoBoundTestInsideTheWindow) {
    ArithmeticText maker(20270103);
    int with_window = 0;
    for (int round = 0; round < 1500; ++round) {
        std::string text = maker.make(1 + int(maker.pick(5)));
        core::ClearError();
        ResetSymbols();
        OwnedExpression compiled = CompileForVariables(static_cast<const ParameterList*>(nullptr),
                                                       text.c_str(), "x", "y", "z");
        // Some texts do not compile, such as (x+-y), where a sign follows an operator, and some
        // have no marked instruction to check. Both kinds are passed over and the count at the end
        // guards against too many.
        if (!compiled || compiled->window_high == 0) continue;
        ++with_window;
        SCOPED_TRACE(::testing::Message() << text << ", window " << compiled->window_high);
        // Points inside the window, one block and a piece of another.
        const std::size_t count = block_lanes + 37;
        std::vector<double> x(count), y(count);
        ExpressionState& state = expression_state();
        // z keeps one value for the whole round and is not handed over as an array below, so the
        // blocks also have to combine a fixed variable with changing ones.
        state.z = maker.inside(*compiled, 1.0);
        for (std::size_t n = 0; n < count; ++n) {
            // Each value is drawn with its predecessor as the neighbour, so x and y are often
            // equal or one step apart and x - y cancels.
            x[n] = maker.inside(*compiled, n ? y[n - 1] : 1.0);
            y[n] = maker.inside(*compiled, x[n]);
        }
        std::vector<double> values(count);
        std::vector<std::int16_t> codes(count);
        for (std::size_t n = 0; n < count; ++n) {
            state.x = x[n];
            state.y = y[n];
            double vars[3];
            // The program numbers variables in the order of its own list, which need not be x, y,
            // z. They are read through pointers, so the state must be set first.
            for (std::size_t s = 0; s < compiled->variables.size(); ++s)
                vars[s] = *compiled->variables[s];
            expect_marks_hold(*compiled, vars);
            int program_error = -1, node_error = -1;
            double program_value = evaluate_program(*compiled, program_error);
            // The generated texts contain no rnd, so both evaluations can run in turn without
            // restoring the seeds.
            double node_value = evaluate_nodes(*compiled, node_error);
            ASSERT_EQ(program_error, node_error) << "x " << x[n] << " y " << y[n];
            ASSERT_TRUE(same_bits(program_value, node_value)) << "x " << x[n] << " y " << y[n];
            // Translates a point's result into the form the blocks deliver: 0 and a full code on
            // an error, otherwise the value and code 0.
            values[n] = program_error >= 0 ? 0.0 : program_value;
            codes[n] = program_error >= 0 ? std::int16_t(expression_error_base + program_error)
                                          : std::int16_t(0);
        }
        // Filled with -1, so an element the evaluator never writes shows up as a mismatch.
        std::vector<double> block_values(count, -1);
        std::vector<std::int16_t> block_codes(count, -1);
        const BlockVariable variables[] = {{&state.x, x.data()}, {&state.y, y.data()}};
        const BlockWidth widths[] = {BlockWidth::Two, BlockWidth::Four, BlockWidth::Eight};
        // Successive rounds take the three widths in turn, so a long run covers them all without
        // evaluating each text three times.
        set_block_width(widths[round % 3]);
        evaluate_block(*compiled, variables, count, block_values.data(), block_codes.data());
        // Restored before the ASSERTs, which may leave the test at once and would otherwise pass a
        // forced width on to later tests.
        set_block_width(BlockWidth::Automatic);
        for (std::size_t n = 0; n < count; ++n) {
            ASSERT_EQ(block_codes[n], codes[n]) << "x " << x[n] << " y " << y[n];
            ASSERT_TRUE(same_bits(block_values[n], values[n])) << "x " << x[n] << " y " << y[n];
        }
    }
    // Without this the test could pass while skipping nearly every round.
    EXPECT_GT(with_window, 500);
}

// Which texts the analysis clears: the benchmark's grid text entirely, while values that
// may leave the bounds, or -0 that must become +0, keep what they need.
TEST_F(ExpressionTest, WindowsOfCommonTexts) {
    struct Case {
        const char* text;
        double at_least; // the window reaches at least this far
        int plain;       // marked instructions
        int flush;       // of them, those that turn -0 into +0
    };
    // In x*1e150*y*1e150 with both variables up to 16, the first two products stay below 2.6e152,
    // but the third could reach 2.6e302 and keeps its test, so two are marked. The second of them
    // needs the flush, since a negative value times 0 is -0. In -x*y both steps can give -0: the
    // negation of 0 and the product.
    const Case cases[] = {
        {"10 * (y - x^2)^2 + (1 - x)^2", 0x1p64, 7, 0},
        {"x*1e150*y*1e150", 0x1p4, 2, 1},
        {"-x*y", 0x1p128, 2, 2},
        {"x/y + 1", 0x1p128, 2, 1},
        {"sin(x) + exp(y)", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        core::ClearError();
        ResetSymbols();
        OwnedExpression compiled =
            CompileForVariables(static_cast<const ParameterList*>(nullptr), c.text, "x", "y", "z");
        ASSERT_NE(compiled, nullptr);
        int plain = 0, flush = 0;
        for (const Instruction& in : compiled->program) {
            // Counts every kind of mark, so instructions counted in flush are included in plain.
            plain += in.plain != Plain::No;
            flush += in.plain == Plain::FlushZero;
        }
        EXPECT_EQ(plain, c.plain);
        EXPECT_EQ(flush, c.flush);
        EXPECT_GE(compiled->window_high, c.at_least);
        // A text without marks has no useful window, and its high edge may be 0, which has no
        // reciprocal to compare with.
        if (plain > 0) {
            EXPECT_EQ(compiled->window_low, 1 / compiled->window_high);
        }
    }
}

// A point outside the window runs every bound test: the tiny product and the -0 are
// flushed as always.
TEST_F(ExpressionTest, PointsOutsideTheWindowKeepEveryBoundTest) {
    struct Case {
        const char* text;
        double x, y;
        std::int16_t code;
        double value;
    };
    // The second row exposes a skipped test: 1e-90 * 1e-90 = 1e-180 must become 0, leaving 1.0,
    // whereas an unflushed product would be scaled back to 1 and give 2.0. In the third, x^2 is
    // 1e120 and its square 1e240, past the upper bound.
    const Case cases[] = {
        {"10 * (y - x^2)^2 + (1 - x)^2", 1e-90, 1e-100, 0, 1.0},
        {"(x*y)*1e150*1e30 + 1", 1e-90, 1e-90, 0, 1.0},
        {"10 * (y - x^2)^2 + (1 - x)^2", 1e60, 1, 10416, 0.0},
        {"-x*y", 0, -1e-200, 0, 0.0},
        {"1/(-x*y)", 0, -3, 10414, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Outcome outcome = run(c.text, c.x, c.y);
        EXPECT_EQ(outcome.code, c.code);
        // Compared by bits, because an ordinary comparison would accept -0 where +0 is required.
        EXPECT_TRUE(same_bits(outcome.value, c.value)) << outcome.value;
    }
}

// Results written over the values they come from (in place) are those of separate arrays:
// the last instruction (here one that reads x) writes straight into the results only when
// they share no memory with the values.
TEST_F(ExpressionTest, ResultsOverTheirOwnValues) {
    core::ClearError();
    ResetSymbols();
    OwnedExpression compiled =
        CompileForVariables(static_cast<const ParameterList*>(nullptr),
                            "10 * (y - x^2)^2 + (1 - x)^2 + x", "x", "y", "z");
    ASSERT_NE(compiled, nullptr);
    // The last position holds End, so the final real instruction is one before it. The test
    // depends on that instruction reading x straight from its array, and stops if the compiler
    // arranges the text differently.
    ASSERT_EQ(compiled->program[compiled->program.size() - 2].op, Op::AddV);
    // Three whole blocks and a short rest, so both lengths are tried in place.
    const std::size_t count = 3 * block_lanes + 5;
    std::vector<double> x(count + 1), y(count);
    for (std::size_t n = 0; n < count; ++n) {
        x[n] = -2 + 4.0 * double(n) / double(count);
        y[n] = 1 - 3.0 * double(n % 17) / 17;
    }
    ExpressionState& state = expression_state();
    std::vector<double> expected(count);
    std::vector<std::int16_t> codes(count);
    const BlockVariable apart[] = {{&state.x, x.data()}, {&state.y, y.data()}};
    evaluate_block(*compiled, apart, count, expected.data(), codes.data());
    // A copy, because the second evaluation overwrites its input. If results were stored before
    // the last reading of x, the final addition would pick up results in place of variables.
    std::vector<double> values = x;
    const BlockVariable over[] = {{&state.x, values.data()}, {&state.y, y.data()}};
    evaluate_block(*compiled, over, count, values.data(), codes.data());
    for (std::size_t n = 0; n < count; ++n) ASSERT_TRUE(same_bits(values[n], expected[n])) << n;
}

// A whole block inside the window but for one value (in x or in y, which the shared
// passes read, or in z, which a lone instruction reads) gives what the points give.
TEST_F(ExpressionTest, OneValueOutsideTheWindowInAWholeBlock) {
    // The list covers different reasons for leaving the window: -0 has the wrong sign, 1e-170
    // reads as 0, 1e150 is a legal value but too large for these texts, and the last three lie
    // beyond the numeric bounds.
    const double outside[] = {-0.0,
                              1e-170,
                              -1e-300,
                              1e150,
                              1e200,
                              std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN()};
    for (const char* text : {"10 * (y - x^2)^2 + (1 - x)^2", "(x*y + 1)*sin(z) - z*x"}) {
        core::ClearError();
        ResetSymbols();
        OwnedExpression compiled =
            CompileForVariables(static_cast<const ParameterList*>(nullptr), text, "x", "y", "z");
        ASSERT_NE(compiled, nullptr);
        // Without a window there would be no marked instructions to fall back from, and the
        // comparison would prove nothing.
        ASSERT_GT(compiled->window_high, 0) << text;
        const std::size_t count = 2 * block_lanes;
        for (double odd : outside) {
            for (int which = 0; which < 3; ++which) {
                SCOPED_TRACE(::testing::Message() << text << ", " << odd << " in " << which);
                std::vector<double> v[3];
                // Ordinary values from 0.25 to 4.25, never 0. The strides 3, 4 and 5 keep the
                // three variables from moving in step.
                for (int n = 0; n < 3; ++n) {
                    v[n].resize(count);
                    for (std::size_t k = 0; k < count; ++k)
                        v[n][k] = 0.25 + double((k * (n + 3)) % 29) / 7;
                }
                // Placed within the second block, which requires block_lanes to exceed 77. The
                // first block stays entirely inside the window, so one call has to handle both
                // kinds.
                v[which][block_lanes + 77] = odd;
                ExpressionState& state = expression_state();
                const BlockVariable variables[] = {
                    {&state.x, v[0].data()}, {&state.y, v[1].data()}, {&state.z, v[2].data()}};
                std::vector<double> values(count);
                std::vector<std::int16_t> codes(count);
                evaluate_block(*compiled, variables, count, values.data(), codes.data());
                // Every lane is checked, not just the odd one, since its neighbours must not
                // change when their block keeps the bound tests.
                for (std::size_t k = 0; k < count; ++k) {
                    state.x = v[0][k];
                    state.y = v[1][k];
                    state.z = v[2][k];
                    int error = -1;
                    double value = evaluate_nodes(*compiled, error);
                    ASSERT_EQ(codes[k], error >= 0 ? expression_error_base + error : 0) << k;
                    ASSERT_TRUE(same_bits(values[k], error >= 0 ? 0.0 : value)) << k;
                }
            }
        }
    }
}

} // namespace
} // namespace fenplot::eval::testing
