#include "core/misuse.h"

#include "core/current_graph.h"
#include "core/debug_box.h"
#include "core/handle_registry.h"
#include "core/library_state.h"

#include <string>

namespace fenplot::core {

namespace {
// The last misuse report.
struct MisuseLog {
    std::string last_text;
    unsigned count = 0;
};
MisuseLog g_misuse;
} // namespace

void report_misuse(std::string_view text) {
    g_misuse.last_text.assign(text);
    ++g_misuse.count;
    // Without the box no message loop runs, and the graph cannot have changed.
    if (!library_state().debug_mode) return;
    const GraphToken held = token_of(current_graph());
    Debug(text);
    if (held) require_graph_unchanged(held);
    require_handles_held();
}

void require_graph_unchanged(const GraphToken& token) {
    if (!graph_unchanged(token)) throw GraphChanged{};
    require_handles_held();
}

std::string_view last_misuse_text() {
    return g_misuse.last_text;
}

unsigned misuse_count() {
    return g_misuse.count;
}

} // namespace fenplot::core
