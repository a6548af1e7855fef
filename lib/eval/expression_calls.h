#pragma once

// The work behind the parameter-list and expression exports, so that the C entries stay
// one line each and the behaviour can be tested without the C boundary.

#include "core/parameter_list.h"

#include <cstdint>

namespace fenplot::eval {

// Null lists: add and set give 0, clear does nothing. Null names read as empty.
void clear_parameters(ParameterList* parameters);
std::int16_t add_parameter(ParameterList* parameters, const char* name, double value);
std::int16_t set_parameter_value(ParameterList* parameters, const char* name, double value);
// Resets the symbols and enters the list: 0, or 10425 when a name is already defined.
// Leaves the last-error state alone.
std::int16_t compile_parameters(const ParameterList* parameters);

enum class ExpressionCall {
    Compile,    // compile only
    Evaluate,   // evaluate without variables
    EvaluateX,  // evaluate at x
    EvaluateXY, // at x, y
    EvaluateXYZ // at x, y, z
};

struct VariableNames {
    const char* x = nullptr;
    const char* y = nullptr;
    const char* z = nullptr;
};

// Clears the last-error state, compiles the text afresh as the current expression and,
// unless the call only compiles or compiling failed, evaluates it into *result (when
// result is not null). Returns the error code: 0, a compile or evaluation code, or 10425.
// After a compile error *result is left as it was; after an evaluation error it is 0.
std::int16_t run_expression_call(ExpressionCall call, const ParameterList* parameters,
                                 const char* text, VariableNames names, double x, double y,
                                 double z, double* result);

} // namespace fenplot::eval
