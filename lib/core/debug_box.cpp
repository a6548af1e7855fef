#include "core/debug_box.h"

#include "core/current_graph.h"
#include "core/graph_registry.h"
#include "core/library_state.h"
#include "core/pstring.h"

#include <fenwin/window.h>

#include <cstdlib>
#include <string>

namespace fenplot::core {

void Debug(std::string_view message) {
    if (!library_state().debug_mode) return;
    // The message is the caller's: keep our own copy while the box runs its message loop.
    std::string text(PString::from(message).view());
    // The box runs a message loop: repaints may notify parents, whose handlers may call
    // exports on other graphs. The caller goes on with its own graph afterwards, if that
    // still exists (core/misuse.h says whether it may go on at all).
    const GraphToken held = token_of(current_graph());
    int answer =
        fenwin::MessageBox(nullptr, text, debug_caption, fenwin::MB_YESNO | fenwin::MB_ICONSTOP);
    if (held) set_current_graph(graph_exists(held) ? held.record : nullptr);
    if (answer == fenwin::IDNO) std::exit(255); // runs the library's exit procedure
}

void set_debug_mode(bool on) {
    library_state().debug_mode = on;
}

} // namespace fenplot::core
