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
// or variable is the left one).
enum class Op : std::uint8_t {
    End,
    LoadK,
    LoadV,
    Push,
    PushLoadK,
    PushLoadV,
    Fail, // a node that always raises error `index` and yields 0
    Negate,
    AddS,
    AddK,
    AddV,
    SubS,
    SubK,
    SubV,
    RSubK,
    RSubV,
    MulS,
    MulK,
    MulV,
    DivK,        // divisor: a non-zero constant
    RDivK,       // constant over the accumulator, zero checked
    RDivV,       // variable over the accumulator, zero checked
    RDivS,       // accumulator (dividend) over the saved divisor
    DivZeroPush, // divisor in the accumulator: 0 raises 14 and jumps over the dividend
    Square,
    PowS,
    PowK,
    RPowK,
    Exp,
    Log,
    Ln,
    Sqrt,
    Sin,
    Cos,
    Tan,
    Atan,
    Acos,
    Asin,
    Cosh,
    Sinh,
    Tanh,
    Abs,
    Rnd,
    FnH,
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
