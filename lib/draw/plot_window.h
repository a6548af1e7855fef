#pragma once

// The plot window (fenplot_window.h): a graph window to work in. Per graph, switched on by
// the caller: the status line with the mouse position in user coordinates, saving through
// a file dialog, closing keys, Escape to interrupt a plot, smooth rendering from the
// recording, a layout that follows the parent, and, with a redraw function, zoom, pan,
// zoom box, rotation and the first view again. It hooks into the graph window
// (window/graph_window.h) after the window's own work, so the parent's notifications stay
// as they are.

#include "core/graph_record.h"

#include <fenplot_window.h>

#include <cstddef>
#include <string>

namespace fenplot::draw {

// Each acts on `graph`; the ones that draw make it current first.
bool enable_plot_window(core::GraphRecord& graph, bool on); // returns whether it was on
void set_redraw(core::GraphRecord& graph, fenplot_redraw_function redraw, void* user);
bool has_redraw(const core::GraphRecord& graph);
fenplot_view current_view(const core::GraphRecord& graph);
// False when the graph has no redraw function.
bool show_view(core::GraphRecord& graph, const fenplot_view& view);
bool reset_view(core::GraphRecord& graph);
bool redraw_view(core::GraphRecord& graph);
bool set_smooth(core::GraphRecord& graph, bool on);            // returns whether it was on
void set_device_scale(core::GraphRecord& graph, double scale); // 0: the display's
double device_scale(const core::GraphRecord& graph);
// The status text with the mouse at client pixel (x, y).
std::string readout(const core::GraphRecord& graph, int x, int y);
std::string status_text(const core::GraphRecord& graph);
// 0 saved, 1 cancelled, -1 not written.
int save_with_dialog(core::GraphRecord& graph);
// A width of 0 stops following; false when the parent cannot be followed.
bool follow_parent(core::GraphRecord& graph, double left, double top, double width, double height);

// The poll behind interruption_poll: Escape pressed in the window of the current graph
// (when its plot window is on) or the caller's poll function saying stop.
bool interrupt_requested();
void set_interrupt_poll(fenplot_interrupt_poll poll, void* user);

} // namespace fenplot::draw
