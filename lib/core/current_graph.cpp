/*
 * Holds the one process-wide pointer to the current graph and manages the lifetime of graph
 * records. Creating a record allocates, constructs and registers it but does not make it current;
 * callers do that separately. Disposing undoes these steps in reverse.
 */
#include "core/current_graph.h"

#include "core/graph_record.h"
#include "core/graph_registry.h"
#include "core/last_error.h"

#include <fenwin/heap.h>

#include <new>

namespace fenplot::core {

namespace {
GraphRecord* g_current_graph = nullptr;
} // namespace

GraphRecord* current_graph() {
    return g_current_graph;
}

void set_current_graph(GraphRecord* graph) {
    g_current_graph = graph;
}

GraphRecord* GraphRecord::create() {
    void* block = fenwin::heap::allocate(sizeof(GraphRecord));
    if (!block) {
        RecordHeapShortage();
        return nullptr;
    }
    try {
        GraphRecord* record = new (block) GraphRecord();
        register_graph(*record);
        return record;
    } catch (...) {
        fenwin::heap::release(block);
        RecordHeapShortage();
        return nullptr;
    }
}

void GraphRecord::dispose(GraphRecord* record) {
    if (!record) return;
    // Cleared before the memory goes, so current_graph() cannot return a freed record.
    if (g_current_graph == record) g_current_graph = nullptr;
    unregister_graph(*record);
    record->~GraphRecord();
    fenwin::heap::release(record);
}

} // namespace fenplot::core
