/*
 * Turns a compiled expression and the present values of its variables into one double, plus the
 * number of the first error met. EvaluateExpression clears the error flag, runs evaluate_program
 * and passes an error number on to the last-error state. evaluate_program copies the variables
 * once, then runs the flat instructions over an accumulator and a small stack, choosing handlers
 * without bound tests when the variables lie in the window. If a variable is too large or NaN, it
 * leaves the whole evaluation to evaluate_nodes, which walks the tree. Both carry on after an
 * error instead of stopping there.
 */
#include "core/assertion.h"
#include "core/last_error.h"
#include "eval/compiled_expression.h"
#include "eval/compiler.h"
#include "eval/expression_math.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <vector>

namespace fenplot::eval {

// Walks the tree depth first. A node's frame stays on the stack while its children run, and each
// child leaves its value in result for the parent to pick up. For 6 / 2 the root pushes the 2,
// saves it, pushes the 6 and finishes with 3.
double evaluate_nodes(const CompiledExpression& expression, int& error) {
    const NumericLimits& limits = numeric_limits();
    const HeapVector<Node>& nodes = expression.nodes;
    if (expression.root < 0) {
        math::raise(error, ExpressionError::Unknown);
        return 0;
    }
    // An explicit stack, so that a tree of any depth costs no machine stack. `result` is
    // the value of the node that finished last.
    struct Frame {
        std::int32_t node;
        // How many children have been started: 0 on the first visit, up to 1 for a negation or
        // function, up to 2 for a binary node.
        std::uint8_t state;
        // The first child's value, kept here because the second child overwrites result.
        // Meaningful only in state 2.
        double saved;
    };
    std::vector<Frame> stack;
    stack.push_back({expression.root, 0, 0});
    double result = 0;
    while (!stack.empty()) {
        Frame& frame = stack.back();
        const Node& node = nodes[frame.node];
        // Bounds the node's value and removes its frame, so frame dangles afterwards and a case
        // must not touch it again. Arguments that read frame.saved are evaluated before the pop.
        auto finish = [&](double value) {
            result = math::bounded(value, limits, error);
            stack.pop_back();
        };
        switch (node.kind) {
        case NodeKind::Number:
            finish(node.datum.value);
            break;
        case NodeKind::Symbol:
            if (node.symbol_kind == SymbolKind::Constant) {
                finish(node.datum.value);
            } else if (node.symbol_kind == SymbolKind::Variable) {
                finish(*node.datum.reference);
            } else if (frame.state == 0) {
                // The state must be set before the push: push_back may move the frames and leave
                // the reference frame dangling. The other cases keep the same order.
                frame.state = 1;
                stack.push_back({node.left, 0, 0});
            } else {
                // Here result holds the argument's value, already bounded by the child's own
                // finish.
                finish(math::apply_function(node.datum.function, result, limits, error));
            }
            break;
        case NodeKind::Unary:
            if (frame.state == 0) {
                frame.state = 1;
                stack.push_back({node.left, 0, 0});
            } else {
                finish(-result);
            }
            break;
        case NodeKind::Binary: {
            BinaryOp op = BinaryOp(node.op);
            if (op == BinaryOp::Divide) {
                // The divisor first; when it is 0 the dividend is never evaluated.
                if (frame.state == 0) {
                    frame.state = 1;
                    stack.push_back({node.right, 0, 0});
                } else if (frame.state == 1) {
                    if (result == 0) {
                        math::raise(error, ExpressionError::DivisionByZero);
                        finish(0);
                    } else {
                        frame.state = 2;
                        frame.saved = result;
                        stack.push_back({node.left, 0, 0});
                    }
                } else {
                    // For a division, saved is the divisor and result the dividend, the reverse of
                    // the other binary operations below.
                    finish(result / frame.saved);
                }
                break;
            }
            if (frame.state == 0) {
                frame.state = 1;
                stack.push_back({node.left, 0, 0});
            } else if (frame.state == 1) {
                frame.state = 2;
                frame.saved = result;
                stack.push_back({node.right, 0, 0});
            } else {
                finish(math::binary_value(op, frame.saved, result, limits, error));
            }
            break;
        }
        }
    }
    return result;
}

// The program loop. Each handler jumps straight to the next one (threaded code), which
// keeps the processor's branch prediction per instruction rather than through one shared
// jump. One function from the variables to the result, as it runs once per point. Inside
// the window (every variable there) the instructions marked Plain run their handlers
// without the bound test: the handler number is then read from Instruction::plain_op
// instead of Instruction::op.
double evaluate_program(const CompiledExpression& expression, int& error) {
    // A compiled expression always has its program (compiling fails without one).
    FENPLOT_ASSERT(!expression.program.empty() && expression.program.back().op == Op::End);
    const NumericLimits& limits = numeric_limits();
    std::size_t variable_count = expression.variables.size();
    // One buffer serves both uses: the variable slots first, the saved values behind them. With 3
    // variables and a depth of 5 it takes 8 doubles and stays local; 20 variables and a depth of
    // 13 need 33 and go to scratch.
    std::size_t needed = variable_count + std::size_t(expression.stack_depth);
    double local[32];
    double* vars = local;
    if (needed > std::size(local)) [[unlikely]] {
        // The scratch room only grows and is kept for the next evaluation. It belongs to the
        // expression, so two evaluations of the same expression must not use it at once.
        if (expression.scratch.size() < needed) expression.scratch.resize(needed);
        vars = expression.scratch.data();
    }
    // Every variable node would read, bound and check its variable; they cannot change
    // during one evaluation, so read them once. One beyond U (or NaN) raises error 16 at
    // its first use, which only the node-by-node evaluation places right.
    const std::uint64_t lower_bits = std::bit_cast<std::uint64_t>(limits.lower);
    const std::uint64_t upper_bits = std::bit_cast<std::uint64_t>(limits.upper);
    bool inside = true;
    for (std::size_t i = 0; i < variable_count; ++i) {
        double v = *expression.variables[i];
        // With the sign bit cleared, the bit patterns of doubles sort like their magnitudes, so
        // integer comparisons suffice: -2.0 gives the pattern of 2.0. NaN patterns lie above
        // infinity and therefore fail the upper test as well.
        std::uint64_t bits = std::bit_cast<std::uint64_t>(v) & ~(std::uint64_t(1) << 63);
        // No instruction has run yet, so starting over in the tree repeats no error and no step of
        // the random generator.
        if (bits > upper_bits) [[unlikely]]
            return evaluate_nodes(expression, error);
        vars[i] = bits < lower_bits ? 0.0 : v;
        // The test sees the flushed value, the one the instructions will read. One variable
        // outside the window turns the unbounded handlers off for the whole run; without
        // variables, inside stays true.
        inside = inside && in_window(expression, vars[i]);
    }
    double* stack = vars + variable_count;
    static_assert(std::is_standard_layout_v<Instruction>);
    // Both fields are one byte wide, so the dispatch can read either at a fixed offset and needs
    // no test of inside per instruction.
    const std::size_t handler_field =
        inside ? offsetof(Instruction, plain_op) : offsetof(Instruction, op);
    const Instruction* program = expression.program.data();
    // By handler number: the instructions, then their forms without the bound test, then
    // those that turn -0 into +0 (Instruction::plain_op); only the arithmetic and the
    // divisions have the last two.
#define FENPLOT_OP_LABEL(name, ...) &&op_##name,
#define FENPLOT_EXACT_LABEL(name, ...) &&exact_##name,
#define FENPLOT_FLUSH_LABEL(name, ...) &&flush_##name,
    // Three blocks of op_count entries, each in the order of Op, so a handler's number is the Op
    // value plus 0, 1 or 2 times op_count. AddK is number 10 of 47: entry 10 is op_AddK, 57
    // exact_AddK and 104 flush_AddK. The order of the groups must match FENPLOT_EXPRESSION_OPS.
    static constexpr void* handlers[] = {
        FENPLOT_EXPRESSION_OPS(FENPLOT_OP_LABEL) FENPLOT_CONTROL_OPS(FENPLOT_OP_LABEL)
            FENPLOT_ARITHMETIC_OPS(FENPLOT_EXACT_LABEL) FENPLOT_DIVISION_OPS(FENPLOT_EXACT_LABEL)
                FENPLOT_POWER_OPS(FENPLOT_OP_LABEL) FENPLOT_FUNCTION_OPS(FENPLOT_OP_LABEL)
                    FENPLOT_CONTROL_OPS(FENPLOT_OP_LABEL) FENPLOT_ARITHMETIC_OPS(
                        FENPLOT_FLUSH_LABEL) FENPLOT_DIVISION_OPS(FENPLOT_FLUSH_LABEL)
                        FENPLOT_POWER_OPS(FENPLOT_OP_LABEL) FENPLOT_FUNCTION_OPS(FENPLOT_OP_LABEL)};
#undef FENPLOT_FLUSH_LABEL
#undef FENPLOT_EXACT_LABEL
#undef FENPLOT_OP_LABEL
    static_assert(std::size(handlers) == 3 * op_count);
    const std::uint64_t span = upper_bits - lower_bits;
    // Values within the bounds come back unchanged; the rest go to out_of_bounds, which also gets
    // error.
    auto bounded = [&](double v) {
        if (math::within_bounds(v, lower_bits, span)) [[likely]]
            return v;
        return math::out_of_bounds(v, limits, error);
    };
    auto apply = [&](FunctionCode code, double v) {
        return bounded(math::apply_function(code, v, limits, error));
    };
    double acc = 0;
    // Points at the next free slot: a save writes and then advances, a pop steps back and then
    // reads.
    double* sp = stack;
    const Instruction* ip = program;
#define FENPLOT_DISPATCH() goto* handlers[reinterpret_cast<const std::uint8_t*>(ip)[handler_field]]
#define FENPLOT_NEXT()                                                                             \
    ++ip;                                                                                          \
    FENPLOT_DISPATCH()
    FENPLOT_DISPATCH();
op_End:
    return acc;
op_LoadK:
    acc = ip->k;
    FENPLOT_NEXT();
op_LoadV:
    acc = vars[ip->index];
    FENPLOT_NEXT();
op_Push:
    *sp++ = acc;
    FENPLOT_NEXT();
op_PushLoadK:
    *sp++ = acc;
    acc = ip->k;
    FENPLOT_NEXT();
op_PushLoadV:
    *sp++ = acc;
    acc = vars[ip->index];
    FENPLOT_NEXT();
// The program runs on after the error, as the tree walk does, so later instructions still take
// effect.
op_Fail:
    math::raise(error, ExpressionError(ip->index));
    acc = 0;
    FENPLOT_NEXT();
op_DivZeroPush:
    if (acc == 0) {
        // The quotient is 0, already in the accumulator; skip the dividend and the division.
        math::raise(error, ExpressionError::DivisionByZero);
        ip = program + ip->index;
        // The target is an index from the program's start. FENPLOT_NEXT would step over the target
        // instruction.
        FENPLOT_DISPATCH();
    }
    *sp++ = acc;
    FENPLOT_NEXT();
    // The operations of the tables (eval/compiled_expression.h), each as a handler with the
    // bound test (op_), without it (exact_) and with -0 made +0 (flush_).
#define FENPLOT_OPERANDS_Acc [[maybe_unused]] const double v = 0, s = 0;
// Operands a row does not use are declared as 0, so that one handler template compiles for every
// formula.
#define FENPLOT_OPERANDS_Var [[maybe_unused]] const double v = vars[ip->index], s = 0;
#define FENPLOT_OPERANDS_Pop [[maybe_unused]] const double v = 0, s = *--sp;
// The save must come first, since the formula's value then replaces the accumulator.
#define FENPLOT_OPERANDS_PushVar                                                                   \
    *sp++ = acc;                                                                                   \
    [[maybe_unused]] const double v = vars[ip->index], s = 0;
#define FENPLOT_OPERANDS(operands)                                                                 \
    [[maybe_unused]] const double a = acc;                                                         \
    [[maybe_unused]] const double k = ip->k;                                                       \
    FENPLOT_OPERANDS_##operands
#define FENPLOT_BOUND_op(v) bounded(v)
#define FENPLOT_BOUND_exact(v) (v)
// In the default rounding mode -0.0 + 0.0 is +0.0 and other values stay as they are. A build that
// lets the compiler ignore signed zeros could drop the addition.
#define FENPLOT_BOUND_flush(v) ((v) + 0.0)
#define FENPLOT_ARITHMETIC_AS(form, name, operands, formula)                                       \
    form##_##name : {                                                                              \
        FENPLOT_OPERANDS(operands)                                                                 \
        acc = FENPLOT_BOUND_##form(formula);                                                       \
        FENPLOT_NEXT();                                                                            \
    }
// The zero test stays in all three forms, because the window admits +0 and a divisor may be 0
// there too.
#define FENPLOT_DIVISION_AS(form, name, operands, dividend, divisor)                               \
    form##_##name : {                                                                              \
        FENPLOT_OPERANDS(operands)                                                                 \
        if (divisor == 0) {                                                                        \
            math::raise(error, ExpressionError::DivisionByZero);                                   \
            acc = 0;                                                                               \
        } else {                                                                                   \
            acc = FENPLOT_BOUND_##form(dividend / divisor);                                        \
        }                                                                                          \
        FENPLOT_NEXT();                                                                            \
    }
