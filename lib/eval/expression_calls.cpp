/*
 * Puts null checks and a fixed sequence around parameter lists and expression calls:
 * run_expression_call clears the errors, compiles into the shared expression state, evaluates as
 * the call asks and returns the error code.
 */
#include "eval/expression_calls.h"

#include "core/last_error.h"
#include "eval/compiler.h"
#include "eval/expression.h"
#include "eval/symbol_table.h"
#include "eval/text_pieces.h"

#include <string_view>

namespace fenplot::eval {

void clear_parameters(ParameterList* parameters) {
    if (parameters) parameters->clear();
}

std::int16_t add_parameter(ParameterList* parameters, const char* name, double value) {
    return parameters ? parameters->add(view_or_empty(name), value) : 0;
}

std::int16_t set_parameter_value(ParameterList* parameters, const char* name, double value) {
    return parameters ? parameters->set_value(view_or_empty(name), value) : 0;
}

std::int16_t compile_parameters(const ParameterList* parameters) {
    // Without the reset, compiling the same list twice would find its names already defined and
    // give 10425.
    ResetSymbols();
    return CompileParameterList(parameters);
}

std::int16_t run_expression_call(ExpressionCall call, const ParameterList* parameters,
                                 const char* text, VariableNames names, double x, double y,
                                 double z, double* result) {
    core::ClearError();
    DisposeCurrentExpression();
    ExpressionState& state = expression_state();
    state.current = CompileForVariables(parameters, text, names.x, names.y, names.z);
    if (call == ExpressionCall::Compile || core::error_flag()) return core::error_code();
    double value = 0;
    switch (call) {
    // Compile has already returned above. Evaluate stores no coordinates, so a variable in the
    // text reads what x, y or z last held.
    case ExpressionCall::Compile:
    case ExpressionCall::Evaluate:
        value = EvaluateExpression(state.current.get());
        break;
    case ExpressionCall::EvaluateX:
        value = EvaluateAtX(x);
        break;
    case ExpressionCall::EvaluateXY:
        value = EvaluateAtXY(x, y);
        break;
    case ExpressionCall::EvaluateXYZ:
        value = EvaluateAtXYZ(x, y, z);
        break;
    }
    if (result) *result = value;
    return core::error_code();
}

} // namespace fenplot::eval
