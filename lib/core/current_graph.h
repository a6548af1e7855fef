#pragma once

// The current graph: the graph that every internal operation acts on. Each export that
// takes a graph handle stores it here first, and the graph window procedure stores its own
// graph on every message, so it must be set afresh at the start of every export.

namespace fenplot::core {

struct GraphRecord;

GraphRecord* current_graph();
void set_current_graph(GraphRecord* graph);

} // namespace fenplot::core
