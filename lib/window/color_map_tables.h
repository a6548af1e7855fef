#pragma once

// The built-in colour tables, 256 entries each as 0xRRGGBB from the low end to the high end.

#include <array>
#include <cstdint>

namespace fenplot::window {

extern const std::array<std::uint32_t, 256> viridis_table;
extern const std::array<std::uint32_t, 256> magma_table;
extern const std::array<std::uint32_t, 256> inferno_table;
extern const std::array<std::uint32_t, 256> plasma_table;
extern const std::array<std::uint32_t, 256> cividis_table;
extern const std::array<std::uint32_t, 256> coolwarm_table;

} // namespace fenplot::window
