#include "core/graph_registry.h"

#include "core/graph_record.h"

namespace fenplot::core {

namespace {

// The records that exist, linked through the records themselves (nothing to allocate, and
// nothing to tear down at exit). A token's record is found here before it is read, so a
// freed record is never touched; the serial tells a new record at the same address apart.
GraphRecord* g_first_live = nullptr;
std::uint64_t g_last_serial = 0;

} // namespace

GraphToken token_of(GraphRecord* graph) {
    if (!graph) return {};
    return GraphToken{graph, graph->serial, graph->generation};
}

bool graph_exists(const GraphToken& token) {
    for (const GraphRecord* graph = g_first_live; graph; graph = graph->next_live)
        if (graph == token.record) return graph->serial == token.serial;
    return false;
}

GraphRecord* live_graph(const void* address) {
    if (!address) return nullptr;
    for (GraphRecord* graph = g_first_live; graph; graph = graph->next_live)
        if (graph == address) return graph;
    return nullptr;
}

GraphRecord* any_live_graph() {
    return g_first_live;
}

bool graph_unchanged(const GraphToken& token) {
    return graph_exists(token) && token.record->generation == token.generation;
}

void mark_graph_used(GraphRecord& graph) {
    ++graph.generation;
}

void register_graph(GraphRecord& graph) {
    graph.serial = ++g_last_serial;
    graph.next_live = g_first_live;
    g_first_live = &graph;
}

void unregister_graph(GraphRecord& graph) {
    for (GraphRecord** link = &g_first_live; *link; link = &(*link)->next_live)
        if (*link == &graph) {
            *link = graph.next_live;
            break;
        }
    graph.next_live = nullptr;
}

} // namespace fenplot::core
