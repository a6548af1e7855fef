#pragma once

// The array handle at the C boundary is the address of the array's header. The exports
// turn handles into arrays here, refusing one the library never handed out or has freed.

#include "arrays/real_array.h"
#include "core/handle_registry.h"

#include <fenplot.h>

namespace fenplot::exports {

// The live array behind a handle; null for a handle that was never handed out or was
// disposed, so that such a handle is refused like NULL.
inline arrays::RealArray* array_of(VZARRAY handle) {
    return core::live_or_null(core::HandleKind::array,
                              reinterpret_cast<arrays::RealArray*>(handle));
}
inline VZARRAY handle_of(arrays::RealArray* array) {
    return reinterpret_cast<VZARRAY>(array);
}

} // namespace fenplot::exports
