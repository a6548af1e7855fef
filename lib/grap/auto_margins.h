#pragma once

// Automatic margins: room for the axis numbers and titles, measured in the fonts of their
// label settings. Overwrites the four margin settings of the graph.

#include "core/grap_settings.h"

namespace fenplot::core {
struct GraphRecord;
}

namespace fenplot::grap {

// The graph must be the current graph: the fonts are selected on it and put back.
// `scale` holds the new axis ends and crossing (the margins depend on where the axes stand).
void compute_automatic_margins(core::GraphRecord& graph, const ScaleState& scale);

} // namespace fenplot::grap
