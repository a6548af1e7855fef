#pragma once

// The library-wide state of the frame, one copy per loaded library, shared by every
// caller. The current graph (core/current_graph.h) and the last-error state
// (core/last_error.h) live beside it.

#include <fenwin/color.h>

#include <array>
#include <cstdint>

namespace fenplot::core {

struct LibraryState {
    bool debug_mode = true;                          // DEBUG shows its box
    std::array<fenwin::Color, 16> standard_colors{}; // made at start-up
    std::uint16_t low_memory_threshold = 8192;       // bytes, for VZLOWMEMORY
    bool creation_border = false;                    // set only while VZOPENGRAPH makes a window
};

LibraryState& library_state();

// Whether less than the low-memory threshold of heap is available (VZLOWMEMORY).
bool is_low_memory();

} // namespace fenplot::core
