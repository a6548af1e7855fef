/*
 * Applies the window half of a graph first and resets its settings second, since the reset reads
 * font metrics and the style block from that half.
 */
#include "grap/graph_setup.h"

#include "core/current_graph.h"
#include "grap/graph_defaults.h"
#include "grap/scales.h"
#include "window/graph_window.h"
#include "window/style.h"

namespace fenplot::grap {

namespace {

// Picks the no-argument overload for the opening steps.
void reset_defaults_only() {
    reset_graph_defaults();
}

} // namespace

core::GraphRecord* open_graph(FwWindow parent, int x, int y, int width, int height,
                              std::uint16_t flags) {
    window::OpeningSteps steps;
    steps.reset_defaults = reset_defaults_only;
    steps.first_scales = SetScales;
    return window::open_graph_window(parent, x, y, width, height, flags, steps);
}

void set_color_style(int style_number) {
    if (!core::current_graph()) return;
    window::apply_style_block(window::style_block(style_number));
    reset_graph_defaults();
}

void restore_defaults() {
    core::GraphRecord* graph = core::current_graph();
    if (!graph) return;
    // Copied so that the block handed on is not part of the record being restyled.
    core::StyleBlock block = graph->style;
    window::apply_style_block(block);
    reset_graph_defaults();
}

} // namespace fenplot::grap
