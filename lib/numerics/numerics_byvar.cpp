/*
 * Compiles an expression text as the library's current expression, then runs zeroin, find_minimum
 * or romberg on it with eval::EvaluateAtX as the function. The routines report only through the
 * last-error state, so each entry point reads its return code from there once the work is done.
 */
#include "numerics/numerics_byvar.h"

#include "core/last_error.h"
#include "eval/expression.h"
#include "numerics/fmin.h"
#include "numerics/romberg.h"
#include "numerics/zeroin.h"

namespace fenplot::numerics {

namespace {

// Clears the last-error state and makes the text the current expression in the variable.
bool compile_in(const char* expression, const char* variable) {
    // An error left from earlier would make the flag test below take a good text for a failed one.
    core::ClearError();
    eval::CompileCurrentExpression(nullptr, expression, variable, "", "");
    return !core::error_flag();
}

void store(double* reference, double value) {
    if (reference) *reference = value;
}

} // namespace

std::int16_t FindRootByVariable(double ax, double bx, double tol, const char* expression,
                                const char* variable, double* root) {
    if (compile_in(expression, variable)) store(root, zeroin(ax, bx, tol, eval::EvaluateAtX));
    return core::error_code();
}

std::int16_t FindMinimumByVariable(double ax, double bx, double tol, const char* expression,
                                   const char* variable, double* abscissa) {
    // When the text does not compile, the abscissa keeps its old value. A bad interval such as ax
    // = bx still stores 0 and returns 20903.
    if (compile_in(expression, variable))
        store(abscissa, find_minimum(ax, bx, tol, eval::EvaluateAtX));
    return core::error_code();
}

std::int16_t IntegrateByVariable(double a, double b, std::int16_t n, const char* expression,
                                 const char* variable, double* integral, double* error_estimate) {
    if (compile_in(expression, variable))
        store(integral, romberg(a, b, n, eval::EvaluateAtX, error_estimate));
    return core::error_code();
}

} // namespace fenplot::numerics
