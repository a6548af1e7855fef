#pragma once

// The graph window: its class, its window procedure, opening and closing graphs, and the
// small operations on the window itself.

#include "core/graph_record.h"

#include <fenwin/geometry.h>
#include <fenwin/messages.h>
#include <fenwin/window_handles.h>

#include <cstdint>

namespace fenplot::window {

// Class name and caption of graph windows.
constexpr const char* graph_class_name = "VzWindow";
constexpr const char* graph_caption = "Vizbench Generic";

// Messages a graph window sends: to its parent after each repaint, and mouse messages
// renumbered for the parent (512..521 become 1536..1545). The second parameter is always
// the graph handle.
constexpr std::uint32_t repainted_message = 1024 + 15;
constexpr std::uint32_t parent_mouse_offset = 1024;

// Flags of open_graph.
constexpr std::uint16_t flag_mode_mask = 0x0007; // default drawing mode 1..4, others 1
constexpr std::uint16_t flag_border = 0x0040;    // a thin border
constexpr std::uint16_t flag_hidden = 0x0080;    // created hidden

// Registers the graph window class in the library's module (once); false on failure.
bool register_graph_window_class();
// Removes it again (library shut-down); open graph windows keep working.
void unregister_graph_window_class();

// What the layers above add to opening, each run on the new graph while it is current:
// `reset_defaults` after the style is applied and before the window is shown,
// `first_scales` once it is shown and cleared. Either may be null.
struct OpeningSteps {
    void (*reset_defaults)() = nullptr;
    void (*first_scales)() = nullptr;
};

// Opens a graph window as a child of `parent`; the new graph becomes current. Null when
// the window, its surfaces or memory could not be had (everything made is released).
// grap/graph_setup.h opens a whole graph with this.
core::GraphRecord* open_graph_window(FwWindow parent, int x, int y, int width, int height,
                                     std::uint16_t flags, const OpeningSteps& steps = {});
// Destroys the graph's window, which frees the record; the current graph stays unless it
// went with it (this graph, or a graph opened inside its window): then there is none.
void close_graph(core::GraphRecord* graph);
// Closes every graph still open, newest first (the library's end): windows that still
// exist are destroyed, records whose window went already are freed alone.
void close_every_graph();
// Moves and resizes the window, re-makes the bitmaps as needed, clears and dispatches;
// false when a bitmap could not be made.
bool resize_graph(int x, int y, int width, int height);

// Shape 1 arrow, 2 hourglass, 3 cross, 4 hand, 5 I-beam, 6 = 1; others change nothing.
// Returns the shape before.
std::int16_t set_mouse_shape(core::GraphRecord& graph, int shape);

// The record of a graph window, or null.
core::GraphRecord* graph_of_window(FwWindow window);

// What a layer above adds to graph windows (the plot window: interaction, smooth repaint).
// Every entry may be null, and each one is asked only after the graph window has done its
// own work: the notifications to the parent and the route window go out first, whatever
// an entry does, so no message a caller relies on is held back.
struct GraphWindowHooks {
    // A repaint of `update` (client pixels, right and bottom left out): true when the hook
    // painted it, else the repaint source does as always.
    bool (*paint)(core::GraphRecord& graph, const fenwin::Rect& update) = nullptr;
    // The window shows the picture afresh in `area`: after a repaint, or a dispatch (then
    // the graph's coordinates are those the picture was drawn in).
    enum class Shown { Repainted, Dispatched };
    void (*shown)(core::GraphRecord& graph, const fenwin::Rect& area, Shown how) = nullptr;
    // Mouse messages 512..522, after the notifications.
    void (*mouse)(core::GraphRecord& graph, std::uint32_t message, fenwin::WParam wparam,
                  fenwin::LParam lparam) = nullptr;
    // Key and character messages; true when the hook took the message.
    bool (*key)(core::GraphRecord& graph, std::uint32_t message, fenwin::WParam wparam) = nullptr;
    // The record is about to be freed.
    void (*destroyed)(core::GraphRecord& graph) = nullptr;
};
void set_graph_window_hooks(const GraphWindowHooks& hooks);
const GraphWindowHooks& graph_window_hooks();

} // namespace fenplot::window
