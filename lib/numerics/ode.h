#pragma once

// ODE objects: a system of up to 8 equations y_i' = f_i(t, y) whose right-hand sides are
// expression texts in the names of the independent variable and of the unknowns. Each solve
// makes one adaptive Runge-Kutta-Fehlberg step (rkf45.h) and leaves t, the next step h and
// the unknowns in the object.

#include "core/pstring.h"
#include "eval/compiler.h"

#include <cstdint>
#include <string_view>

namespace fenplot::numerics {

constexpr int ode_max_order = 8;
// Names are kept with up to 9 characters (entered as symbols they are cut to 8).
constexpr std::size_t ode_name_capacity = 9;
// Code of a solve that made no step.
constexpr std::int16_t ode_no_step_code = 22010;

// Value indices of the object's numbers besides the unknowns 1 to n.
constexpr int ode_index_t = -1;
constexpr int ode_index_h = -2;
constexpr int ode_index_hmin = -3;

struct OdeObject {
    std::int16_t order = 0;
    core::PString variable;
    core::PString names[ode_max_order];
    double absolute_tolerance = 0;
    double relative_tolerance = 0;
    core::PString right_hand_sides[ode_max_order];
    // Whether compiled[] matches the current lines; cleared by every set_line.
    bool compiled_flag = false;
    eval::OwnedExpression compiled[ode_max_order];
    double t = 0;
    double h = 0.0001;
    double hmin = 0;
    double y[ode_max_order] = {};
};

// A new object on the library heap; null for an order outside 1 to 8, or (heap shortage
// recorded) without room.
OdeObject* NewOde(int order, std::string_view variable, double absolute_tolerance,
                  double relative_tolerance);
// Frees the compiled right-hand sides and the object, and sets the variable to null; null,
// or an object that is not live (core/handle_registry.h), does nothing.
void DisposeOde(OdeObject*& ode);
// The live object behind a caller's handle, or null for one never handed out or disposed.
OdeObject* live_ode(void* handle);

// Line i (1 to order): the unknown's name (cut to 9 characters) and its right-hand side (cut
// to 255); clears the compiled flag. False, and nothing changed, for a line out of range.
bool SetOdeLine(OdeObject& ode, int line, std::string_view name, std::string_view right_hand_side);
// The value of index -1 (t), -2 (h), -3 (hmin) or 1 to order (the unknowns). False, and
// nothing changed, for any other index. Setting values keeps the compiled lines, which read
// t and the unknowns through references.
bool SetOdeValue(OdeObject& ode, int index, double value);
bool GetOdeValue(const OdeObject& ode, int index, double& value);

// Compiles the lines when they changed (a compile error returns its code and keeps the lines
// compiled before), then makes one step: 0 when a step was made, 22010 when none was (the
// reason is in the last-error state: 20912 for hmin = 0, 20901 for a right-hand side that
// could not be evaluated, none when the step would have needed |h| < hmin).
std::int16_t SolveOde(OdeObject& ode);

// The object being stepped, if any (forgotten when it is disposed).
OdeObject* current_ode();

} // namespace fenplot::numerics