// The table rows carry no form, so these wrappers supply it and pass the row through.
#define FENPLOT_ARITHMETIC(...) FENPLOT_ARITHMETIC_AS(op, __VA_ARGS__)
#define FENPLOT_DIVISION(...) FENPLOT_DIVISION_AS(op, __VA_ARGS__)
#define FENPLOT_ARITHMETIC_EXACT(...) FENPLOT_ARITHMETIC_AS(exact, __VA_ARGS__)
#define FENPLOT_DIVISION_EXACT(...) FENPLOT_DIVISION_AS(exact, __VA_ARGS__)
#define FENPLOT_ARITHMETIC_FLUSH(...) FENPLOT_ARITHMETIC_AS(flush, __VA_ARGS__)
#define FENPLOT_DIVISION_FLUSH(...) FENPLOT_DIVISION_AS(flush, __VA_ARGS__)
#define FENPLOT_POWER(name, operands, base, exponent)                                              \
    op_##name : {                                                                                  \
        FENPLOT_OPERANDS(operands)                                                                 \
        acc = bounded(math::power(base, exponent, limits, error));                                 \
        FENPLOT_NEXT();                                                                            \
    }
#define FENPLOT_FUNCTION_Checked(name) acc = apply(FunctionCode::name, acc);
#define FENPLOT_FUNCTION_Random(name) acc = apply(FunctionCode::name, acc);
#define FENPLOT_FUNCTION_Plain(name) acc = bounded(math::plain_function<FunctionCode::name>(acc));
// Needs no bound test because the accumulator is already within the bounds and abs keeps the
// magnitude.
#define FENPLOT_FUNCTION_Magnitude(name) acc = math::plain_function<FunctionCode::name>(acc);
#define FENPLOT_FUNCTION(name, how) op_##name : FENPLOT_FUNCTION_##how(name) FENPLOT_NEXT();
    // Arithmetic and division rows expand three times, once per form; powers and functions once,
    // as their table entries repeat the op_ label.
    FENPLOT_ARITHMETIC_OPS(FENPLOT_ARITHMETIC)
    FENPLOT_DIVISION_OPS(FENPLOT_DIVISION)
    FENPLOT_ARITHMETIC_OPS(FENPLOT_ARITHMETIC_EXACT)
    FENPLOT_DIVISION_OPS(FENPLOT_DIVISION_EXACT)
    FENPLOT_ARITHMETIC_OPS(FENPLOT_ARITHMETIC_FLUSH)
    FENPLOT_DIVISION_OPS(FENPLOT_DIVISION_FLUSH)
    FENPLOT_POWER_OPS(FENPLOT_POWER)
    FENPLOT_FUNCTION_OPS(FENPLOT_FUNCTION)
