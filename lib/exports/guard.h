#pragma once

// The guard every export body runs in: nothing is thrown across the C boundary. An
// exception from inside is recorded in the last-error state (heap shortage for bad_alloc)
// and the export returns its documented failure value.

#include "core/current_graph.h"
#include "core/escaped_exception.h"
#include "core/graph_record.h"
#include "core/graph_registry.h"
#include "core/last_error.h"
#include "core/misuse.h"

#include <fenplot.h>

#include <type_traits>
#include <utility>

namespace fenplot::exports {

// Runs body(); on an exception records it and returns `failure`.
template <typename Result, typename Body>
Result guarded(Result failure, Body&& body) noexcept {
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        core::record_escaped_exception();
        return failure;
    }
}

// The same for exports without a result.
template <typename Body>
void guarded(Body&& body) noexcept {
    try {
        std::forward<Body>(body)();
    } catch (...) {
        core::record_escaped_exception();
    }
}

// The live graph record behind a handle, and back. A handle the library did not hand out,
// or a closed graph's, gives null: such a handle is refused like NULL.
inline core::GraphRecord* record_of(VZGRAPH graph) {
    return core::live_graph(graph);
}
inline VZGRAPH handle_of(core::GraphRecord* record) {
    return reinterpret_cast<VZGRAPH>(record);
}

// The export pattern for exports that take a graph: a NULL or dead graph returns `failure`
// at once;
// otherwise the graph becomes current, is marked used (core/graph_registry.h) and
// body(record) runs in the guard.
template <typename Result, typename Body>
Result on_graph(VZGRAPH graph, Result failure, Body&& body) noexcept {
    core::GraphRecord* live = record_of(graph);
    if (!live) return failure;
    return guarded(failure, [&]() -> Result {
        core::GraphRecord& record = *live;
        core::set_current_graph(&record);
        core::mark_graph_used(record);
        return std::forward<Body>(body)(record);
    });
}

template <typename Body>
void on_graph(VZGRAPH graph, Body&& body) noexcept {
    core::GraphRecord* live = record_of(graph);
    if (!live) return;
    guarded([&] {
        core::GraphRecord& record = *live;
        core::set_current_graph(&record);
        core::mark_graph_used(record);
        std::forward<Body>(body)(record);
    });
}

} // namespace fenplot::exports
