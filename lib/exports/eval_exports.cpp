// Exports of the parameter lists and the expression language. Exports that take a graph
// make it current first; a null graph has an empty parameter list.

#include "core/current_graph.h"
#include "core/graph_record.h"
#include "eval/expression_calls.h"
#include "exports/guard.h"

#include <fenplot.h>

using fenplot::core::GraphRecord;
using fenplot::eval::ExpressionCall;
using fenplot::eval::ParameterList;
using fenplot::eval::run_expression_call;
using fenplot::eval::VariableNames;
using fenplot::exports::guarded;
using fenplot::exports::record_of;

namespace {

// Makes the graph current (also a null one) and gives its parameter list.
ParameterList* parameters_of(VZGRAPH graph) {
    GraphRecord* record = record_of(graph);
    // This happens before the null test, so a call with a null graph also replaces the current
    // graph, leaving none.
    fenplot::core::set_current_graph(record);
    if (!record) return nullptr;
    fenplot::core::mark_graph_used(*record);
    // The list is part of the graph record and is not owned by the caller; it must not be kept
    // beyond the life of the graph.
    return &record->parameters;
}

} // namespace

extern "C" {

void VZCLEARPARALIST(VZGRAPH graph) {
    // The call to parameters_of stands inside the lambda, here and in the exports below, so that
    // looking up the graph and making it current are guarded too.
    guarded([&] { fenplot::eval::clear_parameters(parameters_of(graph)); });
}

int16_t VZADDPARALIST(VZGRAPH graph, const char* name, double value) {
    // The fallback is 0 here and in VZSETPARAVALUE, whereas the compiling and evaluating exports
    // return the internal failure code after an exception.
    return guarded(int16_t(0),
                   [&] { return fenplot::eval::add_parameter(parameters_of(graph), name, value); });
}

int16_t VZSETPARAVALUE(VZGRAPH graph, const char* name, double value) {
    return guarded(int16_t(0), [&] {
        return fenplot::eval::set_parameter_value(parameters_of(graph), name, value);
    });
}

int16_t VZCOMPILEPARALIST(VZGRAPH graph) {
    // Works on the whole list of the graph, in contrast to VZCOMPILEEX0, which takes the text of
    // one expression.
    return guarded(int16_t(fenplot::core::internal_failure_code),
                   [&] { return fenplot::eval::compile_parameters(parameters_of(graph)); });
}

int16_t VZCOMPILEEX0(VZGRAPH graph, const char* expression) {
    return guarded(int16_t(fenplot::core::internal_failure_code), [&] {
        // Compiling needs no variables and gives no value: the names are empty, the three values
        // are zeros that fill the places, and the result pointer is null.
        return run_expression_call(ExpressionCall::Compile, parameters_of(graph), expression, {}, 0,
                                   0, 0, nullptr);
    });
}

int16_t VZEVALUATEEX0BYVAR(VZGRAPH graph, const char* expression, double* result) {
    return guarded(int16_t(fenplot::core::internal_failure_code), [&] {
        // The expression can use the graph's parameters but has no variables. The value goes to
        // the caller's result, while the return value is the code.
        return run_expression_call(ExpressionCall::Evaluate, parameters_of(graph), expression, {},
                                   0, 0, 0, result);
    });
}

int16_t VZEVALUATE1BYVAR(const char* expression, const char* x_name, double x, double* result) {
    return guarded(int16_t(fenplot::core::internal_failure_code), [&] {
        // No graph takes part, so the parameter list is null and, as parameters_of is not called,
        // this export does not switch the current graph. The kind of call, the names and the
        // values must agree: one variable here, with null names and zeros in the unused places.
        return run_expression_call(ExpressionCall::EvaluateX, nullptr, expression,
                                   VariableNames{x_name, nullptr, nullptr}, x, 0, 0, result);
    });
}

int16_t VZEVALUATE2BYVAR(const char* expression, const char* x_name, const char* y_name, double x,
                         double y, double* result) {
    return guarded(int16_t(fenplot::core::internal_failure_code), [&] {
        // Two variables: the third name stays null and its value 0.
        return run_expression_call(ExpressionCall::EvaluateXY, nullptr, expression,
                                   VariableNames{x_name, y_name, nullptr}, x, y, 0, result);
    });
}

int16_t VZEVALUATE3BYVAR(const char* expression, const char* x_name, const char* y_name,
                         const char* z_name, double x, double y, double z, double* result) {
    return guarded(int16_t(fenplot::core::internal_failure_code), [&] {
        // All three places are filled, so nothing is left as a placeholder.
        return run_expression_call(ExpressionCall::EvaluateXYZ, nullptr, expression,
                                   VariableNames{x_name, y_name, z_name}, x, y, z, result);
    });
}

} // extern "C"
