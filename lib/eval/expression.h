#pragma once

// Expressions as the rest of the library uses them: compile a caller's text with a graph's
// parameters and up to three variables, keep it as the current expression and evaluate it
// at x, (x, y) or (x, y, z). Compile and evaluation errors go to the last-error state with
// codes 10400 + n; a name that is already defined gives 10425.
//
// The usual pattern of an export:
//     core::ClearError();
//     if (!CompileCurrentExpression(graph, text, "x", "", "")) return core::error_code();
//     for (...) { double v = EvaluateAtX(t); if (core::error_flag()) ...; }

#include "eval/compiler.h"

#include <cstdint>

namespace fenplot::core {
struct GraphRecord;
}

namespace fenplot::eval {

class CompiledExpression;
struct ParameterList;

// Code for a parameter or variable name that is already defined.
constexpr std::int16_t name_defined_code = 10425;

// The library-wide expression state: the current expression and the variables that
// CompileForVariables binds (first name to x, second to y, third to z).
struct ExpressionState {
    OwnedExpression current;
    double x = 0;
    double y = 0;
    double z = 0;
};
ExpressionState& expression_state();

// Resets the symbols, enters the graph's parameters (a null graph has none) and the named
// variables (null or empty: no variable; names are cut to 8 characters) and compiles the
// null-terminated text (null reads as empty). Returns the compiled expression, or null with
// the error flag and code set (10425, 10400..10413, or 1).
OwnedExpression CompileForVariables(core::GraphRecord* graph, const char* text, const char* x_name,
                                    const char* y_name, const char* z_name);
OwnedExpression CompileForVariables(const ParameterList* parameters, const char* text,
                                    const char* x_name, const char* y_name, const char* z_name);

// The same with the variables bound to doubles of the caller's (x, y, z in this order),
// which must live as long as the compiled expression.
struct VariableTargets {
    double* x;
    double* y;
    double* z;
};
OwnedExpression CompileForTargets(const ParameterList* parameters, const char* text,
                                  const char* x_name, const char* y_name, const char* z_name,
                                  const VariableTargets& targets);

// Enters the list's names as constants; 0, or 10425 at the first name already defined
// (then nothing more is entered). Does not touch the last-error state.
std::int16_t CompileParameterList(core::GraphRecord* graph);
std::int16_t CompileParameterList(const ParameterList* parameters);

// Disposes the current expression, compiles with CompileForVariables and keeps the result
// as the current expression. Returns whether it compiled.
bool CompileCurrentExpression(core::GraphRecord* graph, const char* text, const char* x_name,
                              const char* y_name, const char* z_name);

CompiledExpression* current_expression();
// Frees the current expression, if any, and sets it to none.
void DisposeCurrentExpression();

// Store the arguments into current x (y, z) and evaluate the current expression: the value,
// or 0 with the error flag set on an evaluation error (code 10423 without an expression).
double EvaluateAtX(double x);
double EvaluateAtXY(double x, double y);
double EvaluateAtXYZ(double x, double y, double z);

} // namespace fenplot::eval
