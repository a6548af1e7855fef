#include "core/assertion.h"

#include <cstdio>
#include <cstdlib>

namespace fenplot::core {

void assertion_failed(const char* condition, std::source_location where) {
    std::fprintf(stderr, "fenplot: assertion failed: %s\n  at %s:%u in %s\n", condition,
                 where.file_name(), unsigned(where.line()), where.function_name());
    std::abort();
}

} // namespace fenplot::core
