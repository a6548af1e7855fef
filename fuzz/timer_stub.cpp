// The fuzz targets run without the platform layer: a fixed time of day seeds the random
// generator, so every run of an input takes the same path.

#include "core/utility.h"

namespace fenplot::core {

std::int32_t timer_hundredths() {
    return 0;
}

} // namespace fenplot::core
