#pragma once

// The expression compiler and evaluator: texts become compiled expressions, which evaluate
// to doubles as often as needed. Errors go to the last-error state with code 10400 + n.

#include "core/heap_routines.h"
#include "core/pstring.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace fenplot::eval {

class CompiledExpression;

// Gives a compiled expression back to the library heap.
struct ExpressionDeleter {
    void operator()(CompiledExpression* expression) const noexcept;
};
// A compiled expression with its one owner; null for none.
using OwnedExpression = std::unique_ptr<CompiledExpression, ExpressionDeleter>;

// Expression error numbers (code 10400 + n).
enum class ExpressionError : std::int16_t {
    UnexpectedPoint = 0,
    MantissaDigit = 1,
    ExponentDigit = 2,
    NumberRange = 3,
    UnexpectedCharacter = 4,
    CloseExpected = 5,
    OperandExpected = 6,
    EndExpected = 7,
    UnknownName = 8,
    SubscriptExpected = 9,
    ArgumentExpected = 10,
    ConstantSubscript = 11,
    VariableSubscript = 12,
    ConstantExpected = 13,
    DivisionByZero = 14,
    NegativeRoot = 15,
    TooLarge = 16,
    LogDomain = 17,
    ArcDomain = 18,
    FractionalPower = 19,
    NegativePowerOfZero = 20,
    SubscriptRange = 21,
    RndRange = 22,
    Unknown = 23,
};

constexpr std::int16_t expression_error_base = 10400;

// Parentheses (also those around a function's argument) may nest this deep; one more
// opening parenthesis is error 5, "')' expected".
constexpr int nesting_limit = 1000;

// The text of an error number; numbers beyond 22 read "unknown error".
std::string_view expression_error_text(int n);
// Records error n (code 10400 + n) unless an error is already recorded.
void ReportExpressionError(int n);

// Clears the error flag and compiles the pieces (read as one text). Null when an error was
// recorded; nothing built is kept then.
OwnedExpression CompileExpression(const core::TextNode* pieces);
// Compiles a length-prefixed text as one piece.
OwnedExpression CompileText(const core::PString& text);

// Clears the error flag (the code stays) and evaluates: the value, or 0 when an error was
// recorded during the evaluation. A null expression records error 23.
double EvaluateExpression(const CompiledExpression* expression);

} // namespace fenplot::eval
