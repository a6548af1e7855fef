/*
 * Keeps ODE objects on the library heap and advances them one Runge-Kutta-Fehlberg step per solve.
 * Setting a line marks the object for compiling, and the next solve compiles the texts against the
 * addresses of the object's own t and y. The integrator's callback takes no arguments, so the
 * object and its derivatives pass through the shared g_ode, which serves one solve at a time.
 */
#include "numerics/ode.h"

#include "core/handle_registry.h"
#include "core/last_error.h"
#include "eval/compiler.h"
#include "eval/symbol_table.h"
#include "numerics/rkf45.h"

#include <fenwin/heap.h>

#include <algorithm>
#include <new>
#include <string>

namespace fenplot::numerics {

namespace {

// The library-wide ODE state: the object being stepped and the derivatives that its
// derivative function writes for the step.
struct OdeState {
    // Stays set after a solve, until another object is solved or this one is disposed.
    OdeObject* current = nullptr;
    double derivatives[ode_max_order] = {};
};

OdeState g_ode;

std::string_view cut(std::string_view text, std::size_t capacity) {
    return text.substr(0, std::min(text.size(), capacity));
}

// y_i' for every line of the current object. One line that fails to evaluate fails the
// whole evaluation: its error is put back when a later line's evaluation cleared it.
double ode_derivatives() {
    OdeObject* ode = g_ode.current;
    if (!ode) return 0;
    bool failed = false;
    std::int16_t first_code = 0;
    // Held as a copy, because evaluating a later line may overwrite the stored message.
    std::string first_text;
    for (int i = 0; i < ode->order; ++i) {
        g_ode.derivatives[i] = eval::EvaluateExpression(ode->compiled[i].get());
        if (core::error_flag() && !failed) {
            failed = true;
            first_code = core::error_code();
            first_text = core::error_text();
        }
    }
    if (failed && !core::error_flag()) core::RecordError(first_code, first_text);
    return 0;
}

// Enters the names and compiles every line; false (error recorded) at the first failure,
// and then the lines compiled before stay.
bool compile_lines(OdeObject& ode) {
    core::ClearError();
    eval::ResetSymbols();
    // The symbols are bound to addresses inside the object, so it must stay where it is in memory
    // while its compiled lines are in use.
    if (!eval::DefineVariable(ode.variable.view(), eval::LetterCase::Exact, &ode.t)) return false;
    for (int i = 0; i < ode.order; ++i)
        if (!eval::DefineVariable(ode.names[i].view(), eval::LetterCase::Exact, &ode.y[i]))
            return false;
    eval::OwnedExpression fresh[ode_max_order];
    for (int i = 0; i < ode.order; ++i) {
        fresh[i] = eval::CompileText(ode.right_hand_sides[i]);
        if (!fresh[i]) return false;
    }
    for (int i = 0; i < ode_max_order; ++i) ode.compiled[i] = std::move(fresh[i]);
    ode.compiled_flag = true;
    return true;
}

// Maps a value index to its field, or null if there is none. With order 3, index 3 gives y[2],
// while 0 and 4 give null.
double* value_slot(OdeObject& ode, int index) {
    switch (index) {
    case ode_index_t:
        return &ode.t;
    case ode_index_h:
        return &ode.h;
    case ode_index_hmin:
        return &ode.hmin;
    default:
        return index >= 1 && index <= ode.order ? &ode.y[index - 1] : nullptr;
    }
}

} // namespace

OdeObject* NewOde(int order, std::string_view variable, double absolute_tolerance,
                  double relative_tolerance) {
    if (order < 1 || order > ode_max_order) return nullptr;
    void* block = fenwin::heap::allocate(sizeof(OdeObject));
    if (!block) {
        core::RecordHeapShortage();
        return nullptr;
    }
    // The block comes from the library heap, so the object is built in place and must be ended by
    // an explicit destructor call followed by a heap release, never by delete.
    auto* ode = new (block) OdeObject;
    ode->order = std::int16_t(order);
    ode->variable.assign(cut(variable, ode_name_capacity));
    ode->absolute_tolerance = absolute_tolerance;
    ode->relative_tolerance = relative_tolerance;
    try {
        core::register_handle(core::HandleKind::ode, ode);
    } catch (const std::bad_alloc&) {
        // Without a registry entry live_ode could not find the object, so it is undone here and
        // not handed out.
        ode->~OdeObject();
        fenwin::heap::release(block);
        core::RecordHeapShortage();
        return nullptr;
    }
    return ode;
}

void DisposeOde(OdeObject*& ode) {
    // An object that is not live (never made here, or disposed already) is left alone.
    if (!core::unregister_handle(core::HandleKind::ode, ode)) return;
    // Must happen before the memory is released, or current_ode and the derivative callback would
    // be left with a dangling pointer.
    if (g_ode.current == ode) g_ode.current = nullptr;
    ode->~OdeObject();
    fenwin::heap::release(ode);
    ode = nullptr;
}

OdeObject* live_ode(void* handle) {
    return core::live_or_null(core::HandleKind::ode, static_cast<OdeObject*>(handle));
}

bool SetOdeLine(OdeObject& ode, int line, std::string_view name, std::string_view right_hand_side) {
    if (line < 1 || line > ode.order) return false;
    ode.names[line - 1].assign(cut(name, ode_name_capacity));
    ode.right_hand_sides[line - 1].assign(right_hand_side);
    ode.compiled_flag = false;
    return true;
}

bool SetOdeValue(OdeObject& ode, int index, double value) {
    double* slot = value_slot(ode, index);
    if (!slot) return false;
    *slot = value;
    return true;
}

bool GetOdeValue(const OdeObject& ode, int index, double& value) {
    // The cast only lets both accessors share value_slot; the slot is read here and not written.
    double* slot = value_slot(const_cast<OdeObject&>(ode), index);
    if (!slot) return false;
    value = *slot;
    return true;
}

std::int16_t SolveOde(OdeObject& ode) {
    // Lines that are already compiled are reused, so repeated solves skip the symbol setup and the
    // compiling.
    if (!ode.compiled_flag && !compile_lines(ode)) return core::error_code();
    // Has to be set before rkf runs, since ode_derivatives does nothing while it is null.
    g_ode.current = &ode;
    std::int16_t counter = 5;
    bool made = false;
    rkf(ode.order, ode.absolute_tolerance, ode.relative_tolerance, ode.t, ode.h, ode.hmin,
        ode_derivatives, ode.y, g_ode.derivatives, counter, made);
    return made ? 0 : ode_no_step_code;
}

OdeObject* current_ode() {
    return g_ode.current;
}

} // namespace fenplot::numerics
