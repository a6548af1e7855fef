#pragma once

// Misuse that VzGrap detects goes through the library's one reporting call (core/misuse.h),
// which stops the export when the graph changed while the debug box was open.

#include "core/misuse.h"

namespace fenplot::grap {

using core::last_misuse_text;
using core::misuse_count;
using core::report_misuse;

} // namespace fenplot::grap
