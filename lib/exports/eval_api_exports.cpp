// The entries of fenplot_eval.h: expression handles and the last-error state. Each checks
// its arguments, then calls one internal function in the guard.

#include "core/last_error.h"
#include "eval/expression_handle.h"
#include "exports/guard.h"

#include <fenplot_eval.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

using fenplot::eval::bad_argument_code;
using fenplot::eval::bad_handle_code;
using fenplot::eval::ExpressionHandle;
using fenplot::exports::guarded;
using fenplot::exports::record_of;

// The public header and the internal code define these values separately. The two assertions stop
// the build if they drift apart, as callers compare results with the public names.
static_assert(FENPLOT_EVAL_BAD_ARGUMENT == bad_argument_code);
static_assert(FENPLOT_EVAL_BAD_HANDLE == bad_handle_code);

namespace {

// Records a refused call and gives its code (the error setter of the checks below).
int refuse(std::int16_t code) {
    // Recording and returning the same code keeps the return value and the last-error state in
    // step. Any code other than bad_handle_code gets the argument message.
    fenplot::core::RecordError(code, code == bad_handle_code ? "Not a live expression handle"
                                                             : "Bad argument");
    return code;
}

// A handle is a number in the shape of a pointer. It is looked up, not dereferenced, so a stale
// value can be answered with an error code.
std::uintptr_t number_of(fenplot_expr* expr) {
    return reinterpret_cast<std::uintptr_t>(expr);
}

// Common path of the three array exports. The parameter given is the number of coordinate arrays
// the caller supplies; the rest are passed as null.
int evaluate_points(fenplot_expr* expr, const double* x, const double* y, const double* z,
                    int given, ptrdiff_t count, double* results, int16_t* status) {
    return guarded(int(fenplot::core::internal_failure_code), [&]() -> int {
        ExpressionHandle* handle = fenplot::eval::find_handle(number_of(expr));
        if (!handle) return refuse(bad_handle_code);
        if (count < 0) return refuse(bad_argument_code);
        // Zero points count as success before the arrays are looked at, so null arrays are
        // accepted here. The error state is cleared because no evaluation follows.
        if (count == 0) {
            fenplot::core::ClearError();
            return 0;
        }
        const double* arrays[] = {x, y, z};
        // Just the first given arrays are tested: with given = 2, x and y must be non-null while z
        // may be null. The status array is not tested but passed on as it is.
        if (!results || std::any_of(arrays, arrays + given, [](const double* a) { return !a; }))
            return refuse(bad_argument_code);
        // The cast to an unsigned size relies on the check for a negative count above; -1 would
        // otherwise become a huge count.
        return fenplot::eval::evaluate_handle_points(*handle, x, y, z, std::size_t(count), results,
                                                     status);
    });
}

} // namespace

extern "C" {

fenplot_expr* fenplot_expr_compile(VZGRAPH graph, const char* text, const char* x_name,
                                   const char* y_name, const char* z_name, int* code) {
    // Declared outside the guard so that its value is still there after an exception.
    int result_code = 0;
    fenplot_expr* expr = guarded(static_cast<fenplot_expr*>(nullptr), [&]() -> fenplot_expr* {
        // A null text is refused before the current graph is changed.
        if (!text) {
            result_code = refuse(bad_argument_code);
            return nullptr;
        }
        fenplot::core::GraphRecord* record = record_of(graph);
        fenplot::core::set_current_graph(record);
        // Without a graph the expression is compiled with no parameter list.
        std::uintptr_t number = fenplot::eval::compile_handle(
            record ? &record->parameters : nullptr, text, x_name, y_name, z_name);
        result_code = number ? 0 : fenplot::core::error_code();
        return reinterpret_cast<fenplot_expr*>(number);
    });
    // After an exception the lambda has not set its code, so the code is taken from the last-error
    // state.
    if (!expr && result_code == 0) result_code = fenplot::core::error_code();
    if (code) *code = result_code;
    return expr;
}

int fenplot_expr_free(fenplot_expr* expr) {
    // Freeing null does nothing and succeeds, as with free().
    if (!expr) return 0;
    return guarded(int(fenplot::core::internal_failure_code), [&] {
        return fenplot::eval::release_handle(number_of(expr)) ? 0 : refuse(bad_handle_code);
    });
}

int fenplot_expr_eval(fenplot_expr* expr, double x, double y, double z, double* result) {
    return guarded(int(fenplot::core::internal_failure_code), [&]() -> int {
        ExpressionHandle* handle = fenplot::eval::find_handle(number_of(expr));
        // The handle is checked first, so a dead handle together with a null result reports the
        // bad handle.
        if (!handle) return refuse(bad_handle_code);
        if (!result) return refuse(bad_argument_code);
        return fenplot::eval::evaluate_handle(*handle, x, y, z, result);
    });
}

int fenplot_expr_eval_x(fenplot_expr* expr, const double* x, ptrdiff_t count, double* results,
                        int16_t* status) {
    return evaluate_points(expr, x, nullptr, nullptr, 1, count, results, status);
}

int fenplot_expr_eval_xy(fenplot_expr* expr, const double* x, const double* y, ptrdiff_t count,
                         double* results, int16_t* status) {
    return evaluate_points(expr, x, y, nullptr, 2, count, results, status);
}

int fenplot_expr_eval_xyz(fenplot_expr* expr, const double* x, const double* y, const double* z,
                          ptrdiff_t count, double* results, int16_t* status) {
    return evaluate_points(expr, x, y, z, 3, count, results, status);
}

int fenplot_last_error_code(void) {
    return fenplot::core::error_code();
}

int fenplot_last_error_flag(void) {
    return fenplot::core::error_flag() ? 1 : 0;
}

size_t fenplot_last_error_message(char* buffer, size_t size) {
    std::string_view text = fenplot::core::error_text();
    // The size test also keeps size - 1 from wrapping round at 0.
    if (buffer && size > 0) {
        std::size_t n = std::min(text.size(), size - 1);
        std::memcpy(buffer, text.data(), n);
        buffer[n] = '\0';
    }
    // Gives the full length without the terminator, even if the text was cut. For "Bad argument"
    // and a size of 8, "Bad arg" and a terminator are stored and 12 is returned, so 13 bytes are
    // needed. A null buffer just asks for the length.
    return text.size();
}

void fenplot_last_error_clear(void) {
    fenplot::core::ClearError();
}

} // extern "C"
