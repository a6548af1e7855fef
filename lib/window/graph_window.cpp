#include "window/graph_window.h"

namespace fenplot::window {

bool register_graph_window_class() {
    // FIXME: registers nothing until the window manager is linked in.
    return true;
}

} // namespace fenplot::window

namespace fenplot::core {

FwModule library_module() {
    return nullptr;
}

} // namespace fenplot::core
