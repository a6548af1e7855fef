#pragma once

// The one way library code reports misuse that it detects (an unknown index or type, a
// degenerate range): the debug box, where the user may stop the program.
//
// The box runs a message loop, so the parent's handlers may close, resize, restyle or
// replace the graph the export works on before the box returns. report_misuse checks
// afterwards that the current graph still exists, is the same graph and that no export
// used it meanwhile; when not, it throws GraphChanged, which the export guard
// (exports/guard.h) and the graph window procedure catch: the export stops there, writes
// nothing more and returns its failure value. Code between the report and its export
// needs no check of its own, but its destructors must not touch the graph.

#include "core/graph_registry.h"

#include <string_view>

namespace fenplot::core {

// Not a std::exception: nothing on the way to the guard may take it for a failure to record.
struct GraphChanged {};

// Shows the text in the debug box (while debug mode is on); throws GraphChanged when the
// current graph did not come through the box's message loop unchanged.
void report_misuse(std::string_view text);

// Throws GraphChanged unless the graph of the token exists and no export used it since the
// token was taken, and no array a running plot reads was disposed (core/handle_registry.h):
// for other places that let the caller run code while a graph is held. report_misuse checks
// the same after its box.
void require_graph_unchanged(const GraphToken& token);

// The last text reported and how many reports there were, so that tests can see a report
// even while debug mode keeps the box from showing.
std::string_view last_misuse_text();
unsigned misuse_count();

} // namespace fenplot::core
