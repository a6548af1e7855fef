/*
 * Ends the program on a broken invariant; the report goes to stderr first, because abort never
 * returns.
 */
#include "core/assertion.h"

#include <cstdio>
#include <cstdlib>

namespace fenplot::core {

void assertion_failed(const char* condition, const char* file, int line, const char* function) {
    std::fprintf(stderr, "fenplot: assertion failed: %s\n  at %s:%d in %s\n", condition, file, line,
                 function);
    std::abort();
}

} // namespace fenplot::core
