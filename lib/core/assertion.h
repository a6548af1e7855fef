#pragma once

// Our own invariants in code: FENPLOT_ASSERT(condition) states what must hold where the
// library's own code guarantees it (a working buffer of the right size, a range already
// checked by the caller inside the library). Never for what a caller of an export passes
// in: that is checked and answered with the export's error code.
//
// Active in builds without NDEBUG (the Debug and ASan builds the tests run in CI); a failed
// assertion prints the condition and where it is, then aborts. In release builds the
// condition is not evaluated.

namespace fenplot::core {

[[noreturn]] void assertion_failed(const char* condition, const char* file, int line,
                                   const char* function);

} // namespace fenplot::core

#ifdef NDEBUG
// sizeof names the operands (no unused-variable warnings) without evaluating them.
#define FENPLOT_ASSERT(condition) static_cast<void>(sizeof(static_cast<bool>(condition)))
#else
#define FENPLOT_ASSERT(condition)                                                                  \
    ((condition) ? static_cast<void>(0)                                                            \
                 : ::fenplot::core::assertion_failed(#condition, __FILE__, __LINE__, __func__))
#endif
