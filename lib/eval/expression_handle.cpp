#include "eval/expression_handle.h"

#include "core/last_error.h"
#include "eval/block_evaluator.h"
#include "eval/compiled_expression.h"
#include "eval/compiler.h"
#include "eval/expression.h"
#include "eval/symbol_table.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

namespace fenplot::eval {

namespace {

// The handles callers hold. A number is (generation << 32) | (slot + 1); a slot's
// generation grows each time it is freed, so an old number never names its successor.
struct HandleTable {
    struct Slot {
        std::unique_ptr<ExpressionHandle> handle;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> slots;
    std::vector<std::size_t> free_slots;
};
HandleTable g_handles;

std::uintptr_t number_of(std::size_t slot) {
    return (std::uintptr_t(g_handles.slots[slot].generation) << 32) | std::uintptr_t(slot + 1);
}

} // namespace

std::uintptr_t compile_handle(const ParameterList* parameters, const char* text, const char* x_name,
                              const char* y_name, const char* z_name) {
    core::ClearError();
    auto handle = std::make_unique<ExpressionHandle>();
    const VariableTargets targets = {&handle->x, &handle->y, &handle->z};
    handle->compiled = CompileForTargets(parameters, text, x_name, y_name, z_name, targets);
    // The symbols named the handle's variables; none of them may outlive this call.
    ResetSymbols();
    if (!handle->compiled) return 0;
    std::size_t slot;
    if (!g_handles.free_slots.empty()) {
        slot = g_handles.free_slots.back();
        g_handles.free_slots.pop_back();
    } else {
        // On a heap shortage the handle frees its expression as the exception leaves.
        g_handles.slots.emplace_back();
        g_handles.free_slots.reserve(g_handles.slots.size());
        slot = g_handles.slots.size() - 1;
    }
    g_handles.slots[slot].handle = std::move(handle);
    return number_of(slot);
}

ExpressionHandle* find_handle(std::uintptr_t number) {
    std::size_t slot = std::size_t(number & 0xFFFFFFFFu);
    if (slot == 0 || slot > g_handles.slots.size()) return nullptr;
    HandleTable::Slot& entry = g_handles.slots[slot - 1];
    if (!entry.handle || std::uintptr_t(entry.generation) != (number >> 32)) return nullptr;
    return entry.handle.get();
}

bool release_handle(std::uintptr_t number) {
    if (!find_handle(number)) return false;
    std::size_t slot = std::size_t(number & 0xFFFFFFFFu) - 1;
    HandleTable::Slot& entry = g_handles.slots[slot];
    entry.handle.reset();
    // A slot whose generations ran out is retired rather than reused.
    if (++entry.generation != 0) g_handles.free_slots.push_back(slot); // room reserved
    return true;
}

void release_all_handles() {
    g_handles = HandleTable{};
}

std::int16_t evaluate_handle(ExpressionHandle& handle, double x, double y, double z,
                             double* result) {
    // EvaluateExpression's steps, touching the last-error state only for an error (a
    // handle always holds a compiled expression).
    core::ClearError();
    handle.x = x;
    handle.y = y;
    handle.z = z;
    int error = -1;
    double value = 0;
    try {
        value = evaluate_program(*handle.compiled, error);
    } catch (const std::bad_alloc&) {
        core::RecordHeapShortage();
        *result = 0;
        return core::heap_shortage_code;
    }
    if (error >= 0) [[unlikely]] {
        ReportExpressionError(error);
        *result = 0;
        return core::error_code();
    }
    *result = value;
    return 0;
}

std::int16_t evaluate_handle_points(ExpressionHandle& handle, const double* x, const double* y,
                                    const double* z, std::size_t count, double* results,
                                    std::int16_t* status) {
    core::ClearError();
    BlockVariable variables[3];
    std::size_t listed = 0;
    double* references[] = {&handle.x, &handle.y, &handle.z};
    const double* values[] = {x, y, z};
    for (int i = 0; i < 3; ++i) {
        *references[i] = 0;
        if (values[i]) variables[listed++] = {references[i], values[i]};
    }
    // Without a status array the codes of a piece at a time go to a buffer of our own.
    constexpr std::size_t piece = 16 * block_lanes;
    std::int16_t buffer[piece];
    std::int16_t first_code = 0;
    for (std::size_t done = 0; done < count;) {
        std::size_t n = status ? count : std::min(piece, count - done);
        std::int16_t* codes = status ? status + done : buffer;
        BlockVariable shifted[3];
        for (std::size_t i = 0; i < listed; ++i)
            shifted[i] = {variables[i].reference, variables[i].values + done};
        std::size_t failed =
            evaluate_block(*handle.compiled, {shifted, listed}, n, results + done, codes);
        if (failed > 0 && first_code == 0) {
            first_code = *std::find_if(codes, codes + n, [](std::int16_t c) { return c != 0; });
            record_block_codes(&first_code, 1);
        }
        done += n;
    }
    return first_code;
}

} // namespace fenplot::eval
