#pragma once

// Inside a compiled expression: the tree of expression nodes that the compiler builds, and
// the same tree flattened into a compact program for a tight evaluation loop. The tree is
// the reference: the program gives bit for bit the same values and the same first error,
// and it is used whenever a variable holds a value the program does not expect.

#include "eval/heap_vector.h"
#include "eval/symbol_table.h"

#include <cstdint>

namespace fenplot::eval {

enum class NodeKind : std::uint8_t {
    Number = 0,
    Symbol = 1,
    Unary = 2,
    Binary = 3,
};

enum class UnaryOp : std::uint8_t {
    Negate = 0,
};

enum class BinaryOp : std::uint8_t {
    Add = 0,
    Subtract = 1,
    Multiply = 2,
    Divide = 3,
    Power = 4,
};

// One node. Links are indices into the node array; children always come before their
// parent, so a forward pass over the array visits every subtree before its root.
struct Node {
    NodeKind kind = NodeKind::Number;
    std::uint8_t op = 0; // UnaryOp or BinaryOp
    SymbolKind symbol_kind = SymbolKind::Constant;
    SymbolDatum datum{};     // a number's value, or the symbol's datum
    std::int32_t left = -1;  // operand, argument or left operand
    std::int32_t right = -1; // right operand
};

// Program instructions. The value being computed lives in an accumulator; Push saves it on
// a stack. Suffix K: the other operand is the instruction's constant; V: the variable in
// slot `index`; S: the saved value on the stack; an R reverses the operands (the constant
// or variable is the left one). Fused instructions join a load with the node above it.
//
// The instructions are written once, in the tables below, grouped by how they compute; the
// one-point evaluator's handlers, the block evaluator's cases and the builder's choice of a
// function's instruction are generated from them. Adding an operation of a group takes one
// row (and the builder's rule for emitting it). Formulas name the operands
//   a  the accumulator,  k  the instruction's constant,
//   v  the variable in slot `index` (read only by rows whose operands are Var or PushVar),
//   s  the value taken off the stack (only Pop rows).
// Operands: Acc reads nothing more; Var reads v; Pop takes s; PushVar saves the
// accumulator, then reads v.
// clang-format off

// Instructions that only move values or steer the program. Each evaluator writes these by
// hand: they are where the one-point and the block evaluator differ.
//   Fail: a node that always raises error `index` and yields 0.
//   DivZeroPush: the divisor is in the accumulator; 0 raises error 14 and jumps to `index`,
//   past the dividend; otherwise it is saved.
#define FENPLOT_CONTROL_OPS(X)                                                               \
    X(End) X(LoadK) X(LoadV) X(Push) X(PushLoadK) X(PushLoadV) X(Fail) X(DivZeroPush)

// Arithmetic that raises no error: the accumulator becomes the bounded formula.
//   DivK: the divisor is a non-zero constant. RDivS: the accumulator (the dividend) over the
//   saved divisor, which was checked when it was saved.
#define FENPLOT_ARITHMETIC_OPS(X)                                                            \
    X(Negate, Acc, -a)                                                                       \
    X(AddS, Pop, s + a)  X(AddK, Acc, a + k)  X(AddV, Var, a + v)                            \
    X(SubS, Pop, s - a)  X(SubK, Acc, a - k)  X(SubV, Var, a - v)                            \
    X(RSubK, Acc, k - a) X(RSubV, Var, v - a)                                                \
    X(MulS, Pop, s * a)  X(MulK, Acc, a * k)  X(MulV, Var, a * v)                            \
    X(DivK, Acc, a / k)  X(RDivS, Pop, a / s)                                                \
    X(Square, Acc, a * a) X(SquareV, Var, v * v) X(PushSquareV, PushVar, v * v)

// Division by a divisor that may be 0: a zero divisor raises error 14 and yields 0.
//   X(name, operands, dividend, divisor)
#define FENPLOT_DIVISION_OPS(X)                                                              \
    X(RDivK, Acc, k, a) X(RDivV, Var, v, a) X(KDivV, Var, k, v)

// Powers, which may raise errors: X(name, operands, base, exponent).
#define FENPLOT_POWER_OPS(X)                                                                 \
    X(PowS, Pop, s, a) X(PowK, Acc, a, k) X(RPowK, Acc, k, a)

// The built-in functions of the accumulator, named as their FunctionCode. How:
//   Checked: apply_function, which may raise errors;
//   Plain: cannot raise (math::plain_function); the value is bounded;
//   Magnitude: cannot raise and stays within the bounds (abs);
//   Random: rnd, whose generator steps follow the points, so the block evaluator leaves it
//   to the point-by-point loop.
#define FENPLOT_FUNCTION_OPS(X)                                                              \
    X(Exp, Checked) X(Log, Checked) X(Ln, Checked) X(Sqrt, Checked) X(Sin, Plain)            \
    X(Cos, Plain) X(Tan, Checked) X(Atan, Checked) X(Acos, Checked) X(Asin, Checked)         \
    X(Cosh, Checked) X(Sinh, Checked) X(Tanh, Checked) X(Abs, Magnitude) X(Rnd, Random)      \
    X(FnH, Checked)

// Every instruction, in the enumeration's order. X(name, ...) takes a row of any group.
#define FENPLOT_EXPRESSION_OPS(X)                                                            \
    FENPLOT_CONTROL_OPS(X) FENPLOT_ARITHMETIC_OPS(X) FENPLOT_DIVISION_OPS(X)                 \
    FENPLOT_POWER_OPS(X) FENPLOT_FUNCTION_OPS(X)
// clang-format on

enum class Op : std::uint8_t {
#define FENPLOT_OP_ENUMERATOR(name, ...) name,
    FENPLOT_EXPRESSION_OPS(FENPLOT_OP_ENUMERATOR)
#undef FENPLOT_OP_ENUMERATOR
};

#define FENPLOT_OP_COUNT(...) +1
constexpr int op_count = 0 FENPLOT_EXPRESSION_OPS(FENPLOT_OP_COUNT);
#undef FENPLOT_OP_COUNT

// The instruction's name as the tables spell it.
inline const char* op_name(Op op) {
    static constexpr const char* names[] = {
#define FENPLOT_OP_STRING(name, ...) #name,
        FENPLOT_EXPRESSION_OPS(FENPLOT_OP_STRING)
#undef FENPLOT_OP_STRING
    };
    return int(op) < op_count ? names[int(op)] : "?";
}

// How an arithmetic or division instruction bounds its value when every variable lies in
// the expression's window (below): the range analysis proved the bound test a no-op there.
enum class Plain : std::uint8_t {
    No = 0,       // the bound test as always
    Exact = 1,    // no test: the value is +0 or within the bounds
    FlushZero = 2 // no test, but a -0 the operation may give becomes +0 (adding +0 does it)
};

struct Instruction {
    constexpr Instruction(Op op_ = Op::End, std::int32_t index_ = 0, double k_ = 0)
        : op(op_), index(index_), k(k_) {}

