// The block evaluator against point-by-point evaluation: the same bits, the same first
// error and the same steps of the random generator, on random texts and points.

#include "eval/block_evaluator.h"

#include "expr_fixture.h"

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace fenplot::eval::testing {
namespace {

// Values that reach every branch: zero, signs, below the lower bound, beyond U, infinities
// and NaN, poles of the built-ins, ordinary numbers.
const double special_values[] = {0.0,
                                 -0.0,
                                 1.0,
                                 -1.0,
                                 2.0,
                                 0.5,
                                 -8.0,
                                 1e-170,
                                 -1e-170,
                                 1e150,
                                 1e160,
                                 -1e160,
                                 355.0,
                                 -400.0,
                                 1e-12,
                                 32766,
                                 0.49,
                                 1.5707963267948966,
                                 std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity(),
                                 std::numeric_limits<double>::quiet_NaN()};

// A random text over x, y, z, numbers, the five operators and the built-ins.
class TextMaker {
public:
    explicit TextMaker(unsigned seed) : m_random(seed) {}

    // Builds the text by recursion, each level passing depth - 1 down. At depth 0 the pick is
    // among the four leaves only, so the recursion ends; above that, 4 of the 12 choices are still
    // leaves, which mixes short texts with long ones.
    std::string make(int depth) {
        int choice = pick(depth <= 0 ? 4 : 12);
        switch (choice) {
        case 0:
            return "x";
        case 1:
            return "y";
        case 2:
            return "z";
        case 3: {
            const char* numbers[] = {"0", "1", "2", "3", "0.5", "1e150", "1e-160", "pi", "10"};
            return numbers[pick(std::size(numbers))];
        }
        case 4:
        case 5:
        case 6:
        case 7:
        case 8: {
            const char* ops[] = {"+", "-", "*", "/", "^"};
            // Choices 4 to 8 map to the operators by subtracting 4, so 4 gives + and 8 gives ^.
            // The parentheses keep the tree as it was drawn, whatever the precedence of the
            // operators around it.
            return "(" + make(depth - 1) + ops[choice - 4] + make(depth - 1) + ")";
        }
        case 9:
            // There are no parentheses here, so nested negations give texts such as --x. The
            // random test skips a text that the compiler refuses, so the maker need not avoid any
            // form.
            return "-" + make(depth - 1);
        default: {
            // The position of rnd matters: it must stay last, because the usual range is one
            // shorter than the table and so leaves it out. With the full range drawn once in 40
            // and 16 names in it, about one function in 640 is rnd.
            const char* functions[] = {"exp",  "log",  "ln",   "sqrt", "sin",  "cos", "tan", "atan",
                                       "acos", "asin", "cosh", "sinh", "tanh", "abs", "fnH", "rnd"};
            // rnd seldom, so that most texts run by blocks.
            std::size_t n = pick(40) == 0 ? std::size(functions) : std::size(functions) - 1;
            return std::string(functions[pick(n)]) + "(" + make(depth - 1) + ")";
        }
        }
    }

    // One value in three comes from the special table; the others are uniform from -4 up to but
    // not including 4, where most built-ins give ordinary results.
    double value() {
        if (pick(3) == 0) return special_values[pick(std::size(special_values))];
        return std::uniform_real_distribution<double>(-4, 4)(m_random);
    }

    // Gives 0 to n - 1; n must not be 0, since it is the divisor.
    std::size_t pick(std::size_t n) { return std::size_t(m_random() % n); }

private:
    std::mt19937 m_random;
};

// What one way of evaluating leaves behind, in a form that can be compared: a value and a code for
// each point, with code 0 for success, and the generator's state after the last point.
struct Evaluation {
    std::vector<double> values;
    std::vector<std::int16_t> codes;
    RandomSeeds seeds_after{};
};

// The reference result: sets the shared expression state for one point at a time and runs the
// whole program there before going on to the next, so random draws happen in point order.
Evaluation point_by_point(const CompiledExpression& compiled, const std::vector<double>& x,
                          const std::vector<double>& y, double z) {
    Evaluation out;
    ExpressionState& state = expression_state();
    state.z = z;
    for (std::size_t k = 0; k < x.size(); ++k) {
        state.x = x[k];
        state.y = y[k];
        // Reset for each point, because success is recognised by the -1 still being there. Error
        // numbers start at 0, hence the tests for >= 0 below.
        int error = -1;
        double value = evaluate_program(compiled, error);
        // A failed point counts as 0.0 whatever the program returned, so the block evaluator must
        // store exactly that for it too.
        out.values.push_back(error >= 0 ? 0.0 : value);
        out.codes.push_back(error >= 0 ? std::int16_t(expression_error_base + error) : 0);
    }
    out.seeds_after = random_seeds();
    return out;
}

// Evaluates the same points through the block evaluator and checks its side results on the way:
// the returned failure count and the variables left in the shared state.
Evaluation by_block(const CompiledExpression& compiled, const std::vector<double>& x,
                    const std::vector<double>& y, double z) {
    Evaluation out;
    ExpressionState& state = expression_state();
    state.z = z; // not listed: the same at every point
    // No expected code is -1, as a code is either 0 or the error base plus an error number. A
    // point the evaluator forgot to write therefore shows up as a mismatch.
    out.values.assign(x.size(), -1);
    out.codes.assign(x.size(), -1);
    // Ties each variable's place in the shared state to its array of values, one for each point.
    const BlockVariable variables[] = {{&state.x, x.data()}, {&state.y, y.data()}};
    std::size_t failed =
        evaluate_block(compiled, variables, x.size(), out.values.data(), out.codes.data());
    std::size_t counted = 0;
    for (std::int16_t code : out.codes) counted += code != 0;
    EXPECT_EQ(failed, counted);
    // After a block the state must hold the last point, as it does after the point loop. Bits are
    // compared because NaN is unequal to itself and -0.0 equals 0.0. With no points there is no
    // last one to look at.
    if (!x.empty()) {
        EXPECT_TRUE(same_bits(state.x, x.back()));
        EXPECT_TRUE(same_bits(state.y, y.back()));
    }
    out.seeds_after = random_seeds();
    return out;
}

// The fixed seed repeats the same sequence of draws in each run. Every round compiles one text,
// evaluates it both ways from equal generator seeds and compares the results bit by bit.
TEST_F(ExpressionTest, BlocksMatchPointByPointOnRandomTexts) {
    TextMaker maker(20261225);
    int compiled_texts = 0;
    for (int round = 0; round < 2000; ++round) {
        std::string text = maker.make(1 + int(maker.pick(5)));
        core::ClearError();
        ResetSymbols();
        OwnedExpression compiled = CompileForVariables(static_cast<const ParameterList*>(nullptr),
                                                       text.c_str(), "x", "y", "z");
        if (!compiled) continue;
        ++compiled_texts;
        // Counts around the block size, so that partial and several blocks both occur.
        const std::size_t counts[] = {1, 7, block_lanes, block_lanes + 3, 3 * block_lanes - 1};
        std::size_t count = counts[maker.pick(std::size(counts))];
        std::vector<double> x(count), y(count);
        for (std::size_t k = 0; k < count; ++k) {
            x[k] = maker.value();
            y[k] = maker.value();
        }
        double z = maker.value();
        SCOPED_TRACE(::testing::Message() << text << " over " << count << " points, z " << z);
        const RandomSeeds seeds = {321, 654, 987};
        // Set again before the second run; otherwise the block run would carry on from where the
        // point loop left the generator, and texts with rnd would differ for no good reason.
        set_random_seeds(seeds);
        Evaluation expected = point_by_point(*compiled, x, y, z);
        set_random_seeds(seeds);
        // Each lane width in turn (those the processor lacks run narrower).
        const BlockWidth widths[] = {BlockWidth::Two, BlockWidth::Four, BlockWidth::Eight};
        set_block_width(widths[round % 3]);
        Evaluation actual = by_block(*compiled, x, y, z);
        // Put back before the assertions, since a failing ASSERT leaves the test at once and would
        // otherwise keep the forced width for later tests.
        set_block_width(BlockWidth::Automatic);
        for (std::size_t k = 0; k < count; ++k) {
            // Codes come before values, so a point that fails in only one of the two ways is
            // reported as such and not as a puzzling 0.0.
            ASSERT_EQ(actual.codes[k], expected.codes[k])
                << "point " << k << " x " << x[k] << " y " << y[k];
            ASSERT_TRUE(same_bits(actual.values[k], expected.values[k]))
                << "point " << k << ": " << actual.values[k] << " " << expected.values[k];
        }
        EXPECT_EQ(actual.seeds_after.s1, expected.seeds_after.s1);
        EXPECT_EQ(actual.seeds_after.s2, expected.seeds_after.s2);
        EXPECT_EQ(actual.seeds_after.s3, expected.seeds_after.s3);
    }
    // Refused texts are skipped silently above, so this guards against a test that passes because
    // hardly anything compiled.
    EXPECT_GT(compiled_texts, 1000);
}

// Texts that reach each instruction (checked: every instruction of the tables appears in
// one of their programs), including the fused ones, the skip over a dividend and the two
// random-generator calls whose order follows the points.
TEST_F(ExpressionTest, BlocksMatchPointByPointForEachInstruction) {
    // Some texts fail at every point, as 1/0 + x does, so the two ways must agree on the errors
    // and not just on the values.
    const char* texts[] = {
        "10 * (y - x^2)^2 + (1 - x)^2",
        "sin(1/x + x^2)",
        "x/y/z/(rnd(1))",
        "rnd(6)/(x-x) + rnd(3)",
        "(x+1)/(y-z)",
        "2/y - 3/x^2 + (x/y)^2",
        "y^2 + x^2 + 2/z",
        "x^y^z + 2^x + (-x)^y + x^0.5",
        "exp(x) + ln(y) + log(z) + sqrt(x) * tan(y)",
        "atan(x) + acos(y) - asin(z) + cosh(x) - sinh(y) * tanh(z)",
        "abs(x - y) + fnH(z - 1) + cos(x)",
        "x*1e150*y*1e150",
        "x*1e-100*y*1e-100",
        "-x - (-y)",
        "1/0 + x",
        "(x+1)*(1/0)",
        "2 - sin(x) + x/4 + 2^(x+y)",
        "(1e150*1e150) + x",
        "3",
    };
    // Twelve values saved at once: more lanes than the machine stack holds.
    std::string deep = "x/y";
    // Each pass wraps the text once more: the first gives sin(x)*(x/y-cos(y)), and after twelve
    // there are twelve products, each with its left factor outside the parentheses.
    for (int i = 0; i < 12; ++i) deep = "sin(x)*(" + deep + "-cos(y))";
    std::vector<const char*> all(std::begin(texts), std::end(texts));
    // The list holds a pointer into deep, so deep must not change from here on.
    all.push_back(deep.c_str());
    std::vector<double> x, y;
    // Pairs 21 special values with 5 others in both orders, which gives 210 points. The swap lets
    // y take the infinities and NaN as well.
    for (double a : special_values) {
        for (double b : {0.0, 2.0, -3.0, 1e-170, 1e160}) {
            x.push_back(a);
            y.push_back(b);
            x.push_back(b);
            y.push_back(a);
        }
    }
    // Indexed by instruction number and filled from the compiled programs, not from what actually
    // runs at some point.
    bool reached[op_count] = {};
    for (const char* text : all) {
        // The first pair is written out so that the list's element type can be deduced; the bare
        // braces after it rely on that.
        for (auto [z, width] : {std::pair{2.0, BlockWidth::Automatic},
                                {0.0, BlockWidth::Two},
                                {1e-170, BlockWidth::Four},
                                {1e160, BlockWidth::Eight},
                                {2.0, BlockWidth::Two},
                                {2.0, BlockWidth::Four}}) {
            SCOPED_TRACE(::testing::Message() << text << ", z " << z << ", width " << int(width));
            core::ClearError();
            ResetSymbols();
            OwnedExpression compiled = CompileForVariables(
                static_cast<const ParameterList*>(nullptr), text, "x", "y", "z");
            // Unlike the random texts, each of these must compile; skipping one would lose the
            // instructions it is there to reach.
            ASSERT_NE(compiled, nullptr);
            for (const Instruction& instruction : compiled->program)
                reached[int(instruction.op)] = true;
            const RandomSeeds seeds = {11, 22, 33};
            set_random_seeds(seeds);
            Evaluation expected = point_by_point(*compiled, x, y, z);
            set_random_seeds(seeds);
            set_block_width(width);
            Evaluation actual = by_block(*compiled, x, y, z);
            set_block_width(BlockWidth::Automatic);
            for (std::size_t k = 0; k < x.size(); ++k) {
                ASSERT_EQ(actual.codes[k], expected.codes[k]) << "x " << x[k] << " y " << y[k];
                ASSERT_TRUE(same_bits(actual.values[k], expected.values[k]))
                    << "x " << x[k] << " y " << y[k];
            }
            EXPECT_EQ(actual.seeds_after.s1, expected.seeds_after.s1);
            EXPECT_EQ(actual.seeds_after.s3, expected.seeds_after.s3);
        }
    }
    // An instruction added to the tables fails here by name until some text above compiles to it.
    for (int op = 0; op < op_count; ++op)
        EXPECT_TRUE(reached[op]) << "no text reaches " << op_name(Op(op));
}

// Owns a copy of the text, because the second run overwrites the state it was read from.
struct LastErrorCopy {
    bool flag;
    std::int16_t code;
    std::string text;
};

// The current-expression forms leave the last-error state as the loop of EvaluateAtX does.
TEST_F(ExpressionTest, BlockLeavesLastErrorAsThePointLoop) {
    struct Case {
        const char* text;
        std::vector<double> x;
    };
    // In the first case the flag ends down, since the point after the failure succeeds, but the
    // code stays 10414 from the division by zero at x = 0. In the second the flag ends up.
    const Case cases[] = {
        {"1/x", {1, 0, 2}},            // an earlier point fails, the last one does not
        {"1/x", {1, 2, 0}},            // the last point fails
        {"sqrt(x) + 1/x", {-1, 0, 2}}, // two different failures
        {"1/x", {1, 2, 3}},            // none fails
        {"", {1, 2}},                  // no current expression
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Runs one case from a fixed starting state, by block or by the loop. It returns nothing
        // because ASSERT_TRUE needs a void function, and a failure there leaves only this lambda,
        // not the test.
        auto outcome = [&](bool block) {
            core::ClearError();
            // Plants an old code and text and then lowers the flag, so that a block run which
            // wipes or keeps them differently from the loop is noticed even when no point fails.
            core::RecordError(7, "before");
            core::ClearErrorFlag();
            if (*c.text) {
                ASSERT_TRUE(CompileCurrentExpression(nullptr, c.text, "x", "", ""));
            } else {
                // Needed because the previous case leaves its expression current.
                DisposeCurrentExpression();
            }
            if (block) {
                // The results are not looked at here; this test compares only the last-error
                // state.
                std::vector<double> values(c.x.size());
                std::vector<std::int16_t> codes(c.x.size());
                EvaluateBlockAtX(c.x.data(), c.x.size(), values.data(), codes.data());
            } else {
                for (double x : c.x) EvaluateAtX(x);
            }
        };
        outcome(false);
        LastErrorCopy expected{core::error_flag(), core::error_code(),
                               std::string(core::error_text())};
        outcome(true);
        EXPECT_EQ(core::error_flag(), expected.flag);
        EXPECT_EQ(core::error_code(), expected.code);
        EXPECT_EQ(core::error_text(), expected.text);
    }
}

} // namespace
} // namespace fenplot::eval::testing
