/*
 * Compiles a text against a freshly reset symbol table and evaluates the result at given
 * coordinates. The table is filled before the text is read, first with the parameters as
 * constants, then with up to three variables. A variable is bound by address, so storing a new
 * number there is enough to evaluate at another point without compiling again. The current
 * expression and its x, y and z live in one static state that the EvaluateAt functions share.
 */
#include "eval/expression.h"

#include "core/graph_record.h"
#include "core/last_error.h"
#include "core/parameter_list.h"
#include "eval/compiler.h"
#include "eval/symbol_table.h"
#include "eval/text_pieces.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace fenplot::eval {

namespace {

ExpressionState g_expression;

// The name as the symbol table would store it.
std::string_view cut_name(std::string_view name) {
    return name.substr(0, std::min(name.size(), Symbol::name_capacity));
}

// Sets the flag and the code 10425; the message text stays as it was.
void record_name_defined() {
    std::string text(core::error_text());
    core::RecordError(name_defined_code, text);
}

} // namespace

ExpressionState& expression_state() {
    return g_expression;
}

std::int16_t CompileParameterList(const ParameterList* parameters) {
    if (!parameters || parameters->count <= 0) return 0;
    int count = std::min<int>(parameters->count, ParameterList::capacity);
    for (int i = 1; i <= count; ++i) {
        std::string_view name = parameters->name(i);
        // Nothing is reset here, so names from earlier calls count too. A list with the same name
        // twice stops at the second entry, and the first stays defined.
        if (name_is_defined(name)) return name_defined_code;
        if (!DefineConstant(name, LetterCase::Ignore, parameters->value(i)))
            return core::heap_shortage_code;
    }
    return 0;
}

std::int16_t CompileParameterList(core::GraphRecord* graph) {
    return CompileParameterList(graph ? &graph->parameters : nullptr);
}

OwnedExpression CompileForVariables(const ParameterList* parameters, const char* text,
                                    const char* x_name, const char* y_name, const char* z_name) {
    const VariableTargets targets = {&g_expression.x, &g_expression.y, &g_expression.z};
    return CompileForTargets(parameters, text, x_name, y_name, z_name, targets);
}

OwnedExpression CompileForTargets(const ParameterList* parameters, const char* text,
                                  const char* x_name, const char* y_name, const char* z_name,
                                  const VariableTargets& targets) {
    ResetSymbols();
    std::int16_t code = CompileParameterList(parameters);
    if (code != 0) {
        if (code == name_defined_code) record_name_defined();
        return nullptr;
    }
    const char* names[] = {x_name, y_name, z_name};
    double* const references[] = {targets.x, targets.y, targets.z};
    for (int i = 0; i < 3; ++i) {
        // Cut before the check for duplicates, so temperature1 and temperature2, both temperat
        // after 8 characters, count as the same name.
        std::string_view name = cut_name(view_or_empty(names[i]));
        // An empty name leaves its target unbound but shifts no other: with only y_name given,
        // that name still goes to targets.y.
        if (name.empty()) continue;
        if (name_is_defined(name)) {
            record_name_defined();
            return nullptr;
        }
        if (!DefineVariable(name, LetterCase::Ignore, references[i])) return nullptr;
    }
    core::TextNode* pieces = MakeTextPieces(text);
    if (!pieces) return nullptr;
    OwnedExpression compiled = CompileExpression(pieces);
    // The pieces are needed only while compiling and are freed on success and failure alike.
    core::DisposeTextList(pieces);
    return compiled;
}

OwnedExpression CompileForVariables(core::GraphRecord* graph, const char* text, const char* x_name,
                                    const char* y_name, const char* z_name) {
    return CompileForVariables(graph ? &graph->parameters : nullptr, text, x_name, y_name, z_name);
}

bool CompileCurrentExpression(core::GraphRecord* graph, const char* text, const char* x_name,
                              const char* y_name, const char* z_name) {
    // The old expression is freed before the new one is built, so the two never take up heap
    // together; after a failed compile there is none.
    DisposeCurrentExpression();
    g_expression.current = CompileForVariables(graph, text, x_name, y_name, z_name);
    return g_expression.current != nullptr;
}

// The state keeps ownership; the pointer is good until the next compile or dispose.
CompiledExpression* current_expression() {
    return g_expression.current.get();
}

void DisposeCurrentExpression() {
    g_expression.current.reset();
}

double EvaluateAtX(double x) {
    // y and z keep what was stored last, so an expression that uses them reads those values.
    g_expression.x = x;
    return EvaluateExpression(g_expression.current.get());
}

double EvaluateAtXY(double x, double y) {
    g_expression.x = x;
    g_expression.y = y;
    return EvaluateExpression(g_expression.current.get());
}

double EvaluateAtXYZ(double x, double y, double z) {
    g_expression.x = x;
    g_expression.y = y;
    g_expression.z = z;
    return EvaluateExpression(g_expression.current.get());
}

} // namespace fenplot::eval
