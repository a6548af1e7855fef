#include "core/last_error.h"

namespace fenplot::core {

namespace {
// The last-error state of the library, one per thread: the library runs on one thread,
// and evaluations of separate expression handles that other threads may run at the same
// time (fenplot_eval.h) keep their errors apart.
thread_local LastError g_last_error;
} // namespace

void RecordError(std::int16_t code, std::string_view text) {
    g_last_error.flag = true;
    g_last_error.code = code;
    g_last_error.message.assign(text);
}

void ClearError() {
    g_last_error = LastError{};
}

void ClearErrorFlag() {
    g_last_error.flag = false;
}

bool error_flag() {
    return g_last_error.flag;
}

std::int16_t error_code() {
    return g_last_error.code;
}

std::string_view error_text() {
    return g_last_error.message.view();
}

void RecordHeapShortage() {
    RecordError(heap_shortage_code, heap_shortage_text);
}

} // namespace fenplot::core
