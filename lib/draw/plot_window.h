#pragma once

// The plot window (fenplot_window.h): a graph window to work in. Per graph, switched on by
// the caller: the status line with the mouse position in user coordinates, saving through
// a file dialog, closing keys, Escape to interrupt a plot, smooth rendering from the
// recording, a layout that follows the parent, and, with a redraw function, zoom, pan,
// zoom box, rotation and the first view again. It hooks into the graph window
// (window/graph_window.h) after the window's own work, so the parent's notifications stay
// as they are.

#include "core/graph_record.h"

#include <cstddef>
#include <string>

namespace fenplot::draw {

// A view: the ranges and angles (degrees) a redraw draws for; the same layout as the C
// header's fenplot_view (the entries check it).
struct PlotView {
    double x_low, x_high;
    double y_low, y_high;
    double z_low, z_high;
    double elevation, azimuth;
    int space;
    int first; // the first view: the caller may draw exactly its first picture
};

// The caller's redraw as the entries hand it in: `call` calls `function`, the caller's own,
// with the graph handle and the view in the caller's types.
struct Redraw {
    void (*call)(const Redraw& redraw, core::GraphRecord& graph, const PlotView& view) = nullptr;
    void (*function)() = nullptr;
    void* user = nullptr;
    explicit operator bool() const { return call && function; }
};

// Nonzero stops the plot being drawn.
using InterruptPoll = int (*)(void* user);

// Each acts on `graph`; the ones that draw make it current first.
bool enable_plot_window(core::GraphRecord& graph, bool on); // returns whether it was on
void set_redraw(core::GraphRecord& graph, const Redraw& redraw);
bool has_redraw(const core::GraphRecord& graph);
PlotView current_view(const core::GraphRecord& graph);
// False when the graph has no redraw function.
bool show_view(core::GraphRecord& graph, const PlotView& view);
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
void set_interrupt_poll(InterruptPoll poll, void* user);

} // namespace fenplot::draw