#undef FENPLOT_FUNCTION
#undef FENPLOT_FUNCTION_Magnitude
#undef FENPLOT_FUNCTION_Plain
#undef FENPLOT_FUNCTION_Random
#undef FENPLOT_FUNCTION_Checked
#undef FENPLOT_POWER
#undef FENPLOT_DIVISION_FLUSH
#undef FENPLOT_ARITHMETIC_FLUSH
#undef FENPLOT_DIVISION_EXACT
#undef FENPLOT_ARITHMETIC_EXACT
#undef FENPLOT_DIVISION
#undef FENPLOT_ARITHMETIC
#undef FENPLOT_DIVISION_AS
#undef FENPLOT_ARITHMETIC_AS
#undef FENPLOT_BOUND_flush
#undef FENPLOT_BOUND_exact
#undef FENPLOT_BOUND_op
#undef FENPLOT_OPERANDS
#undef FENPLOT_OPERANDS_PushVar
#undef FENPLOT_OPERANDS_Pop
#undef FENPLOT_OPERANDS_Var
#undef FENPLOT_OPERANDS_Acc
#undef FENPLOT_NEXT
#undef FENPLOT_DISPATCH
}

double EvaluateExpression(const CompiledExpression* expression) {
    // Must come first: ReportExpressionError records nothing while an earlier error is still
    // recorded.
    core::ClearErrorFlag();
    if (!expression) {
        ReportExpressionError(int(ExpressionError::Unknown));
        return 0;
    }
    // Stands for no error, as 0 is itself an error number.
    int error = -1;
    double value = 0;
    try {
        value = evaluate_program(*expression, error);
    } catch (const std::bad_alloc&) {
        // Only a very deep expression needs heap to evaluate.
        core::RecordHeapShortage();
        // A heap shortage takes precedence: a number already in error is dropped.
        return 0;
    }
    // The computed value is discarded on an error. With x = 0, 1/x + 5 goes on to give 5, yet the
    // caller gets 0 and code 10414.
    if (error >= 0) {
        ReportExpressionError(error);
        return 0;
    }
    return value;
}

} // namespace fenplot::eval