    Op op = Op::End;
    Plain plain = Plain::No;
    std::uint8_t plain_op = 0; // the one-point evaluator's handler inside the window
    std::int32_t index = 0;    // variable slot, error number or jump target (one of them)
    double k = 0;
};

class CompiledExpression {
public:
    HeapVector<Node> nodes;
    std::int32_t root = -1;

    HeapVector<Instruction> program;
    HeapVector<double*> variables; // the distinct variables the program reads, by slot
    std::int32_t stack_depth = 0;  // the most values the program saves at once
    // The window of variable values for which the instructions marked Plain hold: each
    // variable +0 or of magnitude from window_low to window_high. 0 and 0: none.
    double window_low = 0;
    double window_high = 0;
    // Room for the variables and the stack when they do not fit on the machine stack.
    mutable HeapVector<double> scratch;
};

// Flattens the tree into the program (throws std::bad_alloc when the heap has no room).
void build_program(CompiledExpression& expression);
// Chooses the expression's window and marks the instructions that need no bound test for
// variables inside it (part of build_program).
void find_plain_instructions(CompiledExpression& expression);
// Whether v lies in the expression's window (so the Plain marks hold for it).
inline bool in_window(const CompiledExpression& expression, double v) {
    double a = v < 0 ? -v : v;
    return (a >= expression.window_low && a <= expression.window_high) ||
           (v == 0 && !__builtin_signbit(v));
}

// The node-by-node evaluation of the tree; `error` gets the first error number.
double evaluate_nodes(const CompiledExpression& expression, int& error);
// The program's evaluation; the same results as evaluate_nodes.
double evaluate_program(const CompiledExpression& expression, int& error);

} // namespace fenplot::eval
