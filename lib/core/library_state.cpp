/*
 * Holds the shared state object and tests free heap against its threshold.
 */
#include "core/library_state.h"

#include <fenwin/heap.h>

namespace fenplot::core {

namespace {
LibraryState g_library_state;
} // namespace

LibraryState& library_state() {
    return g_library_state;
}

bool is_low_memory() {
    // At the default threshold, exactly 8192 free bytes is not low.
    return fenwin::heap::free_memory() < g_library_state.low_memory_threshold;
}

} // namespace fenplot::core
