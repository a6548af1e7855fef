/*
 * Pins the library's version number at compile time.
 */
#include "core/version.h"

namespace fenplot::core {
// Changing library_version alone stops the build; change both together.
static_assert(library_version == 130);
} // namespace fenplot::core
