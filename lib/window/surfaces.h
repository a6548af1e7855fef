#pragma once

// Drawing modes and memory bitmaps: which surfaces a drawing call draws on, what a
// repaint copies back, clearing, dispatching memory to the window, and scrolling.

#include "core/graph_record.h"

#include <fenwin/raster.h>

#include <array>
#include <cstdint>
#include <optional>

namespace fenplot::window {

// One surface that drawing goes to, with the index of the surface whose saved pen, brush
// and font belong to it (the window's for the window, the drawing bitmap's otherwise).
struct DrawingTarget {
    fenwin::DeviceContext* dc = nullptr;
    int surface = 0;
    int object_surface = 0;
};

// The drawing targets of the current drawing mode, in order; the first is the primary
// target.
struct DrawingTargets {
    std::array<DrawingTarget, 2> items{};
    int count = 0;
    const DrawingTarget* begin() const { return items.data(); }
    const DrawingTarget* end() const { return items.data() + count; }
    bool empty() const { return count == 0; }
};

DrawingTargets drawing_targets(const core::GraphRecord& graph);
// Of the current graph; empty when there is none.
DrawingTargets drawing_targets();
// The first drawing target of the current graph, or null.
fenwin::DeviceContext* primary_target();

// Memory bitmaps a mode needs: 0, 1, 2, 1 for modes 1 to 4.
int bitmaps_needed(int mode);

// Bitmap size for a window of w x h at creation: the window's proportions with an area of
// about w * h + 80000 pixels (each side at least 1 and at most 32767).
fenwin::Size creation_bitmap_size(int width, int height);
// After a resize to w x h: the new bitmap size when the present bitmaps are too small or
// more than 80000 pixels too large, else nothing.
std::optional<fenwin::Size> resize_bitmap_size(fenwin::Size bitmap, int width, int height);

// Makes the memory surfaces of the graph's default drawing mode; false when a device
// context or bitmap cannot be made or memory is low afterwards (what was made stays in
// the record, for destroy_surfaces).
bool make_memory_bitmaps(core::GraphRecord& graph);
// Applies the resize rule after the client size changed; false when a bitmap could not be
// made.
bool remake_memory_bitmaps(core::GraphRecord& graph);
// Puts the saved objects and bitmaps back and deletes the library's (window destruction).
void destroy_surfaces(core::GraphRecord& graph);

// Operations on the current graph; each does nothing when there is none.
// The mode, when given and within what the graph's bitmaps allow; resets the style, clears
// and dispatches in any case; returns the mode in force.
core::DrawingMode set_drawing_mode(std::optional<core::DrawingMode> mode);
void clear_window();
void dispatch_to_rect(int x1, int y1, int x2, int y2);
// The same without showing the window at once; for many small dispatches in a row, which
// end with present_window().
void copy_to_window(int x1, int y1, int x2, int y2);
void present_window();
void dispatch_to_window();
void redraw_to_rect(int x1, int y1, int x2, int y2);
void redraw_to_window();
void scroll_rect(int x1, int y1, int x2, int y2, int dx, int dy);
void scroll_window(int dx, int dy);

} // namespace fenplot::window
