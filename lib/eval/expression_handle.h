#pragma once

// Compiled expressions that callers hold through handles: each has its own x, y and z, so
// that any number of them live side by side and none disturbs the current expression.
// Handles are numbers (a slot and the slot's generation), never addresses: a freed or
// made-up handle is recognised and refused without reading anything through it.

#include "eval/compiler.h"

#include <cstddef>
#include <cstdint>

namespace fenplot::eval {

struct ParameterList;

// Codes of the handle calls beside the expression codes (10400 + n, 10425) and 1.
constexpr std::int16_t bad_argument_code = -2;
constexpr std::int16_t bad_handle_code = -3;

struct ExpressionHandle {
    double x = 0;
    double y = 0;
    double z = 0;
    OwnedExpression compiled;
};

// Clears the last-error state and compiles the text (null reads as empty) with the list's
// parameters (null: none) and up to three variable names. Returns the handle's number, or
// 0 with the error recorded (its code in the last-error state).
std::uintptr_t compile_handle(const ParameterList* parameters, const char* text, const char* x_name,
                              const char* y_name, const char* z_name);
// The live handle of the number, or null (0, freed or never handed out).
ExpressionHandle* find_handle(std::uintptr_t number);
// Frees the handle; false when the number is not a live handle.
bool release_handle(std::uintptr_t number);
// Frees every handle (library exit).
void release_all_handles();

// Clears the last-error state and evaluates at one point: 0 and *result, or the code with
// *result 0 (recorded in the last-error state).
std::int16_t evaluate_handle(ExpressionHandle& handle, double x, double y, double z,
                             double* result);

// Clears the last-error state and evaluates at count points; the variables not given
// (null arrays) are 0. results[k] and, unless status is null, status[k] get each point's
// value and code. Returns the code of the first point that failed (also recorded with its
// text in the last-error state), or 0.
std::int16_t evaluate_handle_points(ExpressionHandle& handle, const double* x, const double* y,
                                    const double* z, std::size_t count, double* results,
                                    std::int16_t* status);

} // namespace fenplot::eval
