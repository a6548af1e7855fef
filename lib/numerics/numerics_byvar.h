#pragma once

// The root finder, minimiser and integrator on an expression text in one named variable:
// the text becomes the current expression (no graph, so no parameters) and EvaluateAtX is
// the function. Each returns the error code: 0, a compile code (10400..10413, 10425, 1), or a
// numerics code (20900 + m; a point where the expression cannot be evaluated gives 20901).
// The result is stored (when the reference is not null) whenever the text compiled,
// whatever the routine reported.

#include <cstdint>

namespace fenplot::numerics {

std::int16_t FindRootByVariable(double ax, double bx, double tol, const char* expression,
                                const char* variable, double* root);
std::int16_t FindMinimumByVariable(double ax, double bx, double tol, const char* expression,
                                   const char* variable, double* abscissa);
std::int16_t IntegrateByVariable(double a, double b, std::int16_t n, const char* expression,
                                 const char* variable, double* integral, double* error_estimate);

} // namespace fenplot::numerics
