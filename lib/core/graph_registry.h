#pragma once

// Which graph records exist, and whether an export has used one since a given moment.
// An export that runs a message loop while it works on a graph (the debug box, a dialog)
// takes a token of the graph first and asks afterwards whether it may go on: the parent's
// handlers may have closed the graph, closed it and opened another one at the same address,
// or changed it through other exports while the loop ran.

#include <cstdint>

namespace fenplot::core {

struct GraphRecord;

// A graph as it was when the token was taken. Empty (no record) for no graph.
struct GraphToken {
    GraphRecord* record = nullptr;
    std::uint64_t serial = 0;     // which graph: never given to two records
    std::uint64_t generation = 0; // how often exports had used it
    explicit operator bool() const { return record != nullptr; }
};

GraphToken token_of(GraphRecord* graph);

// The record still exists and is the graph of the token.
bool graph_exists(const GraphToken& token);
// ... and no export has used it since the token was taken.
bool graph_unchanged(const GraphToken& token);
// The live record at `address`, or null when no live graph is there (never handed out, or
// closed): what exports check a caller's graph handle with before they touch it.
GraphRecord* live_graph(const void* address);

// Some live record (the newest), or null when no graph is open: for closing them all.
GraphRecord* any_live_graph();

// Every export that acts on a graph marks it used at its start (exports/guard.h).
void mark_graph_used(GraphRecord& graph);

// Kept by GraphRecord::create and dispose.
void register_graph(GraphRecord& graph);
void unregister_graph(GraphRecord& graph);

} // namespace fenplot::core
