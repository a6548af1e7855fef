#include "eval/compiler.h"

#include "core/last_error.h"

namespace fenplot::eval {

// FIXME: the compiler proper replaces this placeholder.
class CompiledExpression {};

namespace {
constexpr std::string_view error_texts[] = {
    "unexpected '.'",
    "digit expected in mantissa",
    "digit expected in exponent",
    "number out of range",
    "unexpected character in expression",
    "')' expected",
    "number or identifier expected",
    "end-of-expression expected",
    "unknown variable name",
    "subscript expected",
    "function argument expected",
    "unexpected subscript on constant",
    "unexpected subscript on simple variable",
    "constant expected",
    "division by zero",
    "square root of negative number",
    "result too large",
    "log of zero or negative number",
    "argument to ASIN or ACOS out of range",
    "fractional power of negative number",
    "negative power of zero",
    "subscript out of range",
    "argument to RND out of range",
};
} // namespace

std::string_view expression_error_text(int n) {
    if (n < 0 || n >= int(std::size(error_texts))) return "unknown error";
    return error_texts[n];
}

void ReportExpressionError(int n) {
    if (core::error_flag()) return;
    core::RecordError(std::int16_t(expression_error_base + n), expression_error_text(n));
}

CompiledExpression* CompileExpression(const core::TextNode*) {
    ReportExpressionError(int(ExpressionError::OperandExpected));
    return nullptr;
}

CompiledExpression* CompileText(const core::PString&) {
    return CompileExpression(nullptr);
}

double EvaluateExpression(const CompiledExpression* expression) {
    if (!expression) ReportExpressionError(int(ExpressionError::Unknown));
    return 0;
}

void DisposeExpression(CompiledExpression*& expression) {
    delete expression;
    expression = nullptr;
}

} // namespace fenplot::eval
