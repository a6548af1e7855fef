#pragma once

// The graph window: its class, its window procedure, opening and closing graphs, and the
// small operations on the window itself.

#include <fenwin/window_handles.h>

namespace fenplot::window {

// Class name and caption of graph windows.
constexpr const char* graph_class_name = "VzWindow";
constexpr const char* graph_caption = "Vizbench Generic";

// Registers the graph window class in the library's module (once); false on failure.
bool register_graph_window_class();

} // namespace fenplot::window

namespace fenplot::core {

// The library's own module: it holds the graph window class and the library's resources
// (the icon "SKORP", the cursor "VzHand" and the unused "VZARROW" and "VZGHOST").
FwModule library_module();

} // namespace fenplot::core
