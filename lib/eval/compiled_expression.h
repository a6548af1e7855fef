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
// or variable is the left one). The list is written once here so that the evaluator's
// handler table follows the enumeration's order by construction.
//   Fail: a node that always raises error `index` and yields 0.
//   DivK: the divisor is a non-zero constant. RDivK, RDivV: the accumulator is the divisor,
//   zero checked. RDivS: the accumulator (the dividend) over the saved divisor.
//   DivZeroPush: the divisor is in the accumulator; 0 raises error 14 and jumps to `index`,
//   past the dividend; otherwise it is saved.
//   KDivV: constant over variable (zero checked). SquareV, PushSquareV: a variable's square,
//   the latter saving the accumulator first. These fuse a load with the node above it.
// clang-format off
#define FENPLOT_EXPRESSION_OPS(X)                                                            \
    X(End) X(LoadK) X(LoadV) X(Push) X(PushLoadK) X(PushLoadV) X(Fail) X(Negate) X(AddS)     \
    X(AddK) X(AddV) X(SubS) X(SubK) X(SubV) X(RSubK) X(RSubV) X(MulS) X(MulK) X(MulV)        \
    X(DivK) X(RDivK) X(RDivV) X(RDivS) X(DivZeroPush) X(KDivV) X(Square) X(SquareV)          \
    X(PushSquareV) X(PowS) X(PowK) X(RPowK)                                                  \
    X(Exp) X(Log) X(Ln) X(Sqrt) X(Sin) X(Cos) X(Tan) X(Atan) X(Acos) X(Asin) X(Cosh)         \
    X(Sinh) X(Tanh) X(Abs) X(Rnd) X(FnH)
// clang-format on

enum class Op : std::uint8_t {
#define FENPLOT_OP_NAME(name) name,
    FENPLOT_EXPRESSION_OPS(FENPLOT_OP_NAME)
#undef FENPLOT_OP_NAME
};

struct Instruction {
    Op op = Op::End;
    std::int32_t index = 0; // variable slot, error number or jump target (one of them)
    double k = 0;
};

class CompiledExpression {
public:
    HeapVector<Node> nodes;
    std::int32_t root = -1;

    HeapVector<Instruction> program;
    HeapVector<double*> variables; // the distinct variables the program reads, by slot
    std::int32_t stack_depth = 0;  // the most values the program saves at once
    // Room for the variables and the stack when they do not fit on the machine stack.
    mutable HeapVector<double> scratch;
};

// Flattens the tree into the program (throws std::bad_alloc when the heap has no room).
void build_program(CompiledExpression& expression);

// The node-by-node evaluation of the tree; `error` gets the first error number.
double evaluate_nodes(const CompiledExpression& expression, int& error);
// The program's evaluation; the same results as evaluate_nodes.
double evaluate_program(const CompiledExpression& expression, int& error);

} // namespace fenplot::eval
