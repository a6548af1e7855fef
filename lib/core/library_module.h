#pragma once

// The library's own module: it holds the graph window class and the library's resources
// (the icon "SKORP", the cursor "VzHand" and the unused "VZARROW" and "VZGHOST").

#include <fenwin/window_handles.h>

namespace fenplot::core {

// Found or made, with the resources added, on first use.
FwModule library_module();

} // namespace fenplot::core
