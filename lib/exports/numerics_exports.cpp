// Exports of the numerical methods: root finder, minimiser and integrator (on a caller's
// function and on an expression text), the ODE step and ODE objects, and the Fourier
// transform. The routines on caller functions report through the last-error state; the
// expression forms and VZODESOLVE return the code.

#include "core/last_error.h"
#include "exports/guard.h"
#include "numerics/fft.h"
#include "numerics/fmin.h"
#include "numerics/numerics_byvar.h"
#include "numerics/ode.h"
#include "numerics/rkf45.h"
#include "numerics/romberg.h"
#include "numerics/zeroin.h"

#include <fenplot.h>

#include <cstring>
#include <string_view>

using fenplot::exports::guarded;
using fenplot::numerics::OdeObject;

namespace {

// The live object behind a handle; null (refused like NULL) for a handle never handed out
// or disposed.
OdeObject* ode_of(VZODE handle) {
    return fenplot::numerics::live_ode(handle);
}

// A caller's text, read no further than the first `limit` characters; NULL reads as empty.
std::string_view text_of(const char* text, std::size_t limit) {
    // strnlen stops at the limit, so a text with no terminator among its first `limit` characters
    // is not read past them, and a longer one is cut: with a limit of 4, "speed" gives "spee".
    return text ? std::string_view(text, strnlen(text, limit)) : std::string_view();
}

} // namespace

extern "C" {

// An exception gives 0.0, which can also be a true root, so a caller has to tell the two apart by
// the last-error state and not by the result. The same holds for FMIN and ROMB.
double ZEROIN(double ax, double bx, double tol, VZREALFUNC f) {
    return guarded(0.0, [&] { return fenplot::numerics::zeroin(ax, bx, tol, f); });
}

double FMIN(double ax, double bx, double tol, VZREALFUNC f) {
    return guarded(0.0, [&] { return fenplot::numerics::find_minimum(ax, bx, tol, f); });
}

double ROMB(double a, double b, int16_t n, VZREALFUNC f, double* error_estimate) {
    return guarded(0.0, [&] { return fenplot::numerics::romberg(a, b, n, f, error_estimate); });
}

// The root goes out through the pointer and the return value carries only the code. The cast on
// the failure value fixes the guard's result type at int16_t. The minimiser and integrator forms
// below work the same way.
int16_t VZFINDROOTBYVAR(double ax, double bx, double tol, const char* expression,
                        const char* variable, double* root) {
    return guarded(int16_t(fenplot::core::internal_failure_code), [&] {
        return fenplot::numerics::FindRootByVariable(ax, bx, tol, expression, variable, root);
    });
}

int16_t VZFINDMINBYVAR(double ax, double bx, double tol, const char* expression,
                       const char* variable, double* abscissa) {
    return guarded(int16_t(fenplot::core::internal_failure_code), [&] {
        return fenplot::numerics::FindMinimumByVariable(ax, bx, tol, expression, variable,
                                                        abscissa);
    });
}

int16_t VZINTEGRATEBYVAR(double a, double b, int16_t n, const char* expression,
                         const char* variable, double* integral, double* error_estimate) {
    return guarded(int16_t(fenplot::core::internal_failure_code), [&] {
        return fenplot::numerics::IntegrateByVariable(a, b, n, expression, variable, integral,
                                                      error_estimate);
    });
}

void RKF(int16_t n, double absolute_tolerance, double relative_tolerance, double* t, double* h,
         double hmin, VZREALFUNC0 derivatives, double* y, double* dy, int16_t* counter,
         uint16_t* made) {
    // Cleared before the pointer check, so that a refused call or an exception from the step
    // leaves 0, no step made, wherever `made` itself was given.
    if (made) *made = 0;
    if (!t || !h || !y || !dy || !counter || !made) return;
    guarded([&] {
        // rkf reports through a bool, which becomes the export's 16-bit 1 or 0 only after rkf has
        // returned.
        bool step_made = false;
        fenplot::numerics::rkf(n, absolute_tolerance, relative_tolerance, *t, *h, hmin, derivatives,
                               y, dy, *counter, step_made);
        *made = step_made ? 1 : 0;
    });
}

VZODE VZNEWODE(int16_t order, const char* variable, double absolute_tolerance,
               double relative_tolerance) {
    return guarded(VZODE(nullptr), [&] {
        // The handle is the object's own address; later calls pass it through ode_of before using
        // it.
        return reinterpret_cast<VZODE>(fenplot::numerics::NewOde(
            order, text_of(variable, fenplot::numerics::ode_name_capacity), absolute_tolerance,
            relative_tolerance));
    });
}

void VZDISPOSEODE(VZODE ode) {
    guarded([&] {
        // There is no early return here as in the other ODE exports: a NULL or disposed handle
        // reaches DisposeOde as a null object.
        OdeObject* object = ode_of(ode);
        fenplot::numerics::DisposeOde(object);
    });
}

int16_t VZSETODELINE(VZODE ode, int16_t line, const char* name, const char* right_hand_side) {
    // A dead handle and an exception both give 0; for the exception the guard also leaves a
    // last-error record.
    OdeObject* object = ode_of(ode);
    if (!object) return 0;
    return guarded(int16_t(0), [&] {
        return int16_t(fenplot::numerics::SetOdeLine(
            *object, line, text_of(name, fenplot::numerics::ode_name_capacity),
            text_of(right_hand_side, fenplot::core::PString::capacity)));
    });
}

void VZSETODEVALUE(VZODE ode, int16_t index, double value) {
    OdeObject* object = ode_of(ode);
    if (!object) return;
    guarded([&] { fenplot::numerics::SetOdeValue(*object, index, value); });
}

void VZGETODEVALUEBYVAR(VZODE ode, int16_t index, double* value) {
    OdeObject* object = ode_of(ode);
    // After a refusal *value keeps what the caller had in it.
    if (!object || !value) return;
    guarded([&] { fenplot::numerics::GetOdeValue(*object, index, *value); });
}

int16_t VZODESOLVE(VZODE ode) {
    OdeObject* object = ode_of(ode);
    // A dead handle has a code of its own here, while an exception from the solver gives
    // internal_failure_code.
    if (!object) return fenplot::numerics::ode_no_step_code;
    return guarded(int16_t(fenplot::core::internal_failure_code),
                   [&] { return fenplot::numerics::SolveOde(*object); });
}

void FFT(double* data, int16_t m, double direction) {
    guarded([&] { fenplot::numerics::fft(data, m, direction); });
}

} // extern "C"
