#include "core/last_error.h"

#include <atomic>

namespace fenplot::core {

namespace {
// The last-error state of the library, one per thread: the library runs on one thread,
// and evaluations of separate expression handles that other threads may run at the same
// time (fenplot_eval.h) keep their errors apart.
struct ThreadState {
    LastError last;
    bool counted = false; // counted in g_unclear_threads
};
thread_local ThreadState g_state;

// How many threads' states may be other than clear (a thread that ends with an error
// recorded stays counted). While none is, clearing has nothing to do and does not touch
// the thread's state at all, so that a call that succeeds writes nothing.
std::atomic<int> g_unclear_threads{0};
} // namespace

void RecordError(std::int16_t code, std::string_view text) {
    ThreadState& state = g_state;
    if (!state.counted) {
        state.counted = true;
        g_unclear_threads.fetch_add(1, std::memory_order_relaxed);
    }
    state.last.flag = true;
    state.last.code = code;
    state.last.message.assign(text);
}

void ClearError() {
    // A thread whose own state is not clear is counted, and sees its own count.
    if (g_unclear_threads.load(std::memory_order_relaxed) == 0) return;
    ThreadState& state = g_state;
    if (!state.counted) return;
    state.last = LastError{};
    state.counted = false;
    g_unclear_threads.fetch_sub(1, std::memory_order_relaxed);
}

void ClearErrorFlag() {
    if (g_unclear_threads.load(std::memory_order_relaxed) == 0) return;
    g_state.last.flag = false;
}

bool error_flag() {
    return g_state.last.flag;
}

std::int16_t error_code() {
    return g_state.last.code;
}

std::string_view error_text() {
    return g_state.last.message.view();
}

void RecordHeapShortage() {
    RecordError(heap_shortage_code, heap_shortage_text);
}

} // namespace fenplot::core
