#pragma once

// The operations that set up both halves of a graph, its window and drawing state and its
// user-coordinate settings; each is the one place that orders the two.

#include "core/graph_record.h"

#include <fenwin/window_handles.h>

#include <cstdint>

namespace fenplot::grap {

// Opens a graph window (window/graph_window.h) with its user-coordinate defaults reset
// before it is shown and its first scales once it is cleared; the new graph becomes
// current. Null when the window, its surfaces or memory could not be had.
core::GraphRecord* open_graph(FwWindow parent, int x, int y, int width, int height,
                              std::uint16_t flags);

// Builds and applies colour style n, then runs the graph defaults reset (VZSKORPSTYLE).
void set_color_style(int style_number);

// Applies the graph's own style block again and runs the graph defaults reset
// (VZDEFAULTS).
void restore_defaults();

} // namespace fenplot::grap
